// The hi-res routines of the BASIC ROM's range: the cursor, plotting, lines,
// filling and shapes, checked through the zero page they document and the
// pixels they leave on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "tests/firmware/firmware_fixture.h"
#include "video/video_state.h"

namespace a2::test {
namespace {

// Calls the hi-res entry points as a program would, with arguments in A, X and Y, and compares
// what they leave in zero page and on the page with values worked out in C++. The cursor lives in
// zero page between calls, so order matters: the colour is set first, Position or Plot then places
// the cursor and picks the colour byte for its column, and LineTo, DRAW, XDRAW and HFIND go on
// from there. Parameterised suites carry the tables of points, colours, lines and shapes, while
// the plain tests cover sequences of calls.
constexpr uint16_t kText = 0xF399, kHgr2 = 0xF3D8, kHgr = 0xF3E2, kHclr = 0xF3F2, kBkgnd = 0xF3F6, kHposn = 0xF411,
                   kHplot = 0xF457, kHlin = 0xF53A, kHfind = 0xF5CB, kDraw = 0xF601, kXdraw = 0xF65D,
                   kSethcol = 0xF6EC;
constexpr uint8_t kHcolor1 = 0x1C, kHbasl = 0x26, kHmask = 0x30, kHgrx = 0xE0, kHgry = 0xE2, kHcolor = 0xE4,
                  kHndx = 0xE5, kHpag = 0xE6, kScale = 0xE7, kCollisions = 0xEA;
// Bit 7 is the colour group and bits 0 to 6 are seven pixels, the leftmost in bit 0. These are the
// forms for even byte columns: $2A has bits 1, 3 and 5 and so lights odd x, $55 lights even x, and
// entries 4 to 7 are the same patterns with bit 7 set.
constexpr uint8_t kColourBytes[8] = {0x00, 0x2A, 0x55, 0x7F, 0x80, 0xAA, 0xD5, 0xFF};

using Point = std::pair<int, int>;

// The published layout of a hi-res page.
int RowOffset(int y) { return (y % 8) * 0x400 + (y / 8 % 8) * 0x80 + y / 64 * 40; }

class Hires : public FirmwareTest {
protected:
    // Runs after the base constructor's cold start, so these values are not overwritten by it. The
    // tests mostly call the drawing routines without HGR first, and those take the page from kHpag
    // and the step length of shapes from kScale.
    Hires() {
        Zp(kHpag) = 0x20;
        Zp(kScale) = 1;
    }
    // Returns a reference, so a test can preset a byte as well as read it. One byte spans seven
    // pixels: x 14 to 20 all give column 2.
    uint8_t& Byte(int x, int y, int page = 0x2000) { return m.Ram()[page + RowOffset(y) + x / 7]; }
    bool Lit(int x, int y, int page = 0x2000) { return Byte(x, y, page) >> (x % 7) & 1; }
    bool Group1(int x, int y) { return Byte(x, y) & 0x80; }
    // Both corners are included and only page 1 is read. The set is ordered by x, then y, so two
    // results compare equal no matter in which order the pixels were drawn.
    std::set<Point> LitPixels(int left, int top, int right, int bottom) {
        std::set<Point> lit;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (Lit(x, y)) lit.insert({x, y});
        return lit;
    }
    void Colour(int index) { Call(kSethcol, 0, static_cast<uint8_t>(index)); }
    // HPOSN and HPLOT take the row in A and x in X (low) and Y (high), since x runs to 279 and
    // needs two bytes.
    void Position(int x, int y) { Call(kHposn, static_cast<uint8_t>(y), static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8)); }
    void Plot(int x, int y) { Call(kHplot, static_cast<uint8_t>(y), static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8)); }
    // HLIN has its registers in another order than HPLOT: x low in A, x high in X and the row in
    // Y. Only the far end is passed; the near end is the cursor left by the last call.
    void LineTo(int x, int y) { Call(kHlin, static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y)); }
    int CursorX() { return Word(kHgrx); }
};

struct PositionCase {
    int x, y;
    uint8_t page;
};

