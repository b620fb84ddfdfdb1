# The 6502 programs the tests run, each source built into OUTPUT_DIR by a compile
# command and a link command, in which @SOURCE@ stands for the source and @BASE@
# for OUTPUT_DIR/NAME. OUTPUTS are the files a program leaves, as suffixes of
# @BASE@; DEPENDS the files its source includes. The test executable is defined
# after the pieces are read, hence the deferred dependency.
find_program(CL65 cl65 REQUIRED)
find_program(CA65 ca65 REQUIRED)
find_program(LD65 ld65 REQUIRED)

function(apple2_test_programs target)
  cmake_parse_arguments(PROGRAMS "" "SOURCES;OUTPUT_DIR" "OUTPUTS;COMPILE;LINK;DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROGRAMS_SOURCES})
  set(all_outputs)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    set(base ${PROGRAMS_OUTPUT_DIR}/${name})
    list(TRANSFORM PROGRAMS_OUTPUTS PREPEND ${base} OUTPUT_VARIABLE outputs)
    set(commands)
    foreach(step COMPILE LINK)
      string(REPLACE "@SOURCE@" ${source} command "${PROGRAMS_${step}}")
      string(REPLACE "@BASE@" ${base} command "${command}")
      list(APPEND commands COMMAND ${command})
    endforeach()
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROGRAMS_OUTPUT_DIR}
      ${commands}
      DEPENDS ${source} ${PROGRAMS_DEPENDS}
      COMMENT "Building the test program ${name}"
      VERBATIM)
    list(APPEND all_outputs ${outputs})
  endforeach()
  add_custom_target(${target} DEPENDS ${all_outputs})
  # A deferred call's arguments are read when it runs: the name goes in now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL add_dependencies apple2_tests ${target})")
endfunction()

# C programs of the firmware tests, built for the Apple ][ as plain binaries
# without the AppleSingle header. They load at $6000, above both hi-res pages,
# so that a program drawing on them does not draw over itself.
apple2_test_programs(firmware_test_programs
  SOURCES ${CMAKE_SOURCE_DIR}/tests/firmware/programs/*.c
  OUTPUT_DIR ${CMAKE_BINARY_DIR}/firmware/programs
  OUTPUTS .bin
  COMPILE ${CL65} -t apple2 -O -c -o @BASE@.o @SOURCE@
  LINK ${CL65} -t apple2 --start-addr 0x6000 -Wl -D,__EXEHDR__=0 -m @BASE@.map -o @BASE@.bin @BASE@.o)

# The programs of the execution trace and automation tests, built as a user's
# program would be: a raw binary at $0803 and the ld65 label file beside it.
apple2_test_programs(trace_test_programs
  SOURCES ${CMAKE_SOURCE_DIR}/tests/debugger/programs/*.s
  OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests/programs
  OUTPUTS .bin .lbl
  COMPILE ${CL65} -t apple2 -g -c -o @BASE@.o @SOURCE@
  LINK ${CL65} -t apple2 -C apple2-asm.cfg -o @BASE@.bin -Ln @BASE@.lbl @BASE@.o)

# Assembly programs beside the tests (tests/*/NAME.s), linked as raw binaries at
# $0800. Routines they share stand in tests/*/NAME.inc, included by their path
# from the top of the tree.
file(GLOB TEST_ASM_INCLUDES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/*.inc)
apple2_test_programs(test_asm_programs
  SOURCES ${CMAKE_SOURCE_DIR}/tests/*/*.s
  OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests
  OUTPUTS .bin
  DEPENDS ${TEST_ASM_INCLUDES}
  COMPILE ${CA65} -I ${CMAKE_SOURCE_DIR} -o @BASE@.o @SOURCE@
  LINK ${LD65} -t none -S 0x0800 -o @BASE@.bin @BASE@.o)

# The C programs of the source line tests, built with -g as a user who debugs
# them builds them: a plain binary at $0803, started from the monitor (803G)
# so that the ROM's cold start has set HIMEM, the top of the C stack; the debug
# file and the label file beside it.
apple2_test_programs(source_line_test_programs
  SOURCES ${CMAKE_SOURCE_DIR}/tests/debugger/programs/*.c
  OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests/programs
  OUTPUTS .bin .dbg .lbl
  COMPILE ${CL65} -t apple2 -g -c -o @BASE@.o @SOURCE@
  LINK ${CL65} -t apple2 -g -o @BASE@.bin -Wl --dbgfile,@BASE@.dbg -Ln @BASE@.lbl -Wl -D,__EXEHDR__=0 @BASE@.o)

# The demo disk's sector writer under a test driver of its own, linked as the
# demo program is (firmware/demo.cfg, at $0900), into tests/sector_write.bin.
set(SECTOR_WRITE_OBJECTS ${CMAKE_BINARY_DIR}/tests/sector_write)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/tests/sector_write.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SECTOR_WRITE_OBJECTS}
  COMMAND ${CA65} --cpu 65SC02 -I ${CMAKE_SOURCE_DIR}/firmware/include -o ${SECTOR_WRITE_OBJECTS}/driver.o
          ${CMAKE_SOURCE_DIR}/tests/cards/programs/sector_write.s
  COMMAND ${CA65} --cpu 65SC02 -I ${CMAKE_SOURCE_DIR}/firmware/include -o ${SECTOR_WRITE_OBJECTS}/sector_writer.o
          ${CMAKE_SOURCE_DIR}/firmware/demo/sector_writer.s
  COMMAND ${LD65} -C ${CMAKE_SOURCE_DIR}/firmware/demo.cfg -o ${CMAKE_BINARY_DIR}/tests/sector_write.bin
          ${SECTOR_WRITE_OBJECTS}/driver.o ${SECTOR_WRITE_OBJECTS}/sector_writer.o
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/cards/programs/sector_write.s ${CMAKE_SOURCE_DIR}/firmware/demo/sector_writer.s
          ${CMAKE_SOURCE_DIR}/firmware/demo.cfg ${CMAKE_SOURCE_DIR}/firmware/include/demo_zeropage.inc
  COMMENT "Building the test program sector_write"
  VERBATIM)
add_custom_target(sector_write_program DEPENDS ${CMAKE_BINARY_DIR}/tests/sector_write.bin)
cmake_language(DEFER CALL add_dependencies apple2_tests sector_write_program)
