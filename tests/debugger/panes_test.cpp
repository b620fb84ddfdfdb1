/*
 * Sets the machine's registers, memory and debugger state by hand, calls one drawing or placing
 * function, and compares the text, attributes or addresses that result. PaneText gives a pane's
 * rows joined by a bar, so the expected strings also fix each row's width. The machine does not
 * run in between: what a pane shows comes from the snapshot and from memory as the test left them.
 */
#include "debugger/panes.h"

#include "core/io_page.h"
#include "core/irq_line.h"
#include "debugger/unassembler.h"
#include "debugger_fixture.h"

namespace a2 {
namespace {

using testing::DebuggerTest;

TEST_F(DebuggerTest, PcLineAndRegisterLine) {
    RegisterSnapshot& r = m.debugger.snapshot;
    // In order: fetch position, opcode, A, X, Y, status, S. The fetch position is one past the
    // opcode, so $1235 shows as PC=1234.
    r = {0x1235, 0xEA, 0x80, 0x0F, 0xF0, 0, 0xFF};
    DrawPcLine(m);
    DrawRegisterLine(m);
    EXPECT_EQ(PaneText(m.debugger.panes.pcLine), "  PC=1234 -------------------- SP=01FF");
    EXPECT_EQ(PaneText(m.debugger.panes.registerLine), "  ACC=80  X=0F  Y=F0 -- Flags NORBMIZC");
}

TEST_F(DebuggerTest, PcLineNamesTheSlotsThatHoldTheInterruptLine) {
    m.debugger.snapshot = {0x1235, 0xEA, 0x80, 0x0F, 0xF0, 0, 0xFF};
    uint64_t now = m.cpu.Cycles();
    SetIrqSource(m, 4, now);
    SetIrqSource(m, 2, now + 100);  // not yet low
    DrawPcLine(m);
    EXPECT_EQ(PaneText(m.debugger.panes.pcLine), "  PC=1234 -- IRQ 4 ----------- SP=01FF");
    // Cycle 0 has passed, so slot 7 counts at once. Its digit takes the place of a dash and the
    // line keeps its width.
    SetIrqSource(m, 7, 0);
    DrawPcLine(m);
    EXPECT_EQ(PaneText(m.debugger.panes.pcLine), "  PC=1234 -- IRQ 47 ---------- SP=01FF");
    ReleaseIrqSource(m, 4);
    ReleaseIrqSource(m, 7);
    DrawPcLine(m);
    EXPECT_EQ(PaneText(m.debugger.panes.pcLine), "  PC=1234 -------------------- SP=01FF");
}

TEST_F(DebuggerTest, FlagLettersShowSetAndClearInTheirColours) {
    m.debugger.colours[kColourFlagSet] = 15;
    m.debugger.colours[kColourFlagClear] = 7;
    m.debugger.colours[kColourBackground] = 8;
    m.debugger.snapshot.status = kFlagN | kFlagZ | kFlagC;  // internal layout
    DrawRegisterLine(m);
    int row = m.debugger.panes.registerLine.top;
    int first = 30;  // N
    ASSERT_EQ(screen.Row(row, first, first + 7), "NORBMIZC");
    const bool set[8] = {true, false, true, false, false, false, true, true};  // R always shows as set
    // The background is the high half of the attribute: 8 with 15 gives $8F, 8 with 7 gives $87.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(screen.AttributeAt(row, first + i), set[i] ? 0x8F : 0x87) << i;
}

// The top row is the byte above S: $F7 starts at $01F8, and $FF starts at $0200 instead of
// wrapping to $0100.
TEST_F(DebuggerTest, StackPaneRunsOnPastThePage) {
    for (int i = 0; i < 12; ++i) m.Ram()[0x01F8 + i] = static_cast<uint8_t>(0xA0 + i);
    m.debugger.snapshot.s = 0xF7;
    DrawStackPane(m);
    EXPECT_EQ(PaneText(m.debugger.panes.stack), "A0|A1|A2|A3|A4|A5|A6|A7|A8|A9|AA");
    m.debugger.snapshot.s = 0xFF;  // $0200-$020A
    m.Ram()[0x0200] = 0x42;
    m.Ram()[0x020A] = 0x24;
    DrawStackPane(m);
    EXPECT_EQ(PaneText(m.debugger.panes.stack), "42|A9|AA|AB|00|00|00|00|00|00|24");
}

TEST_F(DebuggerTest, TitleAndDataPaneCharacters) {
    DrawTitle(m);
    EXPECT_EQ(PaneText(m.debugger.panes.title), "        Razav ][ Iriver Eriroror|  ADDRESS ---------------------- ASCII");
    // In the character column $1F and the values from $80 on become dots, and $7F a blank.
    Poke(0xFFF8, {0x41, 0xC1, 0x7F, 0x1F, 0x20, 0x80, 0xFF, 0x7E});
    Poke(0x0000, {0x30});
    m.debugger.dumpAddress = 0xFFF8;  // the second row wraps to $0000
    DrawDataPane(m);
    std::string pane = PaneText(m.debugger.panes.data);
    EXPECT_EQ(pane.substr(0, 39), "FFF8  41 C1 7F 1F 20 80 FF 7E  A. . ..~");
    EXPECT_EQ(pane.substr(40, 39), "0000  30 00 00 00 00 00 00 00  0.......");
}

TEST_F(DebuggerTest, DataPaneReadsThroughTheIoRoutines) {
    // Reads of page $C0 now have side effects, which drawing the pane sets off.
    m.memory.pageRead[0xC0] = IoPageRead;
    m.keyboard.appleKeyLatch = 0xC1;
    m.debugger.dumpAddress = 0xC000;
    DrawDataPane(m);
    EXPECT_EQ(PaneText(m.debugger.panes.data).substr(0, 14), "C000  C1 C1 C1");
    EXPECT_EQ(m.keyboard.appleKeyLatch.load(), 0x41);  // a read of $C010 cleared the strobe
}

// The PC is the fetch position less one. At $1005 the page is drawn again from $1000; at $100A,
// the last row, it moves on to start there; at $0FFF, before the page, it starts at the PC.
TEST_F(DebuggerTest, CodePageStaysWhileThePcIsOnItAboveItsLastRow) {
    DebuggerState& d = m.debugger;
    d.firstShownAddress = 0x1000;
    d.unassembleAddress = 0x100A;  // the last row as drawn
    d.snapshot.fetchPosition = 0x1006;
    PlaceCodePage(m);
    EXPECT_EQ(d.unassembleAddress, 0x1000);

    d.unassembleAddress = 0x100A;
    d.snapshot.fetchPosition = 0x100B;  // on the last row
    PlaceCodePage(m);
    EXPECT_EQ(d.unassembleAddress, 0x100A);

    d.unassembleAddress = 0x100A;
    d.snapshot.fetchPosition = 0x1000;  // below the first row
    PlaceCodePage(m);
    EXPECT_EQ(d.unassembleAddress, 0x0FFF);
}

TEST_F(DebuggerTest, PanesDrawOnlyInsideThemselvesAndGiveTheWindowBack) {
    // The fill makes a write outside the panes visible in rows 20 to 24.
    screen.Fill('#', 0);
    TextWindow* before = CurrentWindowRecord(m.console);
    DrawTitle(m);
    DrawDataPane(m);
    DrawPcLine(m);
    DrawCodePane(m);
    DrawStackPane(m);
    DrawRegisterLine(m);
    EXPECT_EQ(CurrentWindowRecord(m.console), before);
    for (int row = 20; row <= 24; ++row) EXPECT_EQ(screen.Row(row), std::string(40, '#')) << row;
}

}  // namespace
}  // namespace a2
