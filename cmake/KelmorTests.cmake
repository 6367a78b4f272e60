# Test executables are made per subsystem folder and kind:
#   tests/<folder>/*_test.cpp         -> label "unit"   (no display)
#   tests/<folder>/*_render_test.cpp  -> label "render" (SDL dummy driver, software renderer)
#   tests/e2e/*_test.cpp              -> label "e2e"    (the real executable under xvfb-run)
# Every test carries its kind and its folder as labels. Tests of the rules
# (world, script, tools) link the rules alone; gamelib tests the game library;
# shell, view and interface tests the whole game. Tests of a suite whose name
# ends in "OnX" (or a type named "OnX" of a typed suite) start their own X
# server and hold the "xserver" lock.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB KELMOR_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/support/*.cpp")
add_library(kelmor_test_support STATIC ${KELMOR_TEST_SUPPORT_SOURCES})
target_link_libraries(kelmor_test_support PUBLIC kelmor_rules GTest::gtest GTest::gmock GTest::gtest_main)
target_compile_definitions(kelmor_test_support PUBLIC
    KELMOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KELMOR_GAME_DIR="${KELMOR_GAME_DIR}"
    KELMOR_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")

# Tests on an X server of their own drive it with real key events when the X
# test extension's library is there (and skip those cases when it is not).
pkg_check_modules(KELMOR_X_EVENTS IMPORTED_TARGET x11 xtst)

set(KELMOR_RENDER_ENV "SDL_VIDEODRIVER=dummy;SDL_RENDER_DRIVER=software;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")

# Test files are compiled in batches (one translation unit for several
# files), so GoogleTest and the game's headers are parsed and their inline
# code generated once per batch instead of once per file. File-local names
# must therefore be unique within a test folder.
# The few files whose file-local names clash with a neighbour's are compiled
# on their own.
set(KELMOR_TEST_OWN_UNIT
    gamelib/picture_render_test.cpp gamelib/timer_test.cpp ui/layout_rects_test.cpp ui/shop_test.cpp
    view/draw_list_test.cpp view/terrain_render_test.cpp world/floor_items_test.cpp)
function(kelmor_test_build_speed target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # A batch includes its files, so GCC takes a fixture in a file's
        # anonymous namespace for one a header gives to other files.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    foreach(file ${KELMOR_TEST_OWN_UNIT})
        set_source_files_properties("${CMAKE_SOURCE_DIR}/tests/${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

function(kelmor_add_test_group folder kind)
    if(kind STREQUAL "render")
        file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*_render_test.cpp")
    else()
        file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*_test.cpp")
        list(FILTER sources EXCLUDE REGEX ".*_render_test\\.cpp$")
    endif()
    if(NOT sources)
        return()
    endif()
    set(target "kelmor_${folder}_${kind}_tests")
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE kelmor_test_support)
    kelmor_test_build_speed(${target})
    if(folder STREQUAL "gamelib")
        target_link_libraries(${target} PRIVATE kelmor_gamelib PkgConfig::SDL2 PkgConfig::STB OpenGL::GL)
        if(kind STREQUAL "render" AND KELMOR_X_EVENTS_FOUND)
            target_link_libraries(${target} PRIVATE PkgConfig::KELMOR_X_EVENTS)
            target_compile_definitions(${target} PRIVATE KELMOR_HAVE_X_EVENTS=1)
        endif()
    elseif(NOT folder MATCHES "^(world|script|tools)$")
        target_link_libraries(${target} PRIVATE kelmor_game)
        # Every world reset of these tests puts the interface back too.
        target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support/game/interface_reset_hook.cpp")
    endif()
    if(folder MATCHES "^(view|ui|shell)$")
        # Drawing tests write small pictures of their own and read pixels;
        # the shell's put messages in a real window's queue.
        target_link_libraries(${target} PRIVATE PkgConfig::SDL2 PkgConfig::STB)
    endif()
    if(kind STREQUAL "e2e")
        # The real program, started from the game folder.
        add_dependencies(${target} kelmor kelmor_demo_scripts kelmor_demo_scenario)
        if(KELMOR_X_EVENTS_FOUND)
            target_link_libraries(${target} PRIVATE PkgConfig::KELMOR_X_EVENTS)
            target_compile_definitions(${target} PRIVATE KELMOR_HAVE_X_EVENTS=1)
        endif()
    endif()
    set(env "ALSOFT_DRIVERS=null")
    if(kind STREQUAL "render")
        set(env "${KELMOR_RENDER_ENV}")
    endif()
    # Tests are found by scanning the sources (the file is re-scanned when it
    # changes), so each gets its own CTest entry with both labels.
    gtest_add_tests(TARGET ${target} SOURCES ${sources}
        WORKING_DIRECTORY "${KELMOR_GAME_DIR}" TEST_LIST found)
    set_tests_properties(${found} PROPERTIES
        LABELS "${kind};${folder}" ENVIRONMENT "${env}" TIMEOUT 300)
    foreach(test ${found})
        # A typed suite's entry (Suite/*.Case) runs the case for every type,
        # the OnX ones too.
        if(test MATCHES "OnX\\." OR test MATCHES "/\\*\\.")
            set_tests_properties(${test} PROPERTIES RESOURCE_LOCK xserver)
        endif()
    endforeach()
endfunction()
