# Fails when a source file outside files/picture/ decodes a picture with JUCE's own readers: every
# outside picture goes through the guarded readers there (JUCE's PNG and JPEG loaders over the
# system libraries end the process on a damaged file, its GIF loader reads before its buffer, and
# its SVG reader decodes embedded pictures with them). A drawable built from the program's own
# SVG text says so on the line with "built-in SVG". Run by CTest:
#   cmake -DSOURCE_ROOT=<src folder> -P CheckPictureDecoders.cmake
if(NOT SOURCE_ROOT)
    message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()

file(GLOB_RECURSE files RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.cpp")
list(FILTER files EXCLUDE REGEX "(^|/)files/picture/")
set(offenders "")
foreach(f IN LISTS files)
    file(STRINGS "${SOURCE_ROOT}/${f}" hits REGEX
         "ImageFileFormat::loadFrom|ImageFileFormat::findImageFormatFor|\\.decodeImage *\\(|ImageCache::get|createFromImageData|createFromImageFile|createFromSVG|parseSVGFile")
    list(FILTER hits EXCLUDE REGEX "built-in SVG")
    if(hits)
        list(APPEND offenders "${f}")
    endif()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " listed)
    message(FATAL_ERROR "These files decode pictures with JUCE's readers; use files/picture/PictureReader.h or SvgPicture.h:\n  ${listed}")
endif()
message(STATUS "Every picture is decoded by files/picture")
