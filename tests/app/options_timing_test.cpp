// --timing: how sector and nibble images turn, in place of Apple.INI's TIMING,
// parsed and through the program itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/firmware/booted_machine.h"
#include "tests/support/parse_words.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

TEST(OptionsTiming, ExactOrImmediateInPlaceOfTheConfiguration) {
    test::ExpectWordChoices<bool>("--timing", &Options::exactDiskTiming,
                                  {{"exact", true},
                                   {"immediate", false},
                                   {"EXACT", std::nullopt},
                                   {"e", std::nullopt},
                                   {"", std::nullopt}},
                                  "--timing takes exact or immediate");
}

// A program that counts how many of 200 reads of the data register give a
// whole disk byte (tests/app/nibble_reads.s): all of them in the immediate
// mode, far fewer on a disk that turns in time. The option gives what
// Apple.INI's TIMING gives, and wins over it.
TEST(OptionsTiming, TheOptionTurnsTheDisksOfTheRun) {
    struct Case {
        const char* name;
        const char* timing;  // Apple.INI's, or none
        const char* words;
    } cases[] = {
        {"default", nullptr, ""},
        {"TIMING = EXACT", "EXACT", ""},
        {"--timing exact", nullptr, "--timing exact"},
        {"--timing exact over IMMEDIATE", "IMMEDIATE", "--timing exact"},
        {"--timing immediate over EXACT", "EXACT", "--timing immediate"},
    };
    std::string counts[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        test::TempDirectory dir;
        test::CopyDemoFiles(dir);
        std::filesystem::copy_file(std::filesystem::path(APPLE2_BUILD_DIR) / "tests/nibble_reads.bin",
                                   dir.path() / "reads.bin");
        if (c.timing) dir.Write("Apple.INI", std::string("[SLOT 6]\nTYPE = FLOPPY\nTIMING = ") + c.timing + "\n");
        dir.Write("steps.script", "wait 50\npeek E0\nquit\n");
        test::RunResult run = test::RunApple2(
            dir, std::string("--slot1 empty --load reads.bin@0800 --run 0800 --script steps.script --timeout 30 ") +
                     c.words);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        ASSERT_EQ(run.out.substr(0, 6), "00E0: ") << run.out;
        counts[i] = run.out.substr(6, 2);
    }
    EXPECT_EQ(counts[0], "C8") << "every read a nibble";
    EXPECT_LT(std::stoi(counts[1], nullptr, 16), 0xC8 / 2) << "most reads between two bytes";
    EXPECT_EQ(counts[2], counts[1]);
    EXPECT_EQ(counts[3], counts[1]);
    EXPECT_EQ(counts[4], counts[0]);
}

TEST(OptionsTiming, AWordItDoesNotKnowIsRefused) {
    test::TempDirectory dir;
    test::RunResult run = test::RunApple2(dir, "--timing slow");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "apple2: --timing takes exact or immediate\nTry 'apple2 --help'.\n");
}

}  // namespace
}  // namespace a2