class HposnCursor : public Hires, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(HposnCursor, SetsTheRowBaseColumnMaskAndCoordinates) {
    const PositionCase& c = GetParam();
    // The page byte has to be in place before the call, because HPOSN builds the row's base
    // address from it.
    Zp(kHpag) = c.page;
    Position(c.x, c.y);
    ASSERT_TRUE(Returned());
    // For (140, 100) on page $20 the row offset is 4 * $400 + 4 * $80 + 40 = $1228, so the base is
    // $3228. The column is 140 / 7 = 20 and the mask $81.
    EXPECT_EQ(Word(kHbasl), c.page * 0x100 + RowOffset(c.y));
    EXPECT_EQ(Zp(kHndx), c.x / 7);
    EXPECT_EQ(m.cpu.y, c.x / 7) << "Y = the column";
    // Bit 7 is set in the mask along with the pixel's own bit, which lets a plot carry the colour
    // group over with the pixel. For x = 255 the remainder is 3, giving $88.
    EXPECT_EQ(Zp(kHmask), 0x80 | 1 << (c.x % 7));
    EXPECT_EQ(CursorX(), c.x);
    EXPECT_EQ(Zp(kHgry), c.y);
}

// The points sit on the edges: x 6 and 7 on either side of a byte, 255 and 256 where the high byte
// of x comes in, rows 64, 127 and 191 at the ends of the 64-row thirds, and two cases on page 2.
INSTANTIATE_TEST_SUITE_P(Points, HposnCursor,
                         ::testing::Values(PositionCase{0, 0, 0x20}, PositionCase{6, 0, 0x20}, PositionCase{7, 1, 0x20},
                                           PositionCase{140, 100, 0x20}, PositionCase{255, 191, 0x20},
                                           PositionCase{256, 64, 0x20}, PositionCase{279, 191, 0x20},
                                           PositionCase{13, 8, 0x40}, PositionCase{270, 127, 0x40}));

TEST_F(Hires, HposnFindsEveryRow) {
    for (int y = 0; y < 192; ++y) {
        Position(3, y);
        ASSERT_EQ(Word(kHbasl), 0x2000 + RowOffset(y)) << "row " << y;
    }
}

TEST_F(Hires, SethcolGivesTheColourBytes) {
    for (int index = 0; index < 8; ++index) {
        Colour(index);
        EXPECT_EQ(Zp(kHcolor), kColourBytes[index]) << index;
        EXPECT_EQ(Zp(kHcolor1), kColourBytes[index]) << index;
    }
}

TEST_F(Hires, HposnTurnsTwoColourPatternsForOddColumns) {
    // A byte holds an odd number of pixels, so the same bit falls on even x in one column and odd
    // x in the next. To keep green on odd x, $2A must become $55 in odd columns; black and white
    // look the same either way.
    const uint8_t odd[8] = {0x00, 0x55, 0x2A, 0x7F, 0x80, 0xD5, 0xAA, 0xFF};
    for (int index = 0; index < 8; ++index) {
        Colour(index);
        Position(7, 0);
        EXPECT_EQ(Zp(kHcolor1), odd[index]) << index;
        // Column 2 is even again, so the working byte must come back to the form SETHCOL gave, not
        // stay turned from the previous call.
        Position(14, 0);
        EXPECT_EQ(Zp(kHcolor1), kColourBytes[index]) << index;
    }
}

// The colour index, a point, and whether HPLOT lights it and in which group.
struct PlotCase {
    // The group can change where no pixel lights: orange at x = 20 falls on bit 6 of $AA, which is
    // 0, but bit 7 is still stored. At x = 21 the column is odd, the byte is $D5 and its bit 0
    // lights the pixel.
    int colour, x;
    bool lit, group1;
};

class HplotColours : public Hires, public ::testing::WithParamInterface<PlotCase> {};

