# The CP437 text fonts of the display adapter (8 x 8 for 200 lines, 8 x 14 for
# 350 lines), taken from Debian's console-data fonts and embedded as a header.
# Run with -P, this same file writes that header.
if(CMAKE_SCRIPT_MODE_FILE)
  get_filename_component(output_dir ${OUTPUT} DIRECTORY)
  file(MAKE_DIRECTORY ${output_dir})
  set(body "// Generated from ${FONT_8X8} and ${FONT_8X14}.\n#pragma once\n#include <cstdint>\n\nnamespace a2 {\n")
  foreach(height 8 14)
    set(archive ${FONT_8X${height}})
    set(unpacked ${OUTPUT}.${height}.psf)
    execute_process(COMMAND gzip -dc ${archive} OUTPUT_FILE ${unpacked} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot unpack ${archive}")
    endif()
    file(READ ${unpacked} header LIMIT 4 HEX)
    string(SUBSTRING "${header}" 6 2 size_byte)
    math(EXPR size "0x${size_byte}")
    if(NOT header MATCHES "^3604" OR NOT size EQUAL height)
      message(FATAL_ERROR "${archive} is not a PSF1 font of height ${height}")
    endif()
    math(EXPR glyph_bytes "256 * ${height}")
    file(READ ${unpacked} glyphs OFFSET 4 LIMIT ${glyph_bytes} HEX)
    file(REMOVE ${unpacked})
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," glyphs "${glyphs}")
    string(APPEND body "inline constexpr uint8_t kRawFont8x${height}[${glyph_bytes}] = {${glyphs}};\n")
  endforeach()
  string(APPEND body "}  // namespace a2\n")
  file(WRITE ${OUTPUT} "${body}")
  return()
endif()

set(APPLE2_FONT_DIR /usr/share/consolefonts)
set(APPLE2_FONT_HEADER ${CMAKE_BINARY_DIR}/generated/cp437_font_data.h)
add_custom_command(
  OUTPUT ${APPLE2_FONT_HEADER}
  COMMAND ${CMAKE_COMMAND} -DFONT_8X8=${APPLE2_FONT_DIR}/alt-8x8.psf.gz
          -DFONT_8X14=${APPLE2_FONT_DIR}/alt-8x14.psf.gz -DOUTPUT=${APPLE2_FONT_HEADER}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${CMAKE_CURRENT_LIST_FILE} ${APPLE2_FONT_DIR}/alt-8x8.psf.gz ${APPLE2_FONT_DIR}/alt-8x14.psf.gz
  COMMENT "Embedding the CP437 text fonts")
target_sources(apple2machine PRIVATE ${APPLE2_FONT_HEADER})
