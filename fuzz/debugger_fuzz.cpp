// libFuzzer target: any lines typed on the debugger's command line, each read
// first by the expression evaluator and then run as a command, must never
// crash, hang or read past the carriage return that ends the line. The
// machine is started for real (without a display), so the memory commands
// reach the I/O page and the cards as the processor's own accesses do; a
// command that waits for a key
// ends the session, as a quit of the program would.
//
// The input: lines separated by line feeds, each cut to the 78 characters the
// command line takes.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "console/format_output.h"
#include "core/machine.h"
#include "core/startup.h"
#include "debugger/command_line.h"
#include "debugger/expression.h"
#include "tests/console/memory_text_screen.h"

namespace {

constexpr size_t kMostLines = 64;

// The files of a machine with a language card, a floppy controller without
// disks and a cartridge without an image; the ROM is NOPs.
const std::filesystem::path& Directory() {
    static const std::filesystem::path directory = [] {
        auto d = std::filesystem::temp_directory_path() / ("a2-debugger-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::ofstream(d / "Apple.ROM", std::ios::binary) << std::string(0x3000, '\xEA');
        std::ofstream(d / "Floppy.ROM", std::ios::binary) << std::string(256, '\x60');
        std::ofstream(d / "Apple.INI", std::ios::binary) << "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n";
        return d;
    }();
    return directory;
}

void SetLine(a2::Machine& m, std::string_view text) {
    a2::CommandLine& line = m.debugger.line;
    line.text.fill(0);
    std::memcpy(line.text.data(), text.data(), text.size());
    line.text[text.size()] = '\r';
    line.position = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    a2::Machine m;
    m.directory = Directory();
    a2::testing::MemoryTextScreen screen;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        a2::StartUp(m);
        m.console.screen = &screen;
        a2::TextWindow& area = m.debugger.panes.command;
        a2::SelectWindow(m.console, area);
        a2::SetCursor(m.console, static_cast<int16_t>(area.bottom - area.top), 0);
        m.host.quitRequested = true;
        for (size_t lines = 0; lines < kMostLines && !input.empty(); ++lines) {
            size_t end = std::min(input.find('\n'), input.size());
            std::string_view line = input.substr(0, std::min<size_t>(end, a2::CommandLine::kMaximumTyped));
            input.remove_prefix(std::min(end + 1, input.size()));
            SetLine(m, line);
            a2::EvaluateExpression(m);
            if (m.debugger.line.position > line.size() + 1) __builtin_trap();  // read past the carriage return
            SetLine(m, line);
            a2::RunCommand(m);
            if (m.debugger.line.position > line.size() + 1) __builtin_trap();
        }
    } catch (const a2::ProgramExit&) {
    }
    return 0;
}
