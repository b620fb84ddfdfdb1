# The instruction loop is one function of computed gotos in which every routine
# keeps its own copy of the dispatch tail. Clang would otherwise sink the common
# code of the routines into one shared jump; GCC's global common subexpression
# elimination works against computed gotos (its manual advises turning it off for
# them), which costs a few per cent on the instruction-mix benchmark.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/core/cpu/cpu.cpp PROPERTIES COMPILE_OPTIONS -fno-gcse)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/core/cpu/cpu.cpp PROPERTIES COMPILE_OPTIONS
    "-mllvm;-simplifycfg-sink-common=false")
endif()
