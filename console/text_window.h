// Rectangular text windows on the 40 x 25 colour text screen: one window is
// current at a time; each keeps its own write position, colours and cursor.
#pragma once
#include <cstdint>

namespace a2 {

class TextScreen;

inline constexpr uint16_t kHiddenCursorShape = 0x2000;
inline constexpr uint16_t kNormalCursorShape = 0x0607;

// Rows and columns are screen positions; the cursors count from the window's
// top left corner.
struct TextWindow {
    uint16_t top = 0;
    uint16_t left = 0;
    uint16_t bottom = 24;
    uint16_t right = 39;
    uint16_t foreground = 7;
    uint16_t background = 0;
    uint16_t cursorRow = 0;
    uint16_t cursorColumn = 0;
    uint16_t hardwareRow = 0;
    uint16_t hardwareColumn = 0;
    uint16_t cursorShape = kHiddenCursorShape;
    uint16_t savedShape = kNormalCursorShape;
};

// A window over the given screen rectangle, light grey on black, cursor hidden.
constexpr TextWindow MakeTextWindow(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right) {
    TextWindow w;
    w.top = top;
    w.left = left;
    w.bottom = bottom;
    w.right = right;
    return w;
}

// The screen the windows draw on and the current window (CurrentWindow).
struct TextConsole {
    TextScreen* screen = nullptr;
    TextWindow* current = nullptr;
    TextWindow fullScreen = MakeTextWindow(0, 0, 24, 39);
};

// Every operation below works on the current window and does nothing while
// there is none or no screen.
bool SelectWindow(TextConsole& console, TextWindow& window);  // false: refused, nothing changed
TextWindow* CurrentWindowRecord(const TextConsole& console);
void WindowPutChar(TextConsole& console, uint8_t c);
void ClearWindow(TextConsole& console);
void SetCursor(TextConsole& console, int16_t row, int16_t column);
void SetCursorColumn(TextConsole& console, int16_t column);

struct CursorPosition {
    uint16_t row = 0;
    uint16_t column = 0;
};
CursorPosition GetCursor(const TextConsole& console);

void SetColours(TextConsole& console, uint16_t foreground, uint16_t background);
void SetForeground(TextConsole& console, uint16_t colour);
void SetBackground(TextConsole& console, uint16_t colour);
struct WindowColours {
    uint16_t foreground = 0;
    uint16_t background = 0;
};
WindowColours GetColours(const TextConsole& console);
uint16_t GetForeground(const TextConsole& console);

void PlaceHardwareCursor(TextConsole& console, int16_t row, int16_t column);
void HideCursor(TextConsole& console);
void ShowCursor(TextConsole& console);

}  // namespace a2
