# Run with -P: writes the bytes of INPUT into the header OUTPUT as the array
# NAME. Included with the other pieces of the build, it does nothing.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
get_filename_component(input_name ${INPUT} NAME)
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(WRITE ${OUTPUT} "// Generated from ${input_name}.\n#pragma once\n#include <cstdint>\n\nnamespace a2 {\n"
                     "inline constexpr uint8_t ${NAME}[] = {${bytes}};\n}  // namespace a2\n")
