# The 65C02 disk routine that the floppy controller tests run, assembled with
# ca65 and linked as a raw binary at $0800.
find_program(CA65 ca65 REQUIRED)
find_program(LD65 ld65 REQUIRED)
set(FLOPPY_RWTS_SOURCE ${CMAKE_SOURCE_DIR}/tests/cards/floppy_rwts.s)
set(FLOPPY_RWTS_BINARY ${CMAKE_BINARY_DIR}/tests/floppy_rwts.bin)
add_custom_command(
  OUTPUT ${FLOPPY_RWTS_BINARY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests
  COMMAND ${CA65} -o ${CMAKE_BINARY_DIR}/tests/floppy_rwts.o ${FLOPPY_RWTS_SOURCE}
  COMMAND ${LD65} -t none -S 0x0800 -o ${FLOPPY_RWTS_BINARY} ${CMAKE_BINARY_DIR}/tests/floppy_rwts.o
  DEPENDS ${FLOPPY_RWTS_SOURCE}
  VERBATIM)
add_custom_target(floppy_test_program DEPENDS ${FLOPPY_RWTS_BINARY})
# The test executable is defined after the pieces are read.
cmake_language(DEFER CALL add_dependencies apple2_tests floppy_test_program)
