# Fails when a source file reads outside input past the project's guarded readers: an audio file
# opened with one of JUCE's format readers anywhere but platform/CheckedAudioReader.cpp (the
# library's readers believe a file's header: thousands of channels loop them for ever, a declared
# length is allocated before anything is read), or a number read with JUCE's own parser anywhere
# but platform/CheckedNumbers (its decimal reader overflows an int on a long exponent, its integer
# reader wraps). The program's own audio says so on the line with "the program's own audio".
# Run by CTest:
#   cmake -DSOURCE_ROOT=<src folder> -P CheckOutsideInputReaders.cmake
if(NOT SOURCE_ROOT)
    message(FATAL_ERROR "SOURCE_ROOT is not set")
endif()

file(GLOB_RECURSE files RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.cpp")
set(offenders "")
foreach(f IN LISTS files)
    set(hits "")
    if(NOT f MATCHES "(^|/)platform/CheckedAudioReader.cpp$")
        file(STRINGS "${SOURCE_ROOT}/${f}" audio REGEX "createReaderFor *\\(|createMemoryMappedReader *\\(")
        list(FILTER audio EXCLUDE REGEX "the program's own audio")
        list(APPEND hits ${audio})
    endif()
    # The model's own XML reader keeps the library's integer reading for the saved states it reads
    # (held at the long range, then cut), and hands decimals to CheckedNumbers.
    if(NOT f MATCHES "(^|/)platform/CheckedNumbers\\.(h|cpp)$|(^|/)model/XmlText[A-Za-z]*\\.(h|cpp)$|(^|/)model/XmlNumberText\\.(h|cpp)$")
        file(STRINGS "${SOURCE_ROOT}/${f}" numbers REGEX "\\.(getDoubleValue|getFloatValue|getIntValue) *\\(|getDoubleAttribute *\\(")
        list(APPEND hits ${numbers})
    endif()
    if(hits)
        list(APPEND offenders "${f}")
    endif()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " listed)
    message(FATAL_ERROR "These files read audio files or numbers from outside past the guarded readers; use "
                        "platform/CheckedAudioReader.h or platform/CheckedNumbers.h:\n  ${listed}")
endif()
message(STATUS "Every audio file and outside number goes through the guarded readers")
