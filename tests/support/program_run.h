// The emulator program run as a user runs it: in a directory of its own files,
// headless, with options, its standard output and error caught in files.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_directory.h"

namespace a2::test {

struct RunResult {
    int status = -1;
    std::string out, err;
};

// Runs build/apple2 --headless --no-audio --com1 none ARGUMENTS in dir.
inline RunResult RunApple2(const TempDirectory& dir, const std::string& arguments) {
    std::string command = "cd '" + dir.path().string() + "' && '" APPLE2_BINARY "' --headless --no-audio --com1 none " +
                          arguments + " >out.txt 2>err.txt </dev/null";
    int status = std::system(command.c_str());
    RunResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = dir.Read("out.txt");
    result.err = dir.Read("err.txt");
    return result;
}

}  // namespace a2::test
