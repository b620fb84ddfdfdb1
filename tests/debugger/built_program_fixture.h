// A temporary directory the real binary runs a test program in, copied from
// the build's tests/programs as a user keeps a program beside Apple.INI.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace a2::test {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A trace line's instruction address: the four digits after the cycle column.
inline std::string AddressOf(const std::string& traceLine) { return traceLine.substr(12, 4); }
// The first trace line of the instruction at address ("080B"), or the end.
inline std::vector<std::string>::const_iterator FirstLineAt(const std::vector<std::string>& lines,
                                                            const std::string& address) {
    for (auto line = lines.begin(); line != lines.end(); ++line)
        if (AddressOf(*line) == address) return line;
    return lines.end();
}

class BuiltProgramFixture : public ::testing::Test {
protected:
    // NAME with each of the suffixes (".bin", ".lbl", ...), into the directory.
    void CopyProgram(const std::string& name, std::initializer_list<const char*> suffixes) {
        for (const char* suffix : suffixes)
            std::filesystem::copy_file(std::filesystem::path(APPLE2_BUILD_DIR) / "tests/programs" / (name + suffix),
                                       dir.path() / (name + suffix));
    }

    TempDirectory dir;
};

}  // namespace a2::test
