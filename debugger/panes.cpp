/*
 * Draws the debugger's panes from the register snapshot, memory and the dump settings. Each
 * drawing function opens a PaneDrawing on its pane and prints into it, switching colours between
 * labels and values. The title is drawn only with the full set, while the others can be redrawn
 * without it. The code pane depends on the unassembly address, which the two placing functions set
 * before it is drawn.
 */
#include "debugger/panes.h"

#include "core/irq_line.h"
#include "core/machine.h"
#include "debugger/debugger_output.h"
#include "debugger/register_snapshot.h"
#include "debugger/unassembler.h"

namespace a2 {

namespace {

constexpr int kDataRows = 5;
constexpr int kBytesPerRow = 8;
constexpr int kStackRows = 11;

// Only 20 to 7E appear as themselves: 41 is "A", C1 is a dot, and 7F is a blank.
char DataPaneCharacter(uint8_t byte) {
    if (byte < 0x20 || byte >= 0x80) return '.';
    if (byte == 0x7F) return ' ';
    return static_cast<char>(byte);
}

}  // namespace

void DrawTitle(Machine& m) {
    PaneDrawing pane(m, m.debugger.panes.title, kColourTitle);
    Print(m, "        Razav ][ Iriver Eriroror\\n  ADDRESS ---------------------- ASCII");
}

void DrawDataPane(Machine& m) {
    PaneDrawing pane(m, m.debugger.panes.data, kColourAddress);
    for (int row = 0; row < kDataRows; ++row) {
        if (row > 0) Print(m, "\\n");
        // The cast wraps at the top of memory: with a dump address of FFF8 the second row is 0000.
        uint16_t address = static_cast<uint16_t>(m.debugger.dumpAddress + kBytesPerRow * row);
        UseColour(m, kColourAddress);
        Print(m, "%04X  ", {&address});
        UseColour(m, kColourData);

        uint8_t b[kBytesPerRow];
        // One byte more than a row, all zero, so the text is terminated for %s.
        char text[kBytesPerRow + 1] = {};
        for (int i = 0; i < kBytesPerRow; ++i) {
            b[i] = ReadMemory(m, static_cast<uint16_t>(address + i));
            text[i] = DataPaneCharacter(b[i]);
        }
        if (m.debugger.dumpFormat == DataFormat::Byte) {
            Print(m, "%02tX %02tX %02tX %02tX %02tX %02tX %02tX %02tX  %s",
                  {&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], text});
        } else {
            uint16_t w[kBytesPerRow / 2];
            // Low byte first: the bytes 34 12 are shown as 1234.
            for (int i = 0; i < kBytesPerRow / 2; ++i) w[i] = static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8);
            Print(m, "%04X  %04X  %04X  %04X   %s", {&w[0], &w[1], &w[2], &w[3], text});
        }
    }
}

void DrawPcLine(Machine& m) {
    PaneDrawing pane(m, m.debugger.panes.pcLine, kColourLabel);
    uint16_t pc = SnapshotPc(m.debugger.snapshot);
    uint16_t sp = StackAddress(m.debugger.snapshot);
    Print(m, "  PC=");
    UseColour(m, kColourValue);
    Print(m, "%04X", {&pc});
    UseColour(m, kColourLabel);
    // The interrupt request line, while cards hold it low: the slots that do.
    char middle[] = " -------------------- SP=";
    if (uint8_t sources = IrqSourcesAt(m, m.cpu.Cycles())) {
        // Overwrites dashes in place, so the line keeps its length. Even all eight slots need just
        // 14 characters, indexes 3 to 16, and end before " SP=".
        char* at = middle + 3;  // " -- IRQ 47 ----"
        for (char c : {' ', 'I', 'R', 'Q', ' '}) *at++ = c;
        for (int slot = 0; slot < 8; ++slot)
            if (sources & (1u << slot)) *at++ = static_cast<char>('0' + slot);
        *at = ' ';
    }
    Print(m, middle);
    UseColour(m, kColourValue);
    Print(m, "%04X", {&sp});
    UseColour(m, kColourLabel);
}

void DrawRegisterLine(Machine& m) {
    PaneDrawing pane(m, m.debugger.panes.registerLine, kColourLabel);
    const RegisterSnapshot& r = m.debugger.snapshot;
    struct Register {
        const char* label;
        const uint8_t* value;
    };
    for (Register reg : {Register{"  ACC=", &r.a}, Register{"  X=", &r.x}, Register{"  Y=", &r.y}}) {
        UseColour(m, kColourLabel);
        Print(m, reg.label);
        UseColour(m, kColourValue);
        Print(m, "%02tX", {reg.value});
    }
    UseColour(m, kColourLabel);
    Print(m, " -- Flags ");
    static constexpr char kFlagLetters[] = "NORBMIZC";  // bit 7 down to bit 0
    uint8_t status = ArchitecturalStatus(r);
    for (int bit = 7; bit >= 0; --bit) {
        // Every letter is printed and the colour alone tells its state: a status of 81 shows N and
        // C as set.
        UseColour(m, (status >> bit) & 1 ? kColourFlagSet : kColourFlagClear);
        Print(m, "%c", {&kFlagLetters[7 - bit]});
    }
    UseColour(m, kColourLabel);
}

void DrawStackPane(Machine& m) {
    PaneDrawing pane(m, m.debugger.panes.stack, kColourStack);
    for (int row = 0; row < kStackRows; ++row) {
        if (row > 0) Print(m, "\\n");
        // The stack pointer names the next free byte, so the last value pushed is one above it.
        // With S = F0 the rows run from 01F1 to 01FB.
        uint8_t byte = m.Ram()[0x0100 + m.debugger.snapshot.s + 1 + row];
        Print(m, "%02tX", {&byte});
    }
}

void DrawAllPanes(Machine& m) {
    DrawTitle(m);
    DrawChangingPanes(m);
}

void DrawChangingPanes(Machine& m) {
    DrawDataPane(m);
    DrawPcLine(m);
    DrawCodePane(m);
    DrawRegisterLine(m);
    DrawStackPane(m);
}

// Keeps the page when the program counter is still on it, otherwise starts a page there. With 0300
// shown first and 0320 next, a counter of 0310 keeps 0300, while 0320 begins a new page.
void PlaceCodePage(Machine& m) {
    DebuggerState& d = m.debugger;
    uint16_t pc = SnapshotPc(d.snapshot);
    d.unassembleAddress = d.firstShownAddress <= pc && pc < d.unassembleAddress ? d.firstShownAddress : pc;
}

void RedrawCodePageInPlace(Machine& m) { m.debugger.unassembleAddress = m.debugger.firstShownAddress; }

// For a change of memory rather than registers. The address is set back first, since otherwise the
// code pane would move on to the following page.
void RefreshMemoryPanes(Machine& m) {
    RedrawCodePageInPlace(m);
    DrawDataPane(m);
    DrawCodePane(m);
    DrawStackPane(m);
}

}  // namespace a2
