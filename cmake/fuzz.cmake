# libFuzzer targets, built with -DAPPLE2_FUZZ=ON under clang (best together with
# -DAPPLE2_SANITIZE=ON). The folder libraries get the fuzzer's coverage hooks.
if(APPLE2_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "APPLE2_FUZZ needs clang")
  endif()
  foreach(library ${APPLE2_LIBRARIES})
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  # No target runs the instruction stream, and clang takes over ten minutes
  # over its twelve loops with ASan and UBSan; the suite's sanitizer builds
  # check it. Its coverage hooks stay.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/core/cpu/cpu.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=address,undefined)
  set(APPLE2_FUZZERS config_fuzz disk_fuzz debugger_fuzz script_fuzz image_header_fuzz debug_info_fuzz state_fuzz woz_fuzz)
  foreach(target ${APPLE2_FUZZERS})
    add_executable(${target} ${CMAKE_SOURCE_DIR}/fuzz/${target}.cpp)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${APPLE2_LIBRARIES})
  endforeach()
  # All of them, for test.sh to build in one go.
  add_custom_target(fuzzers DEPENDS ${APPLE2_FUZZERS})
endif()
