# Fails when a source file derives a class from JUCE's software renderer: its file then holds an
# unoptimised copy of every pixel filler of the renderer, and the linker may keep that copy in place
# of the graphics module's lightly optimised one for every paint of the whole program (one test
# renderer made every paint of the roll's tests ten times slower). A renderer that counts or notes
# calls derives from test::ForwardingRenderer (tests/support/ForwardingRenderer.h) instead. A file
# whose copy is harmless says why on a line holding "JUCE's renderer code here:". Run by CTest:
#   cmake -DSOURCE_ROOT=<folder> [-DFOLDERS=<its folders to look in, comma-separated>] -P CheckRendererCopies.cmake
if(NOT SOURCE_ROOT)
    message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()
if(NOT FOLDERS)
    set(FOLDERS .)
endif()
string(REPLACE "," ";" FOLDERS "${FOLDERS}")

set(files "")
foreach(folder IN LISTS FOLDERS)
    file(GLOB_RECURSE found RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/${folder}/*.h" "${SOURCE_ROOT}/${folder}/*.cpp")
    list(APPEND files ${found})
endforeach()
# The check's own examples of an offender.
list(FILTER files EXCLUDE REGEX "(^|/)renderer-copy-check/")
set(offenders "")
foreach(f IN LISTS files)
    # A base-class list naming the renderer (": public juce::LowLevelGraphicsSoftwareRenderer").
    file(STRINGS "${SOURCE_ROOT}/${f}" hits REGEX
         "(class|struct)[^;(]*:[ \t]*(public[ \t]+|private[ \t]+|protected[ \t]+)?juce::LowLevelGraphicsSoftwareRenderer([^:A-Za-z0-9_]|$)")
    if(hits)
        file(STRINGS "${SOURCE_ROOT}/${f}" reasons REGEX "JUCE's renderer code here:")
        if(NOT reasons)
            list(APPEND offenders "${f}")
        endif()
    endif()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " listed)
    message(FATAL_ERROR "These files derive from juce::LowLevelGraphicsSoftwareRenderer; derive from test::ForwardingRenderer (tests/support/ForwardingRenderer.h):\n  ${listed}")
endif()
message(STATUS "No file copies JUCE's renderer code")
