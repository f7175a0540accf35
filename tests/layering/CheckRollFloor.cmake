# Fails when a file of the roll's core/ includes a header of the roll from outside core/ (a sibling
# folder such as press/ or paint/, or the facade beside them): core/ is the floor every folder of the
# roll stands on, and a folder that registers a behaviour may include core/, never the reverse.
# Names the file and the include. Run by CTest:
#   cmake -DSOURCE_ROOT=<folder holding pianoroll/> -P CheckRollFloor.cmake
if(NOT SOURCE_ROOT)
    message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()

set(core "${SOURCE_ROOT}/pianoroll/core")
file(GLOB_RECURSE files RELATIVE "${core}" "${core}/*.h" "${core}/*.hpp" "${core}/*.cpp")
list(SORT files)
set(offenders "")
foreach(f IN LISTS files)
    file(STRINGS "${core}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path "${line}")
        # A relative include reaches out of core/ as surely as a rooted one does.
        if(path MATCHES "^\\.\\./" OR (path MATCHES "^pianoroll/" AND NOT path MATCHES "^pianoroll/core/"))
            list(APPEND offenders "pianoroll/core/${f} includes ${path}")
        endif()
    endforeach()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " listed)
    message(FATAL_ERROR "The roll's core/ includes headers of the folders above it; move the shared type into core/ or the work into its folder:\n  ${listed}")
endif()
message(STATUS "The roll's core/ includes nothing of the folders above it")
