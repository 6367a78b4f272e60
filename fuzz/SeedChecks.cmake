# The script fuzz targets run whole scripts: each script target's entry
# point (dialogue node code too), built with the tests against the target's
# own source, runs over the seeds a fuzz run starts from (the demo world's
# scripts of its kind and fuzz/corpus/<name>/) and the test fails when a
# script run was stopped early or ran on another clock than the fuzz
# targets' own (see fuzz/seed_check_main.cpp). Included by
# tests/CMakeLists.txt.
include("${CMAKE_SOURCE_DIR}/fuzz/FuzzSeeds.cmake")
foreach(name creature_script object_script zone_script dialogue)
    set(target kelmor_fuzz_seeds_${name})
    add_executable(${target} "${CMAKE_SOURCE_DIR}/fuzz/${name}_fuzz.cpp" "${CMAKE_SOURCE_DIR}/fuzz/seed_check_main.cpp")
    target_link_libraries(${target} PRIVATE kelmor_rules)
    set(test "FuzzSeeds.${name}_target_runs_whole_scripts")
    add_test(NAME ${test} COMMAND ${target} ${seeds_${name}} "${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}")
    set_tests_properties(${test} PROPERTIES LABELS "unit;script" TIMEOUT 300)
endforeach()
