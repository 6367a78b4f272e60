# Fails when a file of the rules (world/, script/) includes a header of a
# layer above them (shell/, view/, ui/, gamelib/, platform/) or of a system
# library (SDL, OpenGL, OpenAL, GTK, vorbis, stb), or when the game library
# includes a game header. Run with -DSOURCE_DIR=<project root>.
set(faults "")
file(GLOB_RECURSE rules_files "${SOURCE_DIR}/world/*.h" "${SOURCE_DIR}/world/*.cpp"
    "${SOURCE_DIR}/script/*.h" "${SOURCE_DIR}/script/*.cpp")
foreach(f ${rules_files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
        if(line MATCHES "[\"<](shell|view|ui|gamelib|platform)/" OR
           line MATCHES "<(SDL|SDL2/|GL/|AL/|gtk|gdk|glib|vorbis/|ogg/|stb/|dumb)")
            string(APPEND faults "  ${f}: ${line}\n")
        endif()
    endforeach()
endforeach()
file(GLOB_RECURSE lib_files "${SOURCE_DIR}/gamelib/*.h" "${SOURCE_DIR}/gamelib/*.cpp"
    "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp")
foreach(f ${lib_files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
        if(line MATCHES "\"(world|script|shell|view|ui)/")
            string(APPEND faults "  ${f}: ${line}\n")
        endif()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "An include runs up a layer:\n${faults}")
endif()
