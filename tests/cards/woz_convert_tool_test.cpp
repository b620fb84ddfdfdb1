// The converter tool on real files: a sector image to WOZ and back gives the
// same bytes, for each format it takes; a file it cannot use is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/cards/floppy_test_data.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

int Convert(const test::TempDirectory& dir, const std::string& in, const std::string& out) {
    const std::string command = std::string(WOZ_CONVERT_BINARY) + " " + (dir.path() / in).string() + " " +
                                (dir.path() / out).string() + " 2>" + (dir.path() / "err.txt").string();
    return std::system(command.c_str());
}

TEST(WozConvertTool, RoundTripsEachFormat) {
    struct Case {
        const char* name;
        size_t size;
    } cases[] = {
        {"disk.dsk", test::kImage16Size}, {"disk.po", test::kImage16Size}, {"disk.d13", test::kImage13Size},
        {"disk.nib", 35 * 6656},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDirectory dir;
        std::vector<uint8_t> image = test::RandomBytes(c.size, 11);
        if (std::string(c.name) == "disk.nib") {  // a nibble image holds disk bytes, top bit set
            for (auto& b : image) b |= 0x80;
        }
        dir.Write(c.name, image);
        ASSERT_EQ(Convert(dir, c.name, "disk.woz"), 0) << dir.Read("err.txt");
        EXPECT_EQ(dir.Read("disk.woz").substr(0, 4), "WOZ2");
        const std::string back = std::string("back") + (std::string(c.name).substr(4));
        ASSERT_EQ(Convert(dir, "disk.woz", back), 0) << dir.Read("err.txt");
        EXPECT_EQ(dir.Read(back), dir.Read(c.name));
    }
}

TEST(WozConvertTool, RefusesAWozItCannotParse) {
    test::TempDirectory dir;
    dir.Write("bad.woz", std::string("WOZ2\xFF\x0A\x0A\x0A", 8) + std::string(100, '\0'));
    EXPECT_NE(Convert(dir, "bad.woz", "out.dsk"), 0);
    EXPECT_EQ(dir.Read("err.txt"), "woz_convert: " + (dir.path() / "bad.woz").string() +
                                       ": header bytes 4-7 are not FF 0A 0D 0A (the file was changed in a text transfer)\n");
}

}  // namespace
}  // namespace a2