TEST_P(HplotColours, LightOddOrEvenColumnsWithTheColoursGroup) {
    const PlotCase& c = GetParam();
    Colour(c.colour);
    Plot(c.x, 50);
    EXPECT_EQ(Lit(c.x, 50), c.lit);
    EXPECT_EQ(Group1(c.x, 50), c.group1);
    // Takes away the group bit and the plotted pixel; what is left must be zero, which relies on
    // the page being clear before the plot.
    EXPECT_EQ(Byte(c.x, 50) & 0x7F & ~(1 << c.x % 7), 0) << "no other pixel";
}

INSTANTIATE_TEST_SUITE_P(Colours, HplotColours,
                         ::testing::Values(PlotCase{3, 20, true, false}, PlotCase{3, 21, true, false},  // white
                                           PlotCase{7, 22, true, true},                                  // white 2
                                           PlotCase{1, 21, true, false}, PlotCase{1, 22, false, false},  // green
                                           PlotCase{2, 22, true, false}, PlotCase{2, 21, false, false},  // violet
                                           PlotCase{5, 21, true, true}, PlotCase{5, 20, false, true},    // orange
                                           PlotCase{6, 20, true, true}, PlotCase{6, 23, false, true},    // blue
                                           PlotCase{0, 20, false, false}, PlotCase{4, 20, false, true}));

TEST_F(Hires, HplotKeepsTheOtherPixelsOfItsByte) {
    // The byte covers x 14 to 20 and starts with pixels 14 and 15 lit. Plotting x = 18 in white 2
    // adds bit 4 and the group bit: $03 + $10 + $80 = $93. Black at x = 15 then drops bits 1 and
    // 7, leaving $11.
    Byte(14, 9) = 0x03;
    Colour(7);
    Plot(18, 9);
    EXPECT_EQ(Byte(14, 9), 0x93);
    Colour(0);
    Plot(15, 9);
    EXPECT_EQ(Byte(14, 9), 0x11) << "black clears the pixel and the group bit";
}

// A line from one point to another: every step along the longer side lights
// one pixel, both ends included, and the cursor ends at the far end.
struct LineCase {
    int x0, y0, x1, y1;
};

class HlinLines : public Hires, public ::testing::WithParamInterface<LineCase> {};

TEST_P(HlinLines, LightOnePixelPerStepFromEndToEnd) {
    const LineCase& c = GetParam();
    Colour(7);
    // Lights the near end and places the cursor HLIN starts from.
    Plot(c.x0, c.y0);
    LineTo(c.x1, c.y1);
    ASSERT_TRUE(Returned());
    EXPECT_EQ(CursorX(), c.x1);
    EXPECT_EQ(Zp(kHgry), c.y1);
    EXPECT_EQ(Word(kHbasl), 0x2000 + RowOffset(c.y1));
    EXPECT_EQ(m.cpu.y, c.x1 / 7);
    std::set<Point> lit = LitPixels(0, 0, 279, 191);
    EXPECT_TRUE(lit.count({c.x0, c.y0}) && lit.count({c.x1, c.y1})) << "both ends";
    int dx = std::abs(c.x1 - c.x0), dy = std::abs(c.y1 - c.y0);
    // The longer side sets the number of pixels: (0, 0) to (3, 9) must light 10. An exact count
    // also catches strays anywhere on the page.
    EXPECT_EQ(lit.size(), static_cast<size_t>(std::max(dx, dy) + 1));
    // An exact diagonal counts as led by x. The steps set below collects the leading coordinate of
    // each pixel, so a step with two pixels would make it smaller than lit.
    bool xLeads = dx >= dy;
    std::set<int> steps;
    for (const Point& p : lit) {
        steps.insert(xLeads ? p.first : p.second);
        EXPECT_TRUE(Group1(p.first, p.second));
        // Within half a pixel of the ideal line.
        double along = xLeads ? p.first - c.x0 : p.second - c.y0;
        // The arithmetic is in double because along is. For the one-point line both differences
        // are zero and this has no usable value, which is why the check below is skipped there. On
        // (0, 0) to (3, 9) the ideal x at y = 5 is 1.67, so only x = 2 passes.
        double across = xLeads ? c.y0 + along * (c.y1 - c.y0) / (c.x1 - c.x0) : c.x0 + along * (c.x1 - c.x0) / (c.y1 - c.y0);
        if ((xLeads ? dx : dy) != 0) {
            EXPECT_LE(std::abs((xLeads ? p.second : p.first) - across), 0.5) << p.first << "," << p.second;
        }
    }
    EXPECT_EQ(steps.size(), lit.size()) << "one pixel per step";
}

