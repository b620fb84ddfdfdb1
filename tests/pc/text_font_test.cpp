// The drawn characters and the screen dump's code page agree: each of the 256
// codes draws the glyph that Debian's console fonts give its CP437 character,
// found by Unicode through the C library's tables of the fonts' code pages.
#include <gtest/gtest.h>
#include <iconv.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/text_font.h"

namespace a2 {
namespace {

std::string ReadGzip(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    std::string bytes;
    if (!file) return bytes;
    char buffer[4096];
    for (int n; (n = gzread(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    gzclose(file);
    return bytes;
}

// The Unicode character of each code of a DOS code page, by the C library.
std::vector<char32_t> CodePage(const char* name) {
    iconv_t convert = iconv_open("UTF-32LE", name);
    EXPECT_NE(convert, reinterpret_cast<iconv_t>(-1)) << name;
    std::vector<char32_t> page(256);
    for (int code = 0; code < 256; ++code) {
        char in = static_cast<char>(code);
        char32_t out = 0;
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(&out);
        size_t inLeft = 1, outLeft = sizeof out;
        iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft);
        page[code] = out;
    }
    iconv_close(convert);
    return page;
}

struct ConsoleFont {
    std::string psf;
    std::vector<char32_t> page;
    std::vector<uint8_t> Glyph(int height, int code) const {
        const auto* rows = reinterpret_cast<const uint8_t*>(psf.data()) + 4 + code * height;
        return {rows, rows + height};
    }
    // The code showing a character, or -1; the control range has no character.
    int Find(char32_t character) const {
        for (int code = 0x20; code < 256; ++code)
            if (code != 0x7F && page[code] == character) return code;
        return -1;
    }
};

std::vector<uint8_t> Drawn(int height, int code) {
    const uint8_t* rows = GlyphRows(height, static_cast<uint8_t>(code));
    return {rows, rows + height};
}

bool GraphicControlForm(int code) { return code < 0x20 || code == 0x7F; }

TEST(TextFont, TheDumpsCodePageIsCp437) {
    std::vector<char32_t> cp437 = CodePage("CP437");
    for (int code = 0x20; code < 256; ++code) {
        if (GraphicControlForm(code)) continue;
        SCOPED_TRACE(code);
        EXPECT_EQ(kCp437ToUnicode[code], cp437[code]);
    }
}

TEST(TextFont, EveryCodeDrawsItsCp437Character) {
    constexpr int kLowerHalfBlock = 0xDC, kUpperHalfBlock = 0xDF;
    for (int height : {8, 14}) {
        ConsoleFont cp865{ReadGzip("/usr/share/consolefonts/cp865-8x" + std::to_string(height) + ".psf.gz"), CodePage("CP865")};
        ConsoleFont cp850{ReadGzip("/usr/share/consolefonts/cp850-8x" + std::to_string(height) + ".psf.gz"), CodePage("CP850")};
        for (int code = 0; code < 256; ++code) {
            SCOPED_TRACE(testing::Message() << "8 x " << height << ", code " << code);
            std::vector<uint8_t> drawn = Drawn(height, code);
            if (code == kLowerHalfBlock || code == kUpperHalfBlock) {
                // Lo-res blocks need the cell split exactly in two.
                for (int row = 0; row < height; ++row)
                    EXPECT_EQ(drawn[row], (row < height / 2) == (code == kUpperHalfBlock) ? 0xFF : 0x00);
            } else if (GraphicControlForm(code)) {
                EXPECT_EQ(drawn, cp865.Glyph(height, code));  // the same in every DOS code page
            } else if (int at = cp865.Find(kCp437ToUnicode[code]); at >= 0) {
                EXPECT_EQ(drawn, cp865.Glyph(height, at));
            } else {
                int from850 = cp850.Find(kCp437ToUnicode[code]);
                ASSERT_GE(from850, 0) << "no console font has the character";
                EXPECT_EQ(drawn, cp850.Glyph(height, from850));
            }
        }
    }
}

}  // namespace
}  // namespace a2
