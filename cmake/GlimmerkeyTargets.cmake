# How the project's targets are put together.
#
# JUCE is compiled exactly once per build folder, inside the plug-in's shared-code library
# `Glimmerkey` (as JUCE's plug-in targets always do). Every layer library, test and benchmark
# takes JUCE's headers and definitions from `gk_juce_config` and JUCE's object code from that
# one library, so no JUCE module is ever compiled twice.

juce_add_plugin(Glimmerkey
    PRODUCT_NAME "Glimmerkey MIDI FX"
    COMPANY_NAME "Brantwell"
    COMPANY_WEBSITE ""
    BUNDLE_ID "com.brantwell.glimmerkey"
    PLUGIN_MANUFACTURER_CODE Brnt
    PLUGIN_CODE Gkmf
    VERSION 0.9.101
    FORMATS VST3 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Fx
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_compile_definitions(Glimmerkey PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_USE_MP3AUDIOFORMAT=1
    # Debian ships JUCE without its bundled codecs: the system libraries stand in.
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

target_include_directories(Glimmerkey PUBLIC ${GK_SYSTEM_CODECS_INCLUDE_DIRS})

target_link_libraries(Glimmerkey
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_audio_devices
        juce::juce_dsp
        juce::juce_cryptography
        juce::juce_gui_extra
        juce::juce_recommended_config_flags
    PUBLIC
        PkgConfig::GK_SYSTEM_CODECS
        PkgConfig::GK_SDL2)

# The module headers and definitions that the shared-code library was compiled with, for every
# other target of ours. Linking this pulls in JUCE's object code from `Glimmerkey`.
add_library(gk_juce_config INTERFACE)
target_include_directories(gk_juce_config INTERFACE
    $<TARGET_PROPERTY:Glimmerkey,INCLUDE_DIRECTORIES>)
# The format switches (JucePlugin_Build_*) stay with the format wrappers, which set their own.
target_compile_definitions(gk_juce_config INTERFACE
    $<FILTER:$<TARGET_PROPERTY:Glimmerkey,COMPILE_DEFINITIONS>,EXCLUDE,^JucePlugin_Build_>)
target_link_libraries(gk_juce_config INTERFACE Glimmerkey)

# Warnings for the project's own code (JUCE's headers come in as system headers).
add_library(gk_warnings INTERFACE)
target_compile_options(gk_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# gk_add_layer(<folder> [DEPENDS <layer>...])
# One static library per folder of src/, made of every .cpp below it. A layer may depend only on
# the layers named here, which keeps the direction of dependencies visible.
function(gk_add_layer folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    # entry/ folders hold format glue that only the plug-in binaries compile.
    list(FILTER sources EXCLUDE REGEX "/entry/")
    set(target gk_${folder})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${target} PUBLIC gk_juce_config PRIVATE gk_warnings)
        foreach(dep IN LISTS ARG_DEPENDS)
            target_link_libraries(${target} PUBLIC gk_${dep})
        endforeach()
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${target} INTERFACE gk_juce_config)
        foreach(dep IN LISTS ARG_DEPENDS)
            target_link_libraries(${target} INTERFACE gk_${dep})
        endforeach()
    endif()
endfunction()
