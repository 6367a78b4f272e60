# Runs the layer check on two small trees: one whose includes all keep to
# the layers must pass, one in which each file breaks them once must fail and
# name every file whose name ends in a fault. Run with -DSOURCE_DIR=<project
# root>.
cmake_minimum_required(VERSION 3.25)
set(here "${SOURCE_DIR}/tests/layer_check")
set(check "${SOURCE_DIR}/cmake/CheckLayers.cmake")

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${here}/clean -P "${check}"
    RESULT_VARIABLE clean_result OUTPUT_VARIABLE clean_out ERROR_VARIABLE clean_out)
if(NOT clean_result EQUAL 0)
    message(FATAL_ERROR "The check refused a tree that keeps to the layers:\n${clean_out}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${here}/faulty -P "${check}"
    RESULT_VARIABLE faulty_result OUTPUT_VARIABLE faulty_out ERROR_VARIABLE faulty_out)
if(faulty_result EQUAL 0)
    message(FATAL_ERROR "The check passed a tree whose includes run up the layers")
endif()
file(GLOB_RECURSE faulty_files RELATIVE "${here}/faulty" "${here}/faulty/*")
foreach(f ${faulty_files})
    # These headers are only included; every other file holds one fault.
    if(f MATCHES "^(ui/hints|shell/loop|view/drawing)\\.h$")
        if(faulty_out MATCHES "faulty/${f}:")
            message(FATAL_ERROR "The check blamed ${f}, which includes nothing:\n${faulty_out}")
        endif()
    elseif(NOT faulty_out MATCHES "faulty/${f}:")
        message(FATAL_ERROR "The check missed the fault in ${f}:\n${faulty_out}")
    endif()
endforeach()