// Covers both directions along each axis, diagonals, a steep line, shallow ones, lines that cross
// x = 256 and a line that ends where it starts.
INSTANTIATE_TEST_SUITE_P(Lines, HlinLines,
                         ::testing::Values(LineCase{10, 20, 30, 20}, LineCase{30, 20, 10, 20}, LineCase{50, 10, 50, 60},
                                           LineCase{50, 60, 50, 10}, LineCase{0, 0, 20, 20}, LineCase{40, 40, 20, 20},
                                           LineCase{0, 0, 3, 9}, LineCase{100, 150, 3, 140}, LineCase{0, 0, 279, 191},
                                           LineCase{279, 0, 0, 191}, LineCase{250, 100, 279, 95}, LineCase{7, 7, 7, 7}));

TEST_F(Hires, HlinGoesOnFromWhereTheLastLineEnded) {
    Colour(3);
    Plot(10, 10);
    LineTo(20, 10);
    LineTo(20, 20);
    EXPECT_TRUE(Lit(15, 10));
    EXPECT_TRUE(Lit(20, 15));
    // Each leg has 11 pixels and they share the corner at (20, 10), so 11 + 11 - 1 = 21.
    EXPECT_EQ(LitPixels(0, 0, 40, 40).size(), 21u);
}

TEST_F(Hires, BkgndFillsThePageWithTheColourInEveryColumn) {
    // BKGND takes the working byte, not a colour index, so it is set directly in its even-column
    // form. The fill must turn it to $55 at odd offsets and leave the original here afterwards.
    Zp(kHcolor1) = 0x2A;  // green
    Call(kBkgnd);
    for (int offset = 0; offset < 0x2000; ++offset)
        ASSERT_EQ(m.memory.apple[0x2000 + offset], offset % 2 ? 0x55 : 0x2A) << std::hex << offset;
    EXPECT_EQ(Zp(kHcolor1), 0x2A);
    EXPECT_EQ(m.memory.apple[0x4000], 0x00) << "page 2 is left alone";
    // A step of 37 is odd, so the sampled x values alternate between even and odd.
    for (int x = 0; x < 280; x += 37) EXPECT_EQ(Lit(x, 77), x % 2 == 1) << x;
    Call(kHclr);
    // Goes through all 8192 bytes, including the 512 that no screen row shows.
    for (int offset = 0; offset < 0x2000; ++offset) ASSERT_EQ(m.memory.apple[0x2000 + offset], 0) << std::hex << offset;
}

// An entry that shows a hi-res page, the page byte it sets and the switches.
struct ShowCase {
    uint16_t entry;
    uint8_t page, state;
};

