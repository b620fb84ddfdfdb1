// The command line of the program as a list of words, parsed as main parses it.
#pragma once
#include <string>
#include <vector>

#include "app/options.h"

namespace a2::test {

inline bool Parse(std::vector<std::string> words, Options& options, std::string& error) {
    words.insert(words.begin(), "apple2");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

}  // namespace a2::test
