# How the project's targets are put together.
#
# JUCE is compiled exactly once per build folder, into three libraries by what the code using it
# needs of the machine:
#   gk_juce_core      the modules without a window: core, events, data structures, audio basics,
#                     audio formats, audio devices, DSP and cryptography;
#   gk_juce_graphics  juce_graphics: colours, images and fonts, still without a window;
#   Glimmerkey        the plug-in's shared-code library (as JUCE's plug-in targets always make
#                     it): windows and components, plug-in hosting (JUCE's needs its GUI modules)
#                     and the glue of the plug-in formats.
# JUCE's module targets compile their sources into every target that links them; here the sources
# are taken off them and compiled into these libraries only, so linking a module target brings its
# headers, flags and system libraries and nothing else. JUCE is compiled without the sanitizers
# (it is not our code and they slow its build and every test); the project's own code has them.
#
# Every layer of src/ is a library that declares the layers it uses and the JUCE tier it needs
# (gk_add_layer below). It compiles against an include root that holds only itself and the layers
# below it, and against only the JUCE modules of its tier, so an include in the wrong direction
# does not compile and a headless layer's tests link no window system.

set(GK_JUCE_CORE_MODULES
    juce_core juce_events juce_data_structures juce_audio_basics juce_audio_formats
    juce_audio_devices juce_dsp juce_cryptography)
set(GK_JUCE_GRAPHICS_MODULES juce_graphics)

# The sources of these modules leave JUCE's interface targets; the libraries below compile them.
function(_gk_take_juce_sources out_var)
    set(taken "")
    foreach(module IN LISTS ARGN)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        if(sources)
            list(APPEND taken ${sources})
            set_property(GLOBAL PROPERTY GK_JUCE_SOURCES_${module} "${sources}")
        endif()
        set_property(TARGET ${module} PROPERTY INTERFACE_SOURCES "")
    endforeach()
    set(${out_var} ${taken} PARENT_SCOPE)
endfunction()

_gk_take_juce_sources(gk_juce_core_sources ${GK_JUCE_CORE_MODULES})
_gk_take_juce_sources(gk_juce_graphics_sources ${GK_JUCE_GRAPHICS_MODULES})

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

# Only the VST3 entry points leave the module: JUCE's symbols and ours stay private, so the plug-in
# never binds to a host's own JUCE or another plug-in's, and carries no process-wide unique
# symbols. Both plug-in modules stay loaded once opened (-z nodelete): helper threads and
# thread-local destructors of ours may outlive a host's dlclose, and must not find their code gone.
set(gk_vst3_exports "${CMAKE_CURRENT_LIST_DIR}/vst3-exports.map")
target_link_options(Glimmerkey_VST3 PRIVATE "-Wl,--version-script=${gk_vst3_exports}" "-Wl,-z,nodelete")
set_property(TARGET Glimmerkey_VST3 APPEND PROPERTY LINK_DEPENDS "${gk_vst3_exports}")

