# Fails when an include runs up a layer:
# - a file of the rules (world/, script/) includes a header of a layer above
#   them (shell/, view/, ui/, gamelib/, platform/) or of a system library
#   (SDL, OpenGL, OpenAL, GTK, vorbis, stb, DUMB);
# - the drawing of the world (view/) includes a header of the interface or
#   the shell (ui/, shell/): it draws with the rules and the game library only;
# - the game library (gamelib/, platform/) includes a game header.
# Includes are judged by the file they name: a relative one ("../ui/hints.h")
# is resolved from the including file's folder first, as the compiler does.
# Run with -DSOURCE_DIR=<project root>.
cmake_minimum_required(VERSION 3.25)
set(faults "")

# The top folder of the project that an include names, or "" for a header
# outside the project (a system one).
function(included_layer file include out)
    get_filename_component(from "${file}" DIRECTORY)
    set(layer "")
    if(EXISTS "${from}/${include}" OR include MATCHES "^\\.")
        get_filename_component(target "${from}/${include}" ABSOLUTE)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${target}")
        if(NOT rel MATCHES "^\\.\\./")
            string(REGEX REPLACE "/.*" "" layer "${rel}")
        endif()
    elseif(include MATCHES "^([a-z_]+)/")
        set(layer "${CMAKE_MATCH_1}")
    endif()
    set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# Records a fault for every include of the files in `folders` that names a
# project folder in `forbidden` or, when `system_pattern` is given, a system
# header matching it.
function(check_folders folders forbidden system_pattern)
    set(globs "")
    foreach(folder ${folders})
        list(APPEND globs "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    endforeach()
    file(GLOB_RECURSE files ${globs})
    set(found "${faults}")
    foreach(f ${files})
        file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line ${lines})
            if(line MATCHES "include[ \t]*\"([^\"]+)\"")
                included_layer("${f}" "${CMAKE_MATCH_1}" layer)
                if(layer AND layer IN_LIST forbidden)
                    string(APPEND found "  ${f}: ${line}\n")
                endif()
            elseif(system_pattern AND line MATCHES "include[ \t]*<(${system_pattern})")
                string(APPEND found "  ${f}: ${line}\n")
            endif()
        endforeach()
    endforeach()
    set(faults "${found}" PARENT_SCOPE)
endfunction()

check_folders("world;script" "shell;view;ui;gamelib;platform"
    "SDL|SDL2/|GL/|AL/|gtk|gdk|glib|vorbis/|ogg/|stb/|stb_|dumb")
check_folders("view" "ui;shell" "")
check_folders("gamelib;platform" "world;script;shell;view;ui" "")

if(faults)
    message(FATAL_ERROR "An include runs up a layer:\n${faults}")
endif()
