/*
 * Parses --slotN empty and checks the slots marked as empty, or the message when the slot number
 * or the word is refused. The result is compared only after a successful parse, the message only
 * after a failed one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/parse_words.h"

namespace a2 {
namespace {

TEST(OptionsSlots, EmptyLeavesOutTheSlotsDefaultCard) {
    struct Case {
        std::vector<std::string> words;
        bool parsed;
        // One bit a slot, bit N for slot N: slots 0 and 7 give 0x01 | 0x80 = 0x81.
        uint8_t emptySlots;
        const char* error;
    } cases[] = {
        {{}, true, 0x00, ""},
        {{"--slot1", "empty"}, true, 0x02, ""},
        {{"--slot0", "empty", "--slot7", "empty"}, true, 0x81, ""},
        {{"--slot1", "serial"}, false, 0, "--slot1 takes empty"},
        {{"--slot1", "EMPTY"}, false, 0, "--slot1 takes empty"},
        {{"--slot8", "empty"}, false, 0, "unknown option --slot8"},
        {{"--slot1"}, false, 0, "option --slot1 needs a value"},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        bool parsed = test::Parse(c.words, options, error);
        EXPECT_EQ(parsed, c.parsed) << error;
        if (parsed) EXPECT_EQ(options.emptySlots, c.emptySlots);
        else EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace a2