# Clang links no sanitizer runtime into a shared object: the sanitized program that loads the
# plug-in brings it. JUCE has the linker refuse a plug-in's undefined symbols; -z undefs (last on
# the line, so it wins) leaves those of the runtime to the program.
if(GK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_link_options(Glimmerkey_VST3 PRIVATE "-Wl,-z,undefs")
endif()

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

# The two lower JUCE libraries, compiled exactly as the shared-code library compiles the rest:
# the same definitions (every module's, the plug-in's), flags and hidden visibility.
foreach(tier core graphics)
    set(lib gk_juce_${tier})
    add_library(${lib} STATIC ${gk_juce_${tier}_sources})
    string(TOUPPER ${tier} upper)
    foreach(module IN LISTS GK_JUCE_${upper}_MODULES)
        target_link_libraries(${lib} PRIVATE juce::${module})
    endforeach()
    target_link_libraries(${lib} PRIVATE juce::juce_recommended_config_flags)
    target_compile_definitions(${lib} PRIVATE $<TARGET_PROPERTY:Glimmerkey,COMPILE_DEFINITIONS>)
    target_include_directories(${lib} PRIVATE $<TARGET_PROPERTY:Glimmerkey,INCLUDE_DIRECTORIES>)
    set_target_properties(${lib} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endforeach()
target_link_libraries(gk_juce_core PUBLIC PkgConfig::GK_SYSTEM_CODECS)
target_link_libraries(gk_juce_graphics PUBLIC gk_juce_core)

# gk_compile_juce_modules(<target> <module>...)
# For a binary that links JUCE's module targets directly with a JUCE configuration of its own (a
# test plug-in, say): it compiles these modules' code itself, as JUCE's targets would have had it.
# It cannot share the libraries above: a configuration switch such as JUCE_CHECK_MEMORY_LEAKS
# changes the layout of JUCE's classes.
function(gk_compile_juce_modules target)
    foreach(module IN LISTS ARGN)
        get_property(sources GLOBAL PROPERTY GK_JUCE_SOURCES_${module})
        if(NOT sources)
            message(FATAL_ERROR "gk_compile_juce_modules: ${module} is not one of ${GK_JUCE_CORE_MODULES} ${GK_JUCE_GRAPHICS_MODULES}")
        endif()
        target_sources(${target} PRIVATE ${sources})
    endforeach()
endfunction()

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
        gk_juce_graphics
        PkgConfig::GK_SDL2)

# The definitions every project target is compiled with: the shared-code library's, less the
# format switches (JucePlugin_Build_*), which stay with the format wrappers that set their own.
add_library(gk_juce_config INTERFACE)
target_compile_definitions(gk_juce_config INTERFACE
    $<FILTER:$<TARGET_PROPERTY:Glimmerkey,COMPILE_DEFINITIONS>,EXCLUDE,^JucePlugin_Build_>)

# gk_make_include_root(<out_var> <name> <folder> <entry>...)
# A folder of the build tree holding one symbolic link per entry, named after it and pointing at
# <folder>/<entry>: an include root that lets a target see exactly these entries.
function(gk_make_include_root out_var name folder)
    set(root "${CMAKE_BINARY_DIR}/gk_include/${name}")
    # Links only: removing the folder never follows them into what they point at.
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}")
    foreach(entry IN LISTS ARGN)
        file(CREATE_LINK "${folder}/${entry}" "${root}/${entry}" SYMBOLIC)
    endforeach()
    set(${out_var} "${root}" PARENT_SCOPE)
endfunction()

# The JUCE tiers a layer can ask for, lowest first. Each is an interface target with the JUCE
# definitions, an include root of its modules only, and the libraries that hold their code.
set(GK_JUCE_TIERS core graphics gui)
gk_make_include_root(gk_juce_core_root juce/core "${JUCE_MODULES_DIR}" ${GK_JUCE_CORE_MODULES})
gk_make_include_root(gk_juce_graphics_root juce/graphics "${JUCE_MODULES_DIR}"
    ${GK_JUCE_CORE_MODULES} ${GK_JUCE_GRAPHICS_MODULES})

add_library(gk_juce_tier_core INTERFACE)
target_include_directories(gk_juce_tier_core INTERFACE "${gk_juce_core_root}")
target_link_libraries(gk_juce_tier_core INTERFACE gk_juce_config gk_juce_core)

add_library(gk_juce_tier_graphics INTERFACE)
target_include_directories(gk_juce_tier_graphics INTERFACE "${gk_juce_graphics_root}")
target_link_libraries(gk_juce_tier_graphics INTERFACE gk_juce_config gk_juce_graphics)

# Windows and hosting: every module, and the plug-in SDK headers JUCE's hosting needs.
add_library(gk_juce_tier_gui INTERFACE)
target_include_directories(gk_juce_tier_gui INTERFACE $<TARGET_PROPERTY:Glimmerkey,INCLUDE_DIRECTORIES>)
target_link_libraries(gk_juce_tier_gui INTERFACE gk_juce_config Glimmerkey)

