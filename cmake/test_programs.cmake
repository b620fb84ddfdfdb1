# C programs of the firmware tests, built with the cc65 compiler for the Apple ][
# (cl65 -t apple2) as plain binaries without the AppleSingle header:
# build/firmware/programs/NAME.bin. They load at $6000, above both hi-res pages,
# so that a program drawing on them does not draw over itself.
find_program(CL65 cl65 REQUIRED)

set(TEST_PROGRAM_DIR ${CMAKE_BINARY_DIR}/firmware/programs)
file(GLOB TEST_PROGRAM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/firmware/programs/*.c)

set(test_programs)
foreach(source ${TEST_PROGRAM_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  set(object ${TEST_PROGRAM_DIR}/${name}.o)
  set(program ${TEST_PROGRAM_DIR}/${name}.bin)
  add_custom_command(
    OUTPUT ${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TEST_PROGRAM_DIR}
    COMMAND ${CL65} -t apple2 -O -c -o ${object} ${source}
    COMMAND ${CL65} -t apple2 --start-addr 0x6000 -Wl -D,__EXEHDR__=0 -m ${TEST_PROGRAM_DIR}/${name}.map -o ${program} ${object}
    DEPENDS ${source}
    COMMENT "Compiling the Apple ][ program ${name}"
    VERBATIM)
  list(APPEND test_programs ${program})
endforeach()

add_custom_target(test_programs DEPENDS ${test_programs})
cmake_language(DEFER CALL add_dependencies apple2_tests test_programs)
