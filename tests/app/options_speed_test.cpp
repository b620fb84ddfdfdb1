/*
 * Checks what --speed stores in Options::speed: the two words map to the constants kRealSpeed and
 * kMaxSpeed, and a number is kept as its per cent. The range is tested at both ends, 10 and 1000
 * being accepted, 9 and 1001 refused.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/clock.h"
#include "tests/support/parse_words.h"

namespace a2 {
namespace {

// Without the option the default depends on the window.
TEST(OptionsSpeed, RealMaxOrAPerCentOfTheRealSpeed) {
    test::ExpectWordChoices<unsigned>("--speed", &Options::speed,
                                      {{"real", kRealSpeed},
                                       {"max", kMaxSpeed},
                                       {"10", 10u},
                                       {"250", 250u},
                                       {"1000", 1000u},
                                       {"9", std::nullopt},
                                       {"1001", std::nullopt},
                                       {"fast", std::nullopt},
                                       {"", std::nullopt}},
                                      "--speed takes real, max or a per cent from 10 to 1000");
}

}  // namespace
}  // namespace a2
