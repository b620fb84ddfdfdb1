// Disk images named on the command line, after or among the options.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "tests/support/parse_words.h"

namespace a2 {
namespace {

using test::Parse;

TEST(OptionsImages, WordsThatAreNoOptionsNameTheImages) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> images;
        // Shows whether --headless acted as an option: after "--" it counts as an image name, so
        // the last row expects two images and false here.
        bool headless;
    } cases[] = {
        {{}, {}, false},
        {{"game.dsk"}, {"game.dsk"}, false},
        {{"--headless", "/disks/a.po", "b.nib"}, {"/disks/a.po", "b.nib"}, true},
        {{"a.dsk", "--headless", "b.dsk"}, {"a.dsk", "b.dsk"}, true},
        {{"--", "-odd.dsk", "--headless"}, {"-odd.dsk", "--headless"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "none" : c.words[0]);
        // Fresh for each row, so images gathered from one command line cannot appear in the next
        // row's list.
        Options options;
        std::string error;
        ASSERT_TRUE(Parse(c.words, options, error)) << error;
        EXPECT_EQ(options.images, c.images);
        EXPECT_EQ(options.headless, c.headless);
    }
}

TEST(OptionsImages, AtMostTwo) {
    Options options;
    std::string error;
    // Two drives set the limit, so the third name is the first one too many.
    EXPECT_FALSE(Parse({"a.dsk", "b.dsk", "c.dsk"}, options, error));
    EXPECT_EQ(error, "at most two disk images (drives 1 and 2)");
}

// Hard disk images name their card's slot by the option: 7 unless a digit
// follows; two a slot at most.
TEST(OptionsImages, HardDiskImagesTakeTheirSlot) {
    struct Case {
        std::vector<std::string> words;
        // Slot and file in the order given, not grouped by slot: the second row expects 7, 5, 7.
        std::vector<std::pair<int, std::string>> images;
        // Empty when the words should parse; the same field therefore decides the expected result
        // and the expected message.
        std::string error;
    } cases[] = {
        {{"--hard-disk", "big.hdv"}, {{7, "big.hdv"}}, ""},
        {{"--hard-disk=a.po", "--hard-disk5", "b.2mg", "--hard-disk", "c.hdv"}, {{7, "a.po"}, {5, "b.2mg"}, {7, "c.hdv"}}, ""},
        {{"--hard-disk", "a", "--hard-disk7", "b", "--hard-disk", "c"}, {}, "at most two hard disk images in slot 7"},
        {{"--hard-disk8", "a"}, {}, "unknown option --hard-disk8"},
        {{"--hard-disk0", "a"}, {}, "unknown option --hard-disk0"},
        {{"--hard-disk="}, {}, "--hard-disk takes an image file"},
        {{"--hard-disk"}, {}, "option --hard-disk needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        Options options;
        std::string error;
        EXPECT_EQ(Parse(c.words, options, error), c.error.empty());
        EXPECT_EQ(error, c.error);
        // What hardDisks holds after a refusal is not checked, so the refused rows leave their
        // images empty.
        if (!c.error.empty()) continue;
        std::vector<std::pair<int, std::string>> images;
        // Flattened to pairs so that one comparison covers slot, file and order together.
        for (const auto& image : options.hardDisks) images.emplace_back(image.slot, image.file);
        EXPECT_EQ(images, c.images);
    }
}

}  // namespace
}  // namespace a2