# In the sanitizer build (the tests' build) JUCE's graphics module is compiled with light
# optimisation: its software renderer unoptimised (a call per pixel for every blend) was the larger
# part of what the window tests' app cost the processor, and it is the one module where optimising
# pays for its longer compile. Its assertions stay on (DEBUG is still defined). JUCE's recommended
# flags put -O0 last on a target's line, so the option goes on the module's source (a source's
# options come after its target's).
if(GK_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_source_files_properties("${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp" PROPERTIES COMPILE_OPTIONS -O1)
endif()

# Everything compiled from here on is the project's own code: it gets the sanitizers (JUCE and the
# format wrappers above do not, unless GK_SANITIZE_JUCE asks for them).
if(GK_SANITIZE AND NOT GK_SANITIZE_JUCE)
    add_compile_options(${GK_SANITIZE_FLAGS})
endif()

# Warnings for the project's own code.
add_library(gk_warnings INTERFACE)
target_compile_options(gk_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# Precompiled headers: one per JUCE tier and kind of target (libraries are compiled position-
# independent, programs as position-independent executables, and GCC takes a precompiled header
# only with the flags it was made with), made once by a holder target and reused by every layer,
# test program and tool of that tier. GCC writes a different file each time it makes one and ccache
# hashes it, so nothing compiled against one is ever found in the cache by another build folder:
# they pay off only where ccache does not, and AUTO turns them on where nothing can come from the
# cache (GK_COLD_FOLDER: no ccache, CCACHE_DISABLE set, or an empty cache on a fresh machine, where
# every file is compiled anyway). AUTO decides once per build folder, so a later configure never
# switches them and recompiles everything.
set(GK_PCH AUTO CACHE STRING "Precompiled JUCE headers per tier: ON, OFF or AUTO (ON when ccache cannot help)")
set_property(CACHE GK_PCH PROPERTY STRINGS AUTO ON OFF)
if(GK_PCH STREQUAL "AUTO")
    set(GK_USE_PCH ${GK_COLD_FOLDER})
else()
    set(GK_USE_PCH ${GK_PCH})
endif()
message(STATUS "Glimmerkey: precompiled headers ${GK_USE_PCH} (GK_PCH=${GK_PCH})")

# What each tier precompiles: the JUCE modules the code of that tier includes most (every layer
# reaches juce_core and the audio basics through the model) and the standard headers under them.
set(GK_PCH_HEADERS_core
    <algorithm> <array> <atomic> <cmath> <cstdint> <functional> <map> <memory> <optional>
    <string> <utility> <vector>
    <juce_core/juce_core.h> <juce_events/juce_events.h> <juce_data_structures/juce_data_structures.h>
    <juce_audio_basics/juce_audio_basics.h>)
set(GK_PCH_HEADERS_graphics ${GK_PCH_HEADERS_core} <juce_graphics/juce_graphics.h>)
set(GK_PCH_HEADERS_gui ${GK_PCH_HEADERS_graphics} <juce_gui_basics/juce_gui_basics.h>
    <juce_audio_processors/juce_audio_processors.h>)

# What marks a source that must see JUCE's headers afresh, not through a precompiled header: it
# defines a JUCE include switch (JUCE_..._INCLUDE_...) before including JUCE.
set(GK_SOURCES_SETTING_JUCE_SWITCHES "^#define JUCE_[A-Z_]*INCLUDE")
# What marks a source that must not share a unity batch: the above, or it includes the X11 headers,
# whose macros (KeyPress, None, Status...) must not leak into the next file of a batch, directly or
# through one of the project's headers that does (the window tests' harness headers, found below to
# any depth). A file that includes them after JUCE still takes the precompiled header, which
# includes JUCE first.
function(_gk_headers_bringing_x11 out_regex)
    file(GLOB_RECURSE headers LIST_DIRECTORIES false "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/tests/*.h")
    set(regex "^#include <X11/")
    set(found "")
    while(TRUE)
        set(grew FALSE)
        foreach(header IN LISTS headers)
            get_filename_component(name "${header}" NAME)
            if(name IN_LIST found)
                continue()
            endif()
            file(STRINGS "${header}" matching REGEX "${regex}")
            if(matching)
                list(APPEND found "${name}")
                string(REPLACE "." "\\." escaped "${name}")
                string(APPEND regex "|^#include \"([^\"]*/)?${escaped}\"")
                set(grew TRUE)
            endif()
        endforeach()
        if(NOT grew)
            break()
        endif()
    endwhile()
    set(${out_regex} "${regex}" PARENT_SCOPE)
endfunction()
_gk_headers_bringing_x11(GK_SOURCES_INCLUDING_X11)
set(GK_SOURCES_KEPT_OUT_OF_BATCHES "${GK_SOURCES_SETTING_JUCE_SWITCHES}|${GK_SOURCES_INCLUDING_X11}")

# _gk_cpp_sources(<out_var> <target>)
# The full paths of the target's .cpp sources that exist on disk (not the generated ones).
function(_gk_cpp_sources out_var target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(paths "")
    foreach(src IN LISTS sources)
        if(NOT src MATCHES "\\.cpp$")
            continue()
        endif()
        if(IS_ABSOLUTE "${src}")
            set(path "${src}")
        else()
            set(path "${source_dir}/${src}")
        endif()
        if(EXISTS "${path}")
            list(APPEND paths "${path}")
        endif()
    endforeach()
    set(${out_var} "${paths}" PARENT_SCOPE)
endfunction()

# _gk_set_on_sources_matching(<target> <property> <regex>)
# Sets <property> ON for the target's .cpp sources with a line that matches <regex>.
function(_gk_set_on_sources_matching target property regex)
    _gk_cpp_sources(paths ${target})
    foreach(path IN LISTS paths)
        file(STRINGS "${path}" matching REGEX "${regex}")
        if(matching)
            set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES ${property} ON)
        endif()
    endforeach()
endfunction()

# Unity batches: where ccache cannot help (a cold folder, or the test script, which asks for them),
# the project's sources are compiled sixteen to a translation unit. Each unit then parses the
# shared headers and emits the templates they use once instead of once per file: 2-5x less CPU per
# file than one file a unit, measured on the model and platform layers, and sixteen cost a fifth
# less than eight (the roll's 283 test files, with their own precompiled header: 124 processor-
# seconds against 156; its layer in the Release build: 271 against 336). A warm folder keeps one
# file per unit, so ccache hits file by file. The files of one batch share a scope: a name at file
# scope, in an anonymous namespace or static, must be unique within its layer, test program or
# benchmark program. A target of more than four batches compiles 32 files to a unit: a fifth less
# processor time again on the roll (its test program 131 processor-seconds against 162, its layer
# 143 against 180, and 39 against 50 for the first 64 files of its layer in the Release build), a
# tenth less on the editor's, the views' and the processor's layers and on the larger test and
# benchmark programs.
set(GK_UNITY_BATCH 16)
set(GK_UNITY_LARGE_BATCH 32)
set(GK_UNITY AUTO CACHE STRING "Compile the project's sources in unity batches: ON, OFF or AUTO (ON when ccache cannot help)")
set_property(CACHE GK_UNITY PROPERTY STRINGS AUTO ON OFF)
if(GK_UNITY STREQUAL "AUTO")
    set(GK_USE_UNITY ${GK_COLD_FOLDER})
else()
    set(GK_USE_UNITY ${GK_UNITY})
endif()
message(STATUS "Glimmerkey: unity batches ${GK_USE_UNITY} (GK_UNITY=${GK_UNITY})")

# gk_unity(<target> [X11_APART])
# Compiles <target>'s sources in unity batches when GK_USE_UNITY is on. With X11_APART the sources
# that bring the X11 headers are batched too, but only with one another (a program of window tests,
# where some sixty files include them: each alone parsed its headers again). Their macros then
# reach only files that include the X11 headers themselves.
function(gk_unity target)
    cmake_parse_arguments(ARG "X11_APART" "" "" ${ARGN})
    if(NOT GK_USE_UNITY)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    math(EXPR large "4 * ${GK_UNITY_BATCH}")
    set(batch ${GK_UNITY_BATCH})
    if(count GREATER large)
        set(batch ${GK_UNITY_LARGE_BATCH})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    if(ARG_X11_APART)
        # The batches are named file by file once the folder has added all of the target's
        # sources (some are added after the target is made).
        set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _gk_unity_groups [[${target}]] [[${batch}]])")
    else()
        _gk_set_on_sources_matching(${target} SKIP_UNITY_BUILD_INCLUSION "${GK_SOURCES_KEPT_OUT_OF_BATCHES}")
    endif()
endfunction()

# _gk_unity_groups(<target> <batch size>)
# Puts the target's .cpp sources in named batches of at most <batch size>, those that bring the X11
# headers in batches of their own, each kind split evenly; a source that sets a JUCE include switch
# stays a unit of its own.
function(_gk_unity_groups target batch)
    _gk_cpp_sources(paths ${target})
    set(plain "")
    set(x11 "")
    foreach(path IN LISTS paths)
        # A source with options of its own is compiled alone whatever its group says.
        get_source_file_property(options "${path}" TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
        get_source_file_property(skip "${path}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
        if(options OR skip)
            continue()
        endif()
        file(STRINGS "${path}" switches REGEX "${GK_SOURCES_SETTING_JUCE_SWITCHES}")
        if(switches)
            set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            continue()
        endif()
        file(STRINGS "${path}" brings_x11 REGEX "${GK_SOURCES_INCLUDING_X11}")
        if(brings_x11)
            list(APPEND x11 "${path}")
        else()
            list(APPEND plain "${path}")
        endif()
    endforeach()
    foreach(kind plain x11)
        list(LENGTH ${kind} count)
        if(count EQUAL 0)
            continue()
        endif()
        math(EXPR groups "(${count} + ${batch} - 1) / ${batch}")
        set(index 0)
        foreach(path IN LISTS ${kind})
            math(EXPR group "${index} * ${groups} / ${count}")
            math(EXPR index "${index} + 1")
            set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${target}_${kind}_${group}")
        endforeach()
    endforeach()
endfunction()

# _gk_common_project_includes(<out_var> <target> <least share in percent>)
# The project's headers ("folder/name.h", found under src/ or tests/) that at least the given share
# of the target's .cpp sources include directly, as quoted names. Left out: a header that brings
# the X11 headers (their macros must reach only the files that ask for them), and a name that one
# of those sources finds beside itself (a precompiled header would find another file or none).
function(_gk_common_project_includes out_var target share)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(count 0)
    set(names "")
    set(near "")
    foreach(src IN LISTS sources)
        if(NOT src MATCHES "\\.cpp$")
            continue()
        endif()
        if(NOT IS_ABSOLUTE "${src}")
            set(src "${source_dir}/${src}")
        endif()
        get_source_file_property(skip "${src}" TARGET_DIRECTORY ${target} SKIP_PRECOMPILE_HEADERS)
        if(skip OR NOT EXISTS "${src}")
            continue()
        endif()
        math(EXPR count "${count} + 1")
        get_filename_component(folder "${src}" DIRECTORY)
        file(STRINGS "${src}" lines REGEX "^#include \"[^\"./][^\"]*/[^\"]+\"")
        set(seen "")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" name "${line}")
            if(name IN_LIST seen)
                continue()
            endif()
            list(APPEND seen "${name}")
            if(EXISTS "${folder}/${name}")
                list(APPEND near "${name}")
            endif()
            string(MAKE_C_IDENTIFIER "${name}" key)
            if(NOT DEFINED uses_${key})
                set(uses_${key} 0)
                list(APPEND names "${name}")
            endif()
            math(EXPR uses_${key} "${uses_${key}} + 1")
        endforeach()
    endforeach()
    math(EXPR need "${share} * ${count}")
    set(common "")
    foreach(name IN LISTS names)
        string(MAKE_C_IDENTIFIER "${name}" key)
        math(EXPR have "${uses_${key}} * 100")
        if(have LESS need OR name IN_LIST near OR "#include \"${name}\"" MATCHES "${GK_SOURCES_INCLUDING_X11}")
            continue()
        endif()
        if(EXISTS "${PROJECT_SOURCE_DIR}/src/${name}" OR EXISTS "${PROJECT_SOURCE_DIR}/tests/${name}")
            list(APPEND common "\"${name}\"")
        endif()
    endforeach()
    set(${out_var} "${common}" PARENT_SCOPE)
endfunction()

# gk_precompile(<target> <tier> [TESTS])
# Compiles <target> against its tier's precompiled header (with GoogleTest's for TESTS), making the
# holder of that header at its first use. With Clang (the sanitizer build), a target of more than
# three unity batches' worth of sources gets a header of its own instead: its tier's headers and
# the project's headers that a tenth or more of its sources include (the roll's, the editor's and
# the processor's parts, their tests' benches), which every batch would otherwise parse again.
# Parsed once, they cut the roll's test program from 210 to 156 processor-seconds and its layer
# from 196 to 145; below four batches the header's own compile costs about what it saves. GCC's
# optimised Release build parses little of its time and takes half a minute to make such a header:
# there the roll's layer saved 15 of its 271 processor-seconds with one and the five other layers
# that would have one lost 36 between them, so every target shares its tier's header.
function(gk_precompile target tier)
    if(NOT GK_USE_PCH)
        return()
    endif()
    cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(kind programs)
    else()
        set(kind libraries)
    endif()
    set(headers ${GK_PCH_HEADERS_${tier}})
    if(ARG_TESTS)
        string(APPEND kind _tests)
        list(APPEND headers <gtest/gtest.h>)
    endif()
    set(holder gk_pch_${tier}_${kind})
    if(NOT TARGET ${holder})
        set(source "${CMAKE_BINARY_DIR}/gk_pch/${holder}.cpp")
        if(kind MATCHES "^programs")
            file(WRITE "${source}" "// Holds a precompiled header for the programs.\nint main() { return 0; }\n")
            add_executable(${holder} "${source}")
        else()
            file(WRITE "${source}" "// Holds a precompiled header for the libraries.\n")
            add_library(${holder} OBJECT "${source}")
        endif()
        target_link_libraries(${holder} PRIVATE gk_juce_tier_${tier} gk_warnings)
        if(ARG_TESTS)
            target_link_libraries(${holder} PRIVATE GTest::gtest)
        endif()
        target_precompile_headers(${holder} PRIVATE ${headers})
    endif()
    # A source that sets a JUCE include switch before including JUCE (the X11 headers, say) must see
    # JUCE without the precompiled header, which was built without that switch.
    _gk_set_on_sources_matching(${target} SKIP_PRECOMPILE_HEADERS "${GK_SOURCES_SETTING_JUCE_SWITCHES}")
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    math(EXPR enough "3 * ${GK_UNITY_BATCH}")
    if(count GREATER enough AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        _gk_common_project_includes(own ${target} 10)
        target_precompile_headers(${target} PRIVATE ${headers} ${own})
    else()
        target_precompile_headers(${target} REUSE_FROM ${holder})
    endif()
endfunction()

# gk_layers_below(<out_below> <out_tier> <layer>...)
# Every layer the given layers may include from, the given ones counted, and the highest JUCE tier
# among them (core when none is given).
function(gk_layers_below out_below out_tier)
    set(below "")
    set(rank 0)
    foreach(layer IN LISTS ARGN)
        get_property(declared GLOBAL PROPERTY GK_LAYER_BELOW_${layer} SET)
        if(NOT declared)
            message(FATAL_ERROR "Layer '${layer}' is used before it is declared (gk_add_layer)")
        endif()
        get_property(layer_below GLOBAL PROPERTY GK_LAYER_BELOW_${layer})
        list(APPEND below ${layer} ${layer_below})
        get_property(layer_tier GLOBAL PROPERTY GK_LAYER_JUCE_${layer})
        list(FIND GK_JUCE_TIERS ${layer_tier} layer_rank)
        if(layer_rank GREATER rank)
            set(rank ${layer_rank})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES below)
    list(GET GK_JUCE_TIERS ${rank} tier)
    set(${out_below} "${below}" PARENT_SCOPE)
    set(${out_tier} ${tier} PARENT_SCOPE)
endfunction()

# gk_add_layer(<folder> [DEPENDS <layer>...] [JUCE core|graphics|gui])
# One static library per folder of src/, made of every .cpp below it. A layer names the layers it
# may include from (each declared before it) and the JUCE tier it needs (core when not given; a
# layer gets at least the tier of every layer it uses). It compiles against an include root of
# itself and the layers below it, so `#include "model/NoteData.h"` works where model is below and
# fails to compile everywhere else.
function(gk_add_layer folder)
    cmake_parse_arguments(ARG "" "JUCE" "DEPENDS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "gk_add_layer(${folder}): unexpected ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    gk_layers_below(below tier ${ARG_DEPENDS})
    if(ARG_JUCE)
        list(FIND GK_JUCE_TIERS ${ARG_JUCE} asked)
        list(FIND GK_JUCE_TIERS ${tier} inherited)
        if(asked LESS 0)
            message(FATAL_ERROR "gk_add_layer(${folder}): JUCE tier '${ARG_JUCE}' is not one of ${GK_JUCE_TIERS}")
        endif()
        if(asked GREATER inherited)
            set(tier ${ARG_JUCE})
        endif()
    endif()
    set_property(GLOBAL PROPERTY GK_LAYER_BELOW_${folder} "${below}")
    set_property(GLOBAL PROPERTY GK_LAYER_JUCE_${folder} ${tier})

    gk_make_include_root(root layers/${folder} "${PROJECT_SOURCE_DIR}/src" ${folder} ${below})

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    # entry/ folders hold format glue that only the plug-in binaries compile.
    list(FILTER sources EXCLUDE REGEX "/entry/")
    set(target gk_${folder})
    if(sources)
        add_library(${target} STATIC ${sources})
        set(scope PUBLIC)
        target_link_libraries(${target} PRIVATE gk_warnings)
    else()
        add_library(${target} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${target} ${scope} "${root}")
    target_link_libraries(${target} ${scope} gk_juce_tier_${tier})
    foreach(dep IN LISTS ARG_DEPENDS)
        target_link_libraries(${target} ${scope} gk_${dep})
    endforeach()
    if(sources)
        gk_precompile(${target} ${tier})
        gk_unity(${target})
    endif()
endfunction()

# gk_add_entry(<target> <source>... DEPENDS <layer>...)
# Glue above the layers (a plug-in format's entry point), compiled once as an object library for
# the binaries that link it, against the include root of the layers it names.
function(gk_add_entry target)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    gk_layers_below(below tier ${ARG_DEPENDS})
    gk_make_include_root(root entries/${target} "${PROJECT_SOURCE_DIR}/src" ${below})
    add_library(${target} OBJECT ${ARG_UNPARSED_ARGUMENTS})
    target_include_directories(${target} PRIVATE "${root}")
    target_link_libraries(${target} PUBLIC gk_juce_tier_${tier} PRIVATE gk_warnings)
    foreach(dep IN LISTS ARG_DEPENDS)
        target_link_libraries(${target} PUBLIC gk_${dep})
    endforeach()
    # As the format wrappers compile their own code: nothing of it leaves the binary by accident.
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