class HiresPages : public Hires, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(HiresPages, ShowAndClearTheirPage) {
    const ShowCase& c = GetParam();
    // Fills both pages with a value other than zero, so that a cleared page and an untouched one
    // can be told apart.
    std::fill(m.Ram() + 0x2000, m.Ram() + 0x6000, 0x7F);
    Call(c.entry);
    EXPECT_EQ(Zp(kHpag), c.page);
    // The comparison is exact, so a switch left on by mistake fails too, such as page 2 after HGR
    // or mixed mode after HGR2.
    EXPECT_EQ(m.video.displayState & 0x0F, c.state);
    uint16_t other = c.page == 0x20 ? 0x4000 : 0x2000;
    // The odd step samples 29 offsets spread over the page with varying low bytes instead of
    // testing each one.
    for (int offset = 0; offset < 0x2000; offset += 0x123) {
        ASSERT_EQ(m.memory.apple[c.page * 0x100 + offset], 0) << "cleared";
        ASSERT_EQ(m.memory.apple[other + offset], 0x7F) << "the other page is kept";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, HiresPages,
                         ::testing::Values(ShowCase{kHgr, 0x20, kGraphics | kHires | kMixed},
                                           ShowCase{kHgr2, 0x40, kGraphics | kHires | kPage2}));

TEST_F(Hires, TextShowsTextPageOne) {
    // Turns on graphics and page 2 first, so TEXT has something to undo. The hi-res switch stays
    // on, as the expected state shows.
    Call(kHgr2);
    Call(kText);
    EXPECT_EQ(m.video.displayState & 0x0F, kHires);
    EXPECT_EQ(Zp(0x22), 0) << "a full window";
}

TEST_F(Hires, HfindRecoversTheCoordinatesFromTheCursor) {
    for (int y = 0; y < 192; y += 13) {
        for (int x = 0; x < 280; x += 17) {
            Position(x, y);
            // Overwrites x low, x high and y with values outside the screen, so HFIND can only get
            // the answer from the base address, column and mask.
            Set(kHgrx, {0xEE, 0xEE, 0xEE});
            Call(kHfind);
            ASSERT_EQ(CursorX(), x) << x << "," << y;
            ASSERT_EQ(Zp(kHgry), y) << x << "," << y;
        }
    }
}

// A shape drawn from (20, 20): its bytes, rotation and scale, the pixels it
// lights and where the cursor ends.
struct ShapeCase {
    // The bytes leave out the closing zero, which the test adds. A rotation of 64 would be a full
    // turn, so 16 is a quarter.
    std::vector<uint8_t> bytes;
    uint8_t rotation, scale;
    std::vector<Point> lit;
    Point end;
};

class DrawShapes : public Hires, public ::testing::WithParamInterface<ShapeCase> {};

// A byte packs up to three vectors, lowest bits first: three, three and two bits. $2D is 5 and 5,
// two plotted steps right. Each vector plots before it moves, so the cursor ends one step past the
// last pixel: two steps from (20, 20) light x 20 and 21 and end at 22.
TEST_P(DrawShapes, PlotAndMoveVectorByVector) {
    const ShapeCase& c = GetParam();
    // $6000 lies just past hi-res page 2, so drawing cannot change the shape.
    for (size_t i = 0; i < c.bytes.size(); ++i) m.Ram()[0x6000 + i] = c.bytes[i];
    m.Ram()[0x6000 + c.bytes.size()] = 0x00;
    Zp(kScale) = c.scale;
    Colour(3);
    Position(20, 20);
    Call(kDraw, c.rotation, 0x00, 0x60);
    ASSERT_TRUE(Returned());
    EXPECT_EQ(LitPixels(0, 0, 60, 60), std::set<Point>(c.lit.begin(), c.lit.end()));
    // Works out the coordinates from the base, column and mask DRAW has moved, so the end does not
    // depend on what DRAW leaves in the coordinate bytes.
    Call(kHfind);
    EXPECT_EQ(CursorX(), c.end.first);
    EXPECT_EQ(Zp(kHgry), c.end.second);
}

// Vectors: 4 plot up, 5 plot right, 6 plot down, 7 plot left; 0-3 move only.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DrawShapes,
    ::testing::Values(ShapeCase{{0x2D}, 0, 1, {{20, 20}, {21, 20}}, {22, 20}},     // right, right
                      ShapeCase{{0x2D}, 16, 1, {{20, 20}, {20, 21}}, {20, 22}},    // a quarter turn: down
                      ShapeCase{{0x2D}, 32, 1, {{20, 20}, {19, 20}}, {18, 20}},    // half a turn: left
                      ShapeCase{{0x2D}, 48, 1, {{20, 20}, {20, 19}}, {20, 18}},    // three quarters: up
                      ShapeCase{{0x2D}, 20, 1, {{20, 20}, {20, 21}}, {20, 22}},    // quarter turns only count
                      ShapeCase{{0x2D}, 0, 3, {{20, 20}, {21, 20}, {22, 20}, {23, 20}, {24, 20}, {25, 20}}, {26, 20}},
                      ShapeCase{{0x04}, 0, 1, {{20, 20}}, {20, 19}},                // the zero vectors after it are skipped
                      ShapeCase{{0x45, 0x06}, 0, 1, {{20, 20}, {22, 19}}, {22, 20}},  // B moves up, C right, no plot
                      ShapeCase{{0x3F, 0x24}, 0, 1, {{20, 20}, {19, 20}, {18, 20}, {18, 19}}, {18, 18}}));

