// Labels from ld65 label files: reading them, the name shown for an address,
// and their use in expressions, the code pane and the LN command.
#include "debugger/symbols.h"

#include <gtest/gtest.h>

#include <string>

#include "debugger/unassembler.h"
#include "debugger_fixture.h"

namespace a2 {
namespace {

using testing::DebuggerTest;

TEST(LabelFile, LinesReadOrRefused) {
    struct Case {
        const char* line;
        const char* name;  // nullptr: refused
        uint16_t address;
        const char* error;
    } cases[] = {
        {"al 000803 .main", "main", 0x0803, ""},
        {"al 00D000 .print_line", "print_line", 0xD000, ""},
        {"al 0805 .@loop", "@loop", 0x0805, ""},
        {"  al 000300\t.buffer\r", "buffer", 0x0300, ""},
        {"al 00FFFF noDot", "noDot", 0xFFFF, ""},
        {"al 010000 .far", nullptr, 0, "line 1: address 010000 above FFFF"},
        {"al 00G000 .bad", nullptr, 0, "line 1: bad address 00G000"},
        {"al 0000803 .long", nullptr, 0, "line 1: bad address 0000803"},
        {"al 000800", nullptr, 0, "line 1: not a label line (al ADDRESS .name)"},
        {"al 000800 .", nullptr, 0, "line 1: label without a name"},
        {"al 000800 .a .b", nullptr, 0, "line 1: not a label line (al ADDRESS .name)"},
        {"break 000800", nullptr, 0, "line 1: not a label line (al ADDRESS .name)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SymbolTable symbols;
        std::string error;
        bool read = symbols.AddLabelFile(c.line, error);
        EXPECT_EQ(read, c.name != nullptr);
        EXPECT_EQ(error, c.error);
        if (!c.name) {
            EXPECT_TRUE(symbols.Empty());
            continue;
        }
        SymbolTable::NameLookup found = symbols.Find(c.name);
        EXPECT_EQ(found.result, SymbolTable::Lookup::Found);
        EXPECT_EQ(found.address, c.address);
    }
}

TEST(LabelFile, AFileWithABadLineAddsNothingAndNamesTheLine) {
    SymbolTable symbols;
    std::string error;
    EXPECT_FALSE(symbols.AddLabelFile("al 000800 .start\n\nal 0900\n", error));
    EXPECT_EQ(error, "line 3: not a label line (al ADDRESS .name)");
    EXPECT_EQ(symbols.Find("start").result, SymbolTable::Lookup::Unknown);
}

// As ld65 -g writes them: linker symbols, an exported name given twice, a
// scope's name after its inner labels, the same inner name in two scopes.
constexpr const char* kLinkedProgram =
    "al 000000 .__BSS_SIZE__\n"
    "al 000006 .__FILETYPE__\n"
    "al 000803 .__MAIN_START__\n"
    "al 000803 ._main\n"
    "al 000810 .loop\n"
    "al 000810 .sub2\n"
    "al 00080C .loop\n"
    "al 00080C .sub\n"
    "al 000805 .@loop\n"
    "al 000803 .main\n"
    "al 000803 ._main\n";

TEST(LabelFile, NamesShownForAddresses) {
    SymbolTable symbols;
    std::string error;
    ASSERT_TRUE(symbols.AddLabelFile(kLinkedProgram, error)) << error;
    auto shown = [&](uint16_t address) {
        const std::string* name = symbols.NameAt(address);
        return name ? *name : std::string("-");
    };
    EXPECT_EQ(shown(0x0000), "-");  // linker symbols name no address
    EXPECT_EQ(shown(0x0006), "-");
    EXPECT_EQ(shown(0x0803), "_main");  // the last given of two
    EXPECT_EQ(shown(0x0810), "sub2");   // the one that names only this address
    EXPECT_EQ(shown(0x080C), "sub");
    EXPECT_EQ(shown(0x0805), "@loop");
    EXPECT_EQ(shown(0x0806), "-");

    EXPECT_EQ(symbols.Find("MAIN").address, 0x0803);  // any case
    EXPECT_EQ(symbols.Find("_Main").result, SymbolTable::Lookup::Found);
    EXPECT_EQ(symbols.Find("loop").result, SymbolTable::Lookup::Ambiguous);
    EXPECT_EQ(symbols.Find("__MAIN_START__").address, 0x0803);
    EXPECT_EQ(symbols.Find("nothing").result, SymbolTable::Lookup::Unknown);

    std::optional<SymbolTable::Nearest> near = symbols.NearestAtOrBelow(0x080B);
    ASSERT_TRUE(near);
    EXPECT_EQ(*near->name, "@loop");
    EXPECT_EQ(near->address, 0x0805);
    EXPECT_FALSE(symbols.NearestAtOrBelow(0x0802));
}

class Labels : public DebuggerTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m.debugger.symbols.AddLabelFile("al 000803 .main\n"
                                                   "al 000810 .print_line\n"
                                                   "al 000300 .buffer\n"
                                                   "al 0000FE .ptr\n"
                                                   "al 00BEEF .beef\n"
                                                   "al 000900 .x\n"
                                                   "al 000901 .loop\n"
                                                   "al 000902 .loop\n"
                                                   "al 000820 .a_name_longer_than_any_row_is\n"
                                                   "al 000830 .a_label_longer_than_the_pane_is_wide\n",
                                                   error))
            << error;
    }
    std::optional<uint16_t> Value(const std::string& text) {
        ExpressionResult e = Evaluate(text);
        if (!e.IsValue()) return std::nullopt;
        return e.value;
    }
};

