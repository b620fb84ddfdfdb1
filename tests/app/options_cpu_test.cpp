/*
 * Runs --cpu with six words through the shared word-choice check: three lower-case names each
 * select a chip in Options::cpuChip, while "65C02" in capitals, "6510" and an empty value expect
 * std::nullopt, no choice.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/parse_words.h"

namespace a2 {
namespace {

TEST(OptionsCpu, DebugOr65c02Or6502InPlaceOfTheConfiguration) {
    test::ExpectWordChoices<CpuChip>("--cpu", &Options::cpuChip,
                                     {{"debug", CpuChip::Debug},
                                      {"65c02", CpuChip::W65C02},
                                      {"6502", CpuChip::Nmos6502},
                                      {"65C02", std::nullopt},
                                      {"6510", std::nullopt},
                                      {"", std::nullopt}},
                                     "--cpu takes debug, 65c02 or 6502");
}

}  // namespace
}  // namespace a2