TEST_F(Hires, DrawKeepsTheColoursPhaseAcrossColumns) {
    Set(0x6000, {0x2D, 0x2D, 0x2D, 0x2D, 0x00});  // eight steps right
    Colour(1);                                    // green: odd x only
    // The eight pixels run from x = 17 to 24 and pass from column 2 to column 3 at x = 21, where
    // the green byte must turn from $2A to $55 for odd x to stay lit.
    Position(17, 30);
    Call(kDraw, 0, 0x00, 0x60);
    for (int x = 17; x < 25; ++x) EXPECT_EQ(Lit(x, 30), x % 2 == 1) << x;
}

TEST_F(Hires, DrawCountsCollisionsAndXdrawInvertsTwiceToNothing) {
    // Plots (40, 40), (41, 40), (42, 40) and (42, 41), then ends at (42, 42). That is why Position
    // comes before every further call.
    Set(0x6000, {0x2D, 0x36, 0x00});  // right, right, down, down
    Colour(3);
    Position(40, 40);
    Call(kDraw, 0, 0x00, 0x60);
    EXPECT_EQ(Zp(kCollisions), 0);
    std::set<Point> drawn = LitPixels(30, 30, 60, 60);
    EXPECT_EQ(drawn.size(), 4u);
    Position(40, 40);
    Call(kDraw, 0, 0x00, 0x60);
    EXPECT_EQ(Zp(kCollisions), 4) << "every point was lit";
    Position(40, 40);
    Call(kXdraw, 0, 0x00, 0x60);
    // XDRAW counts the pixels it found lit, and the shape was still fully there before this call.
    EXPECT_EQ(Zp(kCollisions), 4);
    EXPECT_TRUE(LitPixels(30, 30, 60, 60).empty()) << "inverted away";
    Position(40, 40);
    Call(kXdraw, 0, 0x00, 0x60);
    EXPECT_EQ(LitPixels(30, 30, 60, 60), drawn);
}

// Zero page the hi-res routines may change; everything else stays.
TEST_F(Hires, TheRoutinesChangeOnlyTheirOwnZeroPage) {
    // The page and scale bytes are not in this list: the routines read them but must leave them
    // unchanged, so the last loop checks them too.
    const std::set<int> own = {0x1A, 0x1B, 0x1C, 0x1D, 0x26, 0x27, 0x30, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
                               0xD5, 0xE0, 0xE1, 0xE2, 0xE4, 0xE5, 0xEA};
    Set(0x6000, {0x2D, 0x36, 0x00});
    for (int address = 0; address < 0x100; ++address)
        if (!own.count(address) && address != kHpag && address != kScale) {
            // Gives each address its own value, so a byte cleared or copied from a neighbour shows
            // up. The page and scale keep their working values, as the calls below need them.
            Zp(static_cast<uint8_t>(address)) = static_cast<uint8_t>(address ^ 0x5A);
        }
    std::array<uint8_t, 0x100> before;
    std::copy(m.Ram(), m.Ram() + 0x100, before.begin());
    Colour(5);
    Plot(100, 100);
    // Starts from the cursor Plot left; the shapes after it start where this line ends.
    LineTo(0, 0);
    Call(kDraw, 16, 0x00, 0x60);
    Call(kXdraw, 0, 0x00, 0x60);
    Call(kHfind);
    Call(kBkgnd);
    Call(kHclr);
    for (int address = 0; address < 0x100; ++address)
        if (!own.count(address)) {
            ASSERT_EQ(m.memory.apple[address], before[address]) << "zero page $" << std::hex << address;
        }
}

}  // namespace
}  // namespace a2::test
