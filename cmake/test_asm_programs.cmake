# 65C02 programs that tests run (tests/*/NAME.s), assembled with ca65 and
# linked as raw binaries at $0800: build/tests/NAME.bin.
find_program(CA65 ca65 REQUIRED)
find_program(LD65 ld65 REQUIRED)
file(GLOB TEST_ASM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/*.s)
set(test_asm_binaries)
foreach(source ${TEST_ASM_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  set(binary ${CMAKE_BINARY_DIR}/tests/${name}.bin)
  add_custom_command(
    OUTPUT ${binary}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests
    COMMAND ${CA65} -o ${CMAKE_BINARY_DIR}/tests/${name}.o ${source}
    COMMAND ${LD65} -t none -S 0x0800 -o ${binary} ${CMAKE_BINARY_DIR}/tests/${name}.o
    DEPENDS ${source}
    VERBATIM)
  list(APPEND test_asm_binaries ${binary})
endforeach()
add_custom_target(test_asm_programs DEPENDS ${test_asm_binaries})
# The test executable is defined after the pieces are read.
cmake_language(DEFER CALL add_dependencies apple2_tests test_asm_programs)
