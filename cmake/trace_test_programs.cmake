# The 65C02 programs the execution trace and automation tests run, built with
# cl65 for the apple2 target as a user's program would be: a raw binary at
# $0803 and the ld65 label file beside it.
find_program(CL65 cl65 REQUIRED)
set(TEST_PROGRAM_DIR ${CMAKE_BINARY_DIR}/tests/programs)
file(GLOB TEST_PROGRAM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/platform/programs/*.s)
set(TEST_PROGRAM_OUTPUTS)
foreach(source ${TEST_PROGRAM_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  set(base ${TEST_PROGRAM_DIR}/${name})
  add_custom_command(
    OUTPUT ${base}.bin ${base}.lbl
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TEST_PROGRAM_DIR}
    COMMAND ${CL65} -t apple2 -g -c -o ${base}.o ${source}
    COMMAND ${CL65} -t apple2 -C apple2-asm.cfg -o ${base}.bin -Ln ${base}.lbl ${base}.o
    DEPENDS ${source}
    VERBATIM)
  list(APPEND TEST_PROGRAM_OUTPUTS ${base}.bin ${base}.lbl)
endforeach()
add_custom_target(trace_test_programs DEPENDS ${TEST_PROGRAM_OUTPUTS})
# The test executable is defined after the pieces are read.
cmake_language(DEFER CALL add_dependencies apple2_tests trace_test_programs)
