// The command line of the program as a list of words, parsed as main parses it.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"

namespace a2::test {

inline bool Parse(std::vector<std::string> words, Options& options, std::string& error) {
    words.insert(words.begin(), "apple2");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// An option that takes one of a set of words: each word gives its value in
// the field, or the refusal; without the option the field stays empty.
template <typename T>
void ExpectWordChoices(const char* option, std::optional<T> Options::*field,
                       const std::vector<std::pair<std::string, std::optional<T>>>& cases, const std::string& refusal) {
    for (const auto& [word, value] : cases) {
        Options options;
        std::string error;
        bool parsed = Parse({option, word}, options, error);
        EXPECT_EQ(parsed, value.has_value()) << word;
        if (parsed)
            EXPECT_EQ(options.*field, value) << word;
        else
            EXPECT_EQ(error, refusal) << word;
    }
    Options options;
    std::string error;
    ASSERT_TRUE(Parse({}, options, error));
    EXPECT_FALSE((options.*field).has_value()) << option << " not given";
}

}  // namespace a2::test
