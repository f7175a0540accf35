# The UI fonts, embedded as JUCE binary data (the font files are never committed).
#
# Jura (Medium, SemiBold, Bold) comes from Debian's fonts-jura as OpenType files. Saira
# SemiCondensed (Regular, SemiBold, Bold) comes from the npm registry, whose package ships only
# web fonts: the WOFF 1.0 files of its Latin subset are unpacked to plain TrueType with Debian's
# fontTools (python3-fonttools; JUCE reads fonts through FreeType, which does not read WOFF): every
# table as the web font holds it, only the whole-file checksum worked out anew. Both are gathered
# when the build folder is configured and kept there, so later configures reuse them. A font that
# cannot be had is left out with a warning; the font getters then fall back to a system face.

set(GK_SAIRA_NPM_PACKAGE "@fontsource/saira-semi-condensed@5.3.0" CACHE STRING "npm package of the Saira SemiCondensed fonts")
set(GK_JURA_FONT_DIRS "/usr/share/fonts/opentype/jura;/usr/share/fonts/truetype/jura" CACHE STRING "Folders searched for the Jura fonts")

function(gk_gather_fonts out_files)
    set(font_dir "${CMAKE_BINARY_DIR}/fonts")
    file(MAKE_DIRECTORY "${font_dir}")
    set(files "")

    # Jura. A missing weight takes the file of another weight (and a variable font when that is
    # all there is), so the getters still draw Jura; with no Jura at all they fall back.
    set(jura_found "")
    foreach(weight Medium SemiBold Bold)
        find_file(GK_JURA_${weight} NAMES "Jura-${weight}.otf" "Jura-${weight}.ttf"
                  PATHS ${GK_JURA_FONT_DIRS} NO_DEFAULT_PATH)
        if(GK_JURA_${weight})
            list(APPEND jura_found "${GK_JURA_${weight}}")
        endif()
    endforeach()
    if(NOT jura_found)
        file(GLOB jura_variable ${GK_JURA_FONT_DIRS}/Jura*wght*.ttf)
        list(APPEND jura_found ${jura_variable})
    endif()
    if(jura_found)
        list(GET jura_found 0 jura_any)
        foreach(weight Medium SemiBold Bold)
            set(source "${GK_JURA_${weight}}")
            if(NOT source)
                message(WARNING "Jura ${weight} not found in ${GK_JURA_FONT_DIRS}: using ${jura_any} in its place")
                set(source "${jura_any}")
            endif()
            get_filename_component(extension "${source}" LAST_EXT)
            set(target "${font_dir}/Jura${weight}${extension}")
            configure_file("${source}" "${target}" COPYONLY)
            list(APPEND files "${target}")
        endforeach()
    else()
        message(WARNING "No Jura font found (Debian package fonts-jura): the UI uses a system face instead")
    endif()

    # Saira SemiCondensed from npm, unpacked once into the build folder.
    set(saira_weights Regular 400 SemiBold 600 Bold 700)
    set(saira_ready TRUE)
    foreach(weight Regular SemiBold Bold)
        if(NOT EXISTS "${font_dir}/SairaSemiCondensed${weight}.ttf")
            set(saira_ready FALSE)
        endif()
    endforeach()

    if(NOT saira_ready)
        find_program(GK_NPM npm)
        # The system's Python first: it is the one python3-fonttools installs into.
        find_program(GK_FONTTOOLS_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
        find_program(GK_FONTTOOLS_PYTHON NAMES python3)
        set(have_fonttools FALSE)
        if(GK_FONTTOOLS_PYTHON)
            execute_process(COMMAND "${GK_FONTTOOLS_PYTHON}" -c "import fontTools.ttLib"
                            RESULT_VARIABLE fonttools_result OUTPUT_QUIET ERROR_QUIET)
            if(fonttools_result EQUAL 0)
                set(have_fonttools TRUE)
            endif()
        endif()
        set(package_dir "${font_dir}/npm")
        file(GLOB tarballs "${package_dir}/*.tgz")
        if(NOT tarballs AND GK_NPM)
            file(MAKE_DIRECTORY "${package_dir}")
            message(STATUS "Fetching ${GK_SAIRA_NPM_PACKAGE} from the npm registry")
            execute_process(COMMAND "${GK_NPM}" pack "${GK_SAIRA_NPM_PACKAGE}" --silent
                            WORKING_DIRECTORY "${package_dir}"
                            RESULT_VARIABLE npm_result OUTPUT_QUIET ERROR_VARIABLE npm_error
                            TIMEOUT 180)
            if(NOT npm_result EQUAL 0)
                message(WARNING "Could not fetch ${GK_SAIRA_NPM_PACKAGE} (${npm_result}): ${npm_error}")
            endif()
            file(GLOB tarballs "${package_dir}/*.tgz")
        endif()

        if(tarballs AND have_fonttools)
            list(GET tarballs 0 tarball)
            file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${package_dir}/unpacked")
            foreach(weight Regular SemiBold Bold)
                list(FIND saira_weights ${weight} index)
                math(EXPR index "${index} + 1")
                list(GET saira_weights ${index} number)
                set(woff "${package_dir}/unpacked/package/files/saira-semi-condensed-latin-${number}-normal.woff")
                # The timestamp stays as the font has it, so the file is the same on every machine.
                execute_process(COMMAND "${GK_FONTTOOLS_PYTHON}" -c
                                        "import sys\nfrom fontTools.ttLib import TTFont\nfont = TTFont(sys.argv[1], recalcTimestamp=False)\nfont.flavor = None\nfont.save(sys.argv[2])"
                                        "${woff}" "${font_dir}/SairaSemiCondensed${weight}.ttf"
                                RESULT_VARIABLE convert_result ERROR_VARIABLE convert_error)
                if(NOT convert_result EQUAL 0)
                    message(WARNING "Could not unpack ${woff}: ${convert_error}")
                    file(REMOVE "${font_dir}/SairaSemiCondensed${weight}.ttf")
                endif()
            endforeach()
        elseif(NOT tarballs)
            message(WARNING "Saira SemiCondensed is not available (no npm or no registry): the condensed UI fonts fall back to Jura")
        else()
            message(WARNING "Python 3 with fontTools (Debian package python3-fonttools) not found: cannot unpack Saira SemiCondensed; the condensed UI fonts fall back to Jura")
        endif()
    endif()

    foreach(weight Regular SemiBold Bold)
        if(EXISTS "${font_dir}/SairaSemiCondensed${weight}.ttf")
            list(APPEND files "${font_dir}/SairaSemiCondensed${weight}.ttf")
        endif()
    endforeach()

    # DejaVu Sans (Debian's fonts-dejavu-core) lends the arrows, shapes and signs the UI faces lack.
    find_file(GK_SYMBOL_FONT NAMES DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
    if(GK_SYMBOL_FONT)
        configure_file("${GK_SYMBOL_FONT}" "${font_dir}/SymbolFallback.ttf" COPYONLY)
        list(APPEND files "${font_dir}/SymbolFallback.ttf")
    else()
        message(WARNING "DejaVu Sans not found (Debian package fonts-dejavu-core): arrows and signs the UI fonts lack show as boxes")
    endif()

    # Binary data needs at least one file; the list of embedded fonts serves.
    set(manifest "${font_dir}/EmbeddedFonts.txt")
    set(names "")
    foreach(f IN LISTS files)
        get_filename_component(name "${f}" NAME)
        string(APPEND names "${name}\n")
    endforeach()
    file(WRITE "${manifest}.new" "${names}")
    configure_file("${manifest}.new" "${manifest}" COPYONLY)
    list(APPEND files "${manifest}")

    set(${out_files} ${files} PARENT_SCOPE)
endfunction()

# gk_embed_fonts(<target>): links the embedded font data into a target.
function(gk_embed_fonts target)
    gk_gather_fonts(font_files)
    juce_add_binary_data(gk_font_data
        HEADER_NAME GlimmerkeyFontData.h
        NAMESPACE GlimmerkeyFontData
        SOURCES ${font_files})
    set_target_properties(gk_font_data PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${target} PRIVATE gk_font_data)
endfunction()
