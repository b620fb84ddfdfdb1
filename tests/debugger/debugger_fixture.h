// A machine with memory and an in-memory text screen, for driving the
// debugger's pieces directly on the test's own thread.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/format_output.h"
#include "core/machine.h"
#include "debugger/command_line.h"
#include "debugger/expression.h"
#include "../console/memory_text_screen.h"

namespace a2::testing {

class DebuggerTest : public ::testing::Test {
protected:
    DebuggerTest() {
        m.memory.apple = MapAppleMemory();
        // 64 KB of plain memory: no display, I/O or slot routines here.
        for (auto& read : m.memory.pageRead) read = PlainRead;
        for (auto& write : m.memory.pageWrite) write = PlainWrite;
        screen.Fill(' ', 0);
        m.console.screen = &screen;
        // The command area as the command loop sets it up.
        TextWindow& area = m.debugger.panes.command;
        SelectWindow(m.console, area);
        SetColours(m.console, m.debugger.colours[kColourCommand], m.debugger.colours[kColourBackground]);
        SetCursor(m.console, static_cast<int16_t>(area.bottom - area.top), 0);
    }

    // Puts text on the command line as if typed, ended by the carriage return.
    void SetLine(const std::string& text) {
        CommandLine& line = m.debugger.line;
        ASSERT_LE(text.size(), size_t{CommandLine::kMaximumTyped});
        line.text.fill(0);
        std::memcpy(line.text.data(), text.data(), text.size());
        line.text[text.size()] = '\r';
        line.position = 0;
    }

    ExpressionResult Evaluate(const std::string& text) {
        SetLine(text);
        return EvaluateExpression(m);
    }

    // Runs one command line in the command area as the command loop would,
    // with the prompt and the echo of the typed line.
    CommandResult Command(const std::string& text) {
        SelectWindow(m.console, m.debugger.panes.command);
        FormatOutput(m.console, "\\n:");
        for (char c : text) WindowPutChar(m.console, static_cast<uint8_t>(c));
        WindowPutChar(m.console, '\r');
        SetLine(text);
        return RunCommand(m);
    }

    void Poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) m.Ram()[address++] = b;
    }

    // The rows of a pane, trailing blanks dropped, joined with "|".
    std::string PaneText(const TextWindow& w) const {
        std::string text;
        for (int row = w.top; row <= w.bottom; ++row) {
            std::string line = screen.Row(row, w.left, w.right);
            line.erase(line.find_last_not_of(' ') + 1);
            if (row > w.top) text += "|";
            text += line;
        }
        return text;
    }
    std::string CommandArea() const { return PaneText(m.debugger.panes.command); }
    // The command area's rows from the last n, trimmed, joined with "|".
    std::string LastLines(int n) const {
        const TextWindow& w = m.debugger.panes.command;
        TextWindow last = w;
        last.top = static_cast<uint16_t>(w.bottom - n + 1);
        return PaneText(last);
    }

    Machine m;
    MemoryTextScreen screen;
};

}  // namespace a2::testing