TEST_F(Labels, StandForTheirAddressesInExpressions) {
    EXPECT_EQ(Value("main"), 0x0803);
    EXPECT_EQ(Value("MAIN+3"), 0x0806);
    EXPECT_EQ(Value("print_line"), 0x0810);  // letters that end a number's word (t, l, h) do not end a name
    EXPECT_EQ(Value("(buffer+1)*2"), 0x0602);
    EXPECT_EQ(Value("beef"), 0xBEEF);
    EXPECT_EQ(Value("0beef"), 0xBEEF);
    EXPECT_EQ(Value("x"), 0x0000);  // the register X wins over a label of its name
    EXPECT_FALSE(Value("mian"));    // an unknown name is an error
    EXPECT_FALSE(Value("loop"));    // so is one that names two addresses
    EXPECT_EQ(Value("10"), 0x0010);

    Command("? main buffer");  // two operands in a row: two values
    EXPECT_EQ(LastLines(2), "0000100000000011z   4003o   2051t 0803h|0000001100000000z   1400o    768t 0300h");
    Command("BP main E");
    EXPECT_EQ(m.debugger.breakpoints[0].address, 0x0803);
    EXPECT_EQ(m.debugger.breakpoints[0].flags & kBreakpointKindMask, kExecuteBreakpoint);
    Command("D buffer");
    EXPECT_EQ(m.debugger.dumpAddress, 0x0300);
}

TEST_F(Labels, ShowInTheCodePaneWithALabelRowAboveTheirAddress) {
    // 0800 LDA ptr / 0802 NOP / 0803 JSR print_line / 0806 JMP ($0300) / 0809 BNE main
    // 080B LDA #$FE / 080D LDA ptr,X / ... 0820 JSR a_name_longer...
    Poke(0x0800, {0xA5, 0xFE, 0xEA, 0x20, 0x10, 0x08, 0x6C, 0x00, 0x03, 0xD0, 0xF8, 0xA9, 0xFE, 0xB5, 0xFE});
    m.debugger.unassembleAddress = 0x0800;
    DrawCodePane(m);
    const TextWindow& pane = m.debugger.panes.code;
    EXPECT_EQ(PaneText(pane),
              "0800  A5 FE     LDA  ptr|"
              "0802  EA        NOP|"
              "main:|"
              "0803  20 10 08  JSR  print_line|"
              "0806  6C 00 03  JMP  (buffer)|"
              "0809  D0 F8     BNE  main|"
              "080B  A9 FE     LDA  #$FE|"
              "080D  B5 FE     LDA  ptr,X|"
              "080F  00        BRK|"
              "print_line:|"
              "0810  00        BRK");
    EXPECT_EQ(m.debugger.unassembleAddress, 0x0810);

    // A page that ends on a label row goes on with that label and its instruction.
    Poke(0x0810, {0xEA});
    m.debugger.unassembleAddress = 0x07FF;
    DrawCodePane(m);
    EXPECT_EQ(screen.Row(pane.bottom, 0, 32), "print_line:                      ");
    EXPECT_EQ(m.debugger.unassembleAddress, 0x0810);
    DrawCodePane(m);
    EXPECT_EQ(screen.Row(pane.top, 0, 10), "print_line:");
    EXPECT_EQ(screen.Row(pane.top + 1, 0, 25), "0810  EA        NOP       ");

    // Names too long for the pane are cut short and the pane keeps its shape.
    Poke(0x081D, {0x20, 0x20, 0x08});
    m.debugger.unassembleAddress = 0x081D;
    DrawCodePane(m);
    EXPECT_EQ(screen.Row(pane.top, 0, 32), "081D  20 20 08  JSR  a_name_lon~ ");
    EXPECT_EQ(screen.Row(pane.top + 1, 0, 32), "a_name_longer_than_any_row_is:   ");
    m.debugger.unassembleAddress = 0x0830;
    DrawCodePane(m);
    EXPECT_EQ(screen.Row(pane.top, 0, 32), "a_label_longer_than_the_pane_i~: ");
    for (int row = pane.top; row <= pane.bottom; ++row) EXPECT_EQ(screen.CharAt(row, 33), ' ');
}

TEST_F(Labels, LnNamesTheNearestLabelAtOrBelow) {
    Command("LN 803");
    EXPECT_EQ(LastLines(1), "0803h  main");
    Command("LN main+5");
    EXPECT_EQ(LastLines(1), "0808h  main+5h");
    Command("LN 80");
    EXPECT_EQ(LastLines(1), "0080h  no label at or below");
    Command("LN");
    EXPECT_EQ(LastLines(1), "LName address");
}

}  // namespace
}  // namespace a2
