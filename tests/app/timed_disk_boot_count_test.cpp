// The demo disk on a drive that turns in time, through the program as a user
// runs it: the boot count the demo writes with its own sector writer is saved
// on the disk and read back at the next start, from the WOZ image the
// converter makes and from the .dsk at TIMING = EXACT (or --timing exact).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/firmware/booted_machine.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

constexpr size_t kBootCounter = 15 * 256 + 8;  // where the demo disk counts its starts

std::string Convert(const TempDirectory& dir, const std::string& in, const std::string& out) {
    const std::string command = "cd '" + dir.path().string() + "' && '" WOZ_CONVERT_BINARY "' " + in + " " + out +
                                " 2>convert.txt";
    return std::system(command.c_str()) == 0 ? "" : dir.Read("convert.txt");
}

std::string Boot(const TempDirectory& dir, const std::string& words, const std::string& shown) {
    dir.Write("steps.script", "wait-screen \"" + shown + "\" 10000\nquit\n");
    RunResult run = RunApple2(dir, "--slot1 empty --script steps.script --timeout 30 " + words);
    if (run.status != 0 || !run.err.empty()) return "status " + std::to_string(run.status) + ": " + run.err;
    return "";
}

TEST(TimedDiskBootCount, TheDemoSavesItsCountAndReadsItBackAfterARestart) {
    struct Case {
        const char* name;
        const char* ini;    // Apple.INI, or none
        const char* words;  // the command line's
        bool woz;
    } cases[] = {
        {"WOZ", nullptr, "demo.woz", true},
        {"TIMING = EXACT", "[SLOT 6]\nTYPE = FLOPPY\nTIMING = EXACT\n", "", false},
        {"--timing exact", nullptr, "--timing exact", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        CopyDemoFiles(dir);
        if (c.ini) dir.Write("Apple.INI", c.ini);
        if (c.woz) {
            ASSERT_EQ(Convert(dir, "Floppy6A.dsk", "demo.woz"), "");
        }
        EXPECT_EQ(Boot(dir, c.words, "STARTED 1 TIME."), "");
        EXPECT_EQ(Boot(dir, c.words, "STARTED 2 TIMES."), "") << "the count read back from the disk";

        if (c.woz) {
            ASSERT_EQ(Convert(dir, "demo.woz", "back.dsk"), "");
        }
        const std::string image = dir.Read(c.woz ? "back.dsk" : "Floppy6A.dsk");
        ASSERT_GT(image.size(), kBootCounter);
        EXPECT_EQ(image.substr(15 * 256, 10), std::string("BOOTS:\r\n\x02\x00", 10));
        // Every other sector as the build made it.
        const std::vector<uint8_t> built = ReadBuiltFile("Floppy6A.dsk");
        std::string made(built.begin(), built.end());
        ASSERT_EQ(image.size(), made.size());
        made.replace(15 * 256, 10, image.substr(15 * 256, 10));
        EXPECT_TRUE(image == made) << "a sector besides the counter changed";
    }
}

}  // namespace
}  // namespace a2::test
