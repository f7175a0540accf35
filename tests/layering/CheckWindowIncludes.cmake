# Fails when a file of the window's folders includes the processor's own header: the window sees
# the processor only through WindowFacingProcessor and its facets, so that views build and test
# without it. An entry/ folder, where a window layer would create the editor over the processor,
# may include it. Run by CTest:
#   cmake -DSOURCE_ROOT=<folder holding the window folders> -P CheckWindowIncludes.cmake
if(NOT SOURCE_ROOT)
    message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()

set(offenders "")
foreach(folder editor pianoroll views windows dialogs)
    file(GLOB_RECURSE files RELATIVE "${SOURCE_ROOT}"
         "${SOURCE_ROOT}/${folder}/*.h" "${SOURCE_ROOT}/${folder}/*.hpp" "${SOURCE_ROOT}/${folder}/*.cpp")
    list(FILTER files EXCLUDE REGEX "(^|/)entry/")
    foreach(f IN LISTS files)
        file(STRINGS "${SOURCE_ROOT}/${f}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?GlimmerkeyAudioProcessor\\.h[>\"]")
        if(hits)
            list(APPEND offenders "${f}")
        endif()
    endforeach()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " listed)
    message(FATAL_ERROR "These window files include GlimmerkeyAudioProcessor.h; include processor/WindowFacingProcessor.h or the facet they use:\n  ${listed}")
endif()
message(STATUS "No window file includes GlimmerkeyAudioProcessor.h")
