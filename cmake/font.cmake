# The CP437 text fonts of the display adapter (8 x 8 for 200 lines, 8 x 14 for
# 350 lines), embedded as a header. Debian's console-data has no plain CP437
# font of these heights; its code page 865 fonts differ from 437 only at $9B,
# $9D and $AF, whose CP437 characters (cent, yen, right guillemet) are taken
# from the code page 850 fonts of the same family.
# Run with -P, this same file writes that header.
if(CMAKE_SCRIPT_MODE_FILE)
  # The 256 glyphs of a PSF1 font of the given height, as hex digits.
  function(read_psf_glyphs archive height out)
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
    set(${out} "${glyphs}" PARENT_SCOPE)
  endfunction()

  get_filename_component(output_dir ${OUTPUT} DIRECTORY)
  file(MAKE_DIRECTORY ${output_dir})
  set(body "// Generated from the console-data fonts in ${FONT_DIR}.\n#pragma once\n#include <cstdint>\n\nnamespace a2 {\n")
  foreach(height 8 14)
    read_psf_glyphs(${FONT_DIR}/cp865-8x${height}.psf.gz ${height} glyphs)
    read_psf_glyphs(${FONT_DIR}/cp850-8x${height}.psf.gz ${height} donor)
    math(EXPR digits "2 * ${height}")
    # code 437 wants: code 850 has it at
    foreach(pair "155;189" "157;190" "175;175")
      list(GET pair 0 target)
      list(GET pair 1 source)
      math(EXPR target_at "${target} * ${digits}")
      math(EXPR source_at "${source} * ${digits}")
      math(EXPR after "${target_at} + ${digits}")
      string(SUBSTRING "${donor}" ${source_at} ${digits} glyph)
      string(SUBSTRING "${glyphs}" 0 ${target_at} before_part)
      string(SUBSTRING "${glyphs}" ${after} -1 after_part)
      set(glyphs "${before_part}${glyph}${after_part}")
    endforeach()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," glyphs "${glyphs}")
    math(EXPR glyph_bytes "256 * ${height}")
    string(APPEND body "inline constexpr uint8_t kRawFont8x${height}[${glyph_bytes}] = {${glyphs}};\n")
  endforeach()
  string(APPEND body "}  // namespace a2\n")
  file(WRITE ${OUTPUT} "${body}")
  return()
endif()

set(APPLE2_FONT_DIR /usr/share/consolefonts)
set(APPLE2_FONT_FILES ${APPLE2_FONT_DIR}/cp865-8x8.psf.gz ${APPLE2_FONT_DIR}/cp865-8x14.psf.gz
    ${APPLE2_FONT_DIR}/cp850-8x8.psf.gz ${APPLE2_FONT_DIR}/cp850-8x14.psf.gz)
set(APPLE2_FONT_HEADER ${CMAKE_BINARY_DIR}/generated/cp437_font_data.h)
add_custom_command(
  OUTPUT ${APPLE2_FONT_HEADER}
  COMMAND ${CMAKE_COMMAND} -DFONT_DIR=${APPLE2_FONT_DIR} -DOUTPUT=${APPLE2_FONT_HEADER}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${CMAKE_CURRENT_LIST_FILE} ${APPLE2_FONT_FILES}
  COMMENT "Embedding the CP437 text fonts")
target_sources(apple2_pc PRIVATE ${APPLE2_FONT_HEADER})
