// Disk images named on the command line, after or among the options.
#include <gtest/gtest.h>

#include <string>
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
    EXPECT_FALSE(Parse({"a.dsk", "b.dsk", "c.dsk"}, options, error));
    EXPECT_EQ(error, "at most two disk images (drives 1 and 2)");
}

}  // namespace
}  // namespace a2
