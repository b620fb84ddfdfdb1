#include <gtest/gtest.h>

#include <optional>

#include "tests/support/parse_words.h"

namespace a2 {
namespace {

TEST(OptionsCpu, DebugOr65c02Or6502InPlaceOfTheConfiguration) {
    struct Case {
        const char* word;
        std::optional<CpuChip> chip;
    } cases[] = {{"debug", CpuChip::Debug}, {"65c02", CpuChip::W65C02}, {"6502", CpuChip::Nmos6502},
                 {"65C02", std::nullopt},   {"6510", std::nullopt},     {"", std::nullopt}};
    for (const Case& c : cases) {
        Options options;
        std::string error;
        bool parsed = test::Parse({"--cpu", c.word}, options, error);
        EXPECT_EQ(parsed, c.chip.has_value()) << c.word;
        if (parsed) EXPECT_EQ(options.cpuChip, c.chip) << c.word;
        else EXPECT_EQ(error, "--cpu takes debug, 65c02 or 6502") << c.word;
    }
    Options options;
    std::string error;
    ASSERT_TRUE(test::Parse({}, options, error));
    EXPECT_FALSE(options.cpuChip.has_value()) << "Apple.INI's choice stands";
}

}  // namespace
}  // namespace a2
