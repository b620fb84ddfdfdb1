// libFuzzer target: any text as an automation script is either a list of
// steps, each from a line of the text, or one error "line N: ..." naming a line
// that exists; never a crash, a hang or a read past the text. A script that
// parses parses again to the same steps.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "automation/script.h"

namespace {

bool SameSteps(const std::vector<a2::ScriptStep>& a, const std::vector<a2::ScriptStep>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const a2::ScriptStep& x, const a2::ScriptStep& y) {
        return x.kind == y.kind && x.line == y.line && x.source == y.source && x.text == y.text &&
               x.milliseconds == y.milliseconds;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    std::vector<a2::ScriptStep> steps;
    std::string error;
    if (!a2::ParseScript(text, steps, error)) {
        if (error.rfind("line ", 0) != 0) __builtin_trap();
        int line = std::atoi(error.c_str() + 5);
        if (line < 1 || line > lines) __builtin_trap();
        return 0;
    }
    int previous = 0;
    for (const a2::ScriptStep& step : steps) {
        if (step.line <= previous || step.line > lines) __builtin_trap();
        previous = step.line;
    }
    std::vector<a2::ScriptStep> again;
    if (!a2::ParseScript(text, again, error) || !SameSteps(steps, again)) __builtin_trap();
    return 0;
}
