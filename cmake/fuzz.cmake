# libFuzzer targets, built with -DAPPLE2_FUZZ=ON under clang (best together with
# -DAPPLE2_SANITIZE=ON). The machine library gets the fuzzer's coverage hooks.
if(APPLE2_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "APPLE2_FUZZ needs clang")
  endif()
  target_compile_options(apple2machine PRIVATE -fsanitize=fuzzer-no-link)
  foreach(target config_fuzz disk_fuzz debugger_fuzz script_fuzz image_header_fuzz)
    add_executable(${target} ${CMAKE_SOURCE_DIR}/fuzz/${target}.cpp)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE apple2machine)
  endforeach()
endif()
