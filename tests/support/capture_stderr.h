// Runs a piece of code that may end the program through ShutDown, capturing what
// it writes to standard error (file descriptor 2).
#pragma once
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/startup.h"

namespace a2::test {

struct ExitOutcome {
    bool exited = false;  // ShutDown ended the program
    int code = -1;
    std::string standardError;
};

inline ExitOutcome RunCapturingExit(const std::function<void()>& body) {
    ExitOutcome outcome;
    std::fflush(stderr);
    FILE* sink = std::tmpfile();
    int saved = ::dup(2);
    ::dup2(::fileno(sink), 2);
    try {
        body();
    } catch (const ProgramExit& exit) {
        outcome.exited = true;
        outcome.code = exit.code;
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::rewind(sink);
    for (int c; (c = std::fgetc(sink)) != EOF;) outcome.standardError.push_back(static_cast<char>(c));
    std::fclose(sink);
    return outcome;
}

}  // namespace a2::test
