/*
 * Thin helpers that pass text and scheme colours to the console, plus a scope object that borrows
 * the current window for drawing one pane.
 */
#include "debugger/debugger_output.h"

#include "core/machine.h"

namespace a2 {

void Print(Machine& m, std::string_view format, FormatArguments arguments) {
    FormatOutput(m.console, format, arguments);
}

uint16_t Colour(const Machine& m, ColourSlot slot) { return m.debugger.colours[slot]; }

void UseColour(Machine& m, ColourSlot slot) { SetForeground(m.console, Colour(m, slot)); }

// The current window is remembered before SelectWindow replaces it.
PaneDrawing::PaneDrawing(Machine& m, TextWindow& pane, ColourSlot foreground)
    : m_(m), remembered_(CurrentWindowRecord(m.console)) {
    SelectWindow(m.console, pane);
    SetColours(m.console, Colour(m, foreground), Colour(m, kColourBackground));
    ClearWindow(m.console);
    SetCursor(m.console, 0, 0);
}

// With no window selected beforehand there is nothing to restore.
PaneDrawing::~PaneDrawing() {
    if (remembered_) SelectWindow(m_.console, *remembered_);
}

}  // namespace a2
