#include <gtest/gtest.h>

#include <optional>

#include "core/clock.h"
#include "tests/support/parse_words.h"

namespace a2 {
namespace {

TEST(OptionsSpeed, RealMaxOrAPerCentOfTheRealSpeed) {
    struct Case {
        const char* word;
        std::optional<unsigned> speed;
    } cases[] = {{"real", kRealSpeed}, {"max", kMaxSpeed}, {"10", 10u}, {"250", 250u}, {"1000", 1000u},
                 {"9", std::nullopt}, {"1001", std::nullopt}, {"fast", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) {
        Options options;
        std::string error;
        bool parsed = test::Parse({"--speed", c.word}, options, error);
        EXPECT_EQ(parsed, c.speed.has_value()) << c.word;
        if (parsed) EXPECT_EQ(options.speed, c.speed) << c.word;
        else EXPECT_EQ(error, "--speed takes real, max or a per cent from 10 to 1000") << c.word;
    }
    Options options;
    std::string error;
    ASSERT_TRUE(test::Parse({}, options, error));
    EXPECT_FALSE(options.speed.has_value()) << "the default depends on the window";
}

}  // namespace
}  // namespace a2
