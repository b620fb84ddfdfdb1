// The monitor rendering, pixel by pixel from the rules of an Apple ][ on an
// NTSC colour monitor: 560 half-pixels a line, two frame rows a line, the
// picture centred in 640 x 480 with a black border.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/text_font.h"
#include "tests/video/video_fixture.h"
#include "video/monitor_picture.h"

namespace a2::test {
namespace {

// The colours of the usual NTSC palette for the Apple ][.
constexpr uint32_t kViolet = 0xFF44FD, kGreen = 0x14F53C, kBlue = 0x14CFFD, kOrange = 0xFF6A3C;
// The tint a lit dot has on the green monitor; the colour monitor's values do not apply there.
constexpr uint32_t kGreenScreen = 0x33FF33;

// The Apple's clock cycles in one second, the unit SetTime takes.
constexpr uint64_t kSecond = 1'020'484;

struct MonitorMachine : VideoMachine {
    // Starts as an enhanced EGA machine and is then changed over: the kind of monitor is stored
    // first, then the rendering is selected, then the switches are thrown. The tests hence go
    // through the same SelectAdapter call as a change at run time.
    explicit MonitorMachine(std::initializer_list<uint16_t> switches, MonitorKind monitor = MonitorKind::Colour)
        : VideoMachine(AdapterKind::EgaEnhanced) {
        m.video.monitor = monitor;
        SelectAdapter(m, AdapterChoice::Monitor);
        Switch(switches);
    }
    // Puts the machine at a given cycle without running any code. Deadline and budget have to be
    // set together: with no budget left, the deadline is one past the cycle wanted.
    void SetTime(uint64_t cycles) {
        m.cpu.deadline = cycles + 1;
        m.cpu.budget = 0;
    }
};

// Half-pixel d of Apple line y.
uint32_t Dot(const RgbFrame& frame, int dot, int line) { return frame.At(40 + dot, 48 + 2 * line); }

::testing::AssertionResult DotsAre(const RgbFrame& frame, int line, int first, int end, uint32_t colour) {
    // The range is half-open, and an empty one succeeds. Callers use that when the first lit dot
    // is 0 and nothing lies to its left.
    for (int dot = first; dot < end; ++dot) {
        for (int copy = 0; copy < 2; ++copy) {
            uint32_t got = frame.At(40 + dot, 48 + 2 * line + copy);
            if (got != colour) {
                return ::testing::AssertionFailure() << "line " << line << " dot " << dot << " row " << copy << ": "
                                                     << Hex(got) << ", expected " << Hex(colour);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Each list sets the switches that matter to its mode, so a test does not depend on how the
// machine starts. The text list leaves out mixed and hi-res, which have no effect while text is
// on.
const std::initializer_list<uint16_t> kHires = {0xC050, 0xC057, 0xC052, 0xC054};
const std::initializer_list<uint16_t> kLores = {0xC050, 0xC056, 0xC052, 0xC054};
const std::initializer_list<uint16_t> kText = {0xC051, 0xC054};

TEST(MonitorHires, SevenLitPixelsAreFourteenWhiteHalfPixels) {
    MonitorMachine video(kHires);
    video.Write(0x2000, 0x7F);
    RgbFrame frame = video.Render();
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    // Seven adjacent pixels must merge to white without coloured edges, and nothing may spill into
    // dot 14 or into the next line.
    EXPECT_TRUE(DotsAre(frame, 0, 0, 14, kWhite));
    EXPECT_TRUE(DotsAre(frame, 0, 14, 560, kBlack));
    EXPECT_TRUE(DotsAre(frame, 1, 0, 560, kBlack));
}

TEST(MonitorHires, AlternatePixelsAreSolidColours) {
    struct Case {
        // A byte has seven pixels, an odd number, so an alternating pattern needs two bytes: 0x55
        // lights pixels 0, 2, 4 and 6, and 0x2A goes on with 8, 10 and 12. Setting bit 7 in both
        // changes violet to blue and green to orange.
        uint8_t even, odd;  // the bytes of even and odd columns
        uint32_t colour;
    } cases[] = {
        {0x55, 0x2A, kViolet},
        {0x2A, 0x55, kGreen},
        {0xD5, 0xAA, kBlue},
        {0xAA, 0xD5, kOrange},
    };
    for (const Case& c : cases) {
        MonitorMachine video(kHires);
        for (int column = 0; column < 10; ++column) video.Write(static_cast<uint16_t>(0x2000 + column), column & 1 ? c.odd : c.even);
        // Inside the ten bytes, away from the dots at either end.
        EXPECT_TRUE(DotsAre(video.Render(), 0, 4, 136, c.colour)) << Hex(c.even) << "/" << Hex(c.odd);
    }
}

TEST(MonitorHires, ALonePixelsColourByItsColumnAndBitSeven) {
    struct Case {
        uint16_t address;
        uint8_t value;
        // The first dot is 14 * column + 2 * bit, plus 1 if bit 7 is set: 0x82 at 0x2001 gives 14
        // + 2 + 1 = 17. The remainder by four decides the colour: 0 violet, 1 blue, 2 green, 3
        // orange, so 17 is blue.
        int firstDot;  // bit 7 delays the pixel by half a pixel
        uint32_t colour;
    } cases[] = {
        {0x2000, 0x01, 0, kViolet},  {0x2000, 0x02, 2, kGreen},   {0x2000, 0x81, 1, kBlue},
        {0x2000, 0x82, 3, kOrange},  {0x2001, 0x01, 14, kGreen},  {0x2001, 0x81, 15, kOrange},
        {0x2001, 0x02, 16, kViolet}, {0x2001, 0x82, 17, kBlue},   {0x2027, 0x20, 556, kViolet},
    };
    for (const Case& c : cases) {
        MonitorMachine video(kHires);
        video.Write(c.address, c.value);
        RgbFrame frame = video.Render();
        std::string which = "$" + Hex(c.value) + " at $" + Hex(c.address);
        // A lone pixel is two dots wide, and the checks on either side make sure that its colour
        // does not spread.
        EXPECT_TRUE(DotsAre(frame, 0, c.firstDot, c.firstDot + 2, c.colour)) << which;
        EXPECT_TRUE(DotsAre(frame, 0, 0, c.firstDot, kBlack)) << which;
        EXPECT_TRUE(DotsAre(frame, 0, c.firstDot + 2, 560, kBlack)) << which;
    }
}

TEST(MonitorHires, TheColourChangesAtAByteBoundaryWhereBitSevenChanges) {
    // Violet in columns 0-1 (bit 7 clear), blue in columns 2-3 (bit 7 set), and the other way round.
    MonitorMachine video(kHires);
    const uint8_t violetThenBlue[] = {0x55, 0x2A, 0xD5, 0xAA};
    const uint8_t blueThenViolet[] = {0xD5, 0xAA, 0x55, 0x2A};
    for (int column = 0; column < 4; ++column) {
        video.Write(static_cast<uint16_t>(0x2000 + column), violetThenBlue[column]);
        video.Write(static_cast<uint16_t>(0x2400 + column), blueThenViolet[column]);
    }
    RgbFrame frame = video.Render();
    // The last violet pixel is number 12, dots 24 and 25. Blue starts at 28 + 1 = 29 and ends with
    // pixel 26, dots 53 and 54. The dots in between are left unchecked.
    EXPECT_TRUE(DotsAre(frame, 0, 0, 26, kViolet));
    EXPECT_TRUE(DotsAre(frame, 0, 29, 55, kBlue)) << "from column 2's first lit pixel, half a pixel late";
    EXPECT_TRUE(DotsAre(frame, 1, 1, 28, kBlue));
    EXPECT_TRUE(DotsAre(frame, 1, 28, 54, kViolet)) << "column 2 on time cuts column 1's last half-pixel";
}

TEST(MonitorHires, PageTwo) {
    MonitorMachine video(kHires);
    video.Write(0x4000, 0x7F);
    // Page 2 is stored to while page 1 is showing, so nothing may appear until the switch is
    // thrown.
    EXPECT_TRUE(DotsAre(video.Render(), 0, 0, 14, kBlack));
    video.Switch({0xC055});
    EXPECT_TRUE(DotsAre(video.Render(), 0, 0, 14, kWhite));
}

TEST(MonitorHires, AMonochromeMonitorShowsTheDotsInItsColour) {
    MonitorMachine video(kHires, MonitorKind::Green);
    video.Write(0x2000, 0x01);
    video.Write(0x2001, 0x81);
    RgbFrame frame = video.Render();
    // Two pixels that would be violet and orange in colour have one tint here. The second still
    // begins at dot 15, half a pixel late, so bit 7 keeps its effect on position.
    EXPECT_TRUE(DotsAre(frame, 0, 0, 2, kGreenScreen));
    EXPECT_TRUE(DotsAre(frame, 0, 2, 15, kBlack));
    EXPECT_TRUE(DotsAre(frame, 0, 15, 17, kGreenScreen));
}

TEST(MonitorLores, TheSixteenColoursWithTwoDistinctGreys) {
    // Indexed by lo-res colour. The zeros at 5 and 10 are not expected values: the greys skip this
    // comparison and have checks of their own at the end.
    const uint32_t published[16] = {0x000000, 0xE31E60, 0x604EBD, 0xFF44FD, 0x00A360, 0, 0x14CFFD, 0xD0C3FF,
                                    0x607203, 0xFF6A3C, 0,        0xFFA0D0, 0x14F53C, 0xD0DD8D, 0x72FFD0, 0xFFFFFF};
    MonitorMachine video(kLores);
    for (int colour = 0; colour < 16; ++colour) {
        // Row 0, column c: upper block colour c, lower block 15 - c.
        video.Write(static_cast<uint16_t>(0x0400 + colour), static_cast<uint8_t>(colour | (15 - colour) << 4));
    }
    RgbFrame frame = video.Render();
    for (int colour = 0; colour < 16; ++colour) {
        uint32_t upper = Dot(frame, 14 * colour, 0);
        // The block's first dot is the reference for the rest, which checks that the block is
        // solid before its colour is compared.
        EXPECT_TRUE(DotsAre(frame, 0, 14 * colour, 14 * colour + 14, upper)) << "colour " << colour;
        EXPECT_TRUE(DotsAre(frame, 3, 14 * colour, 14 * colour + 14, upper)) << "colour " << colour;
        // Column c has 15 - c below, the same colour as the upper block of column 15 - c. For c =
        // 3 that is column 12.
        EXPECT_TRUE(DotsAre(frame, 4, 14 * colour, 14 * colour + 14, Dot(frame, 14 * (15 - colour), 0)));
        bool grey = colour == 5 || colour == 10;  // one level on the Apple's signal: below
        if (!grey) {
            EXPECT_EQ(Hex(upper), Hex(published[colour])) << "colour " << colour;
        }
    }
    uint32_t grey1 = Dot(frame, 14 * 5, 0), grey2 = Dot(frame, 14 * 10, 0);
    // Grey means that red and green both equal blue. The shift by 16 isolates red because the
    // values have nothing above 24 bits.
    auto isGrey = [](uint32_t rgb) { return (rgb >> 16) == (rgb & 0xFF) && ((rgb >> 8) & 0xFF) == (rgb & 0xFF); };
    EXPECT_TRUE(isGrey(grey1) && isGrey(grey2)) << Hex(grey1) << " " << Hex(grey2);
    EXPECT_NE(grey1, grey2);
    EXPECT_NE(grey1, kBlack);
    EXPECT_NE(grey2, kWhite);
}

TEST(MonitorLores, AMonochromeMonitorShowsEachColoursDotPattern) {
    MonitorMachine video(kLores, MonitorKind::Amber);
    video.Write(0x0400, 0x05);  // grey 1: dots 0 and 2 of every four
    RgbFrame frame = video.Render();
    for (int dot = 0; dot < 14; ++dot) {
        // On this monitor colour 5 is a pattern of lit even dots and dark odd ones. Comparing with
        // black alone keeps the test free of the exact amber.
        EXPECT_EQ(Dot(frame, dot, 0) == kBlack, (dot & 1) == 1) << "dot " << dot;
    }
}

// The glyph's seven leftmost pixels, two half-pixels each, in rows 8r to 8r + 7.
::testing::AssertionResult CharacterIs(const RgbFrame& frame, int row, int column, char character, uint32_t foreground,
                                       uint32_t background) {
    // Takes the 8-line glyphs. Two dots go to each font pixel, from mask 0x80 at dot 0 to 0x02 at
    // dot 13, so the lowest bit of a glyph row is not looked at. The first wrong dot is reported.
    const uint8_t* glyph = GlyphRows(8, static_cast<uint8_t>(character));
    for (int line = 0; line < 8; ++line) {
        for (int dot = 0; dot < 14; ++dot) {
            uint32_t want = (glyph[line] & (0x80 >> (dot / 2))) ? foreground : background;
            uint32_t got = Dot(frame, 14 * column + dot, 8 * row + line);
            if (got != want) {
                return ::testing::AssertionFailure() << "row " << row << " column " << column << " line " << line
                                                     << " dot " << dot << ": " << Hex(got) << ", expected " << Hex(want);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(MonitorText, NormalAndInverseWhiteOnBlack) {
    MonitorMachine video(kText);
    video.Write(0x0400, 0xC1);
    video.Write(0x0401, 0x01);
    video.Write(0x07D0, 0xDA);  // row 23
    RgbFrame frame = video.Render();
    EXPECT_TRUE(CharacterIs(frame, 0, 0, 'A', kWhite, kBlack));
    EXPECT_TRUE(CharacterIs(frame, 0, 1, 'A', kBlack, kWhite));
    EXPECT_TRUE(CharacterIs(frame, 23, 0, 'Z', kWhite, kBlack));
}

TEST(MonitorText, FlashingIsInvertedInAlternateHalvesOfASecond) {
    MonitorMachine video(kText);
    video.Write(0x0400, 0x41);
    video.Write(0x0401, 0x60);  // the cursor: a space that flashes to a block
    struct Case {
        uint64_t at;
        bool inverted;
    } cases[] = {{kSecond / 4, false}, {3 * kSecond / 4, true}, {5 * kSecond / 4, false}, {7 * kSecond / 4, true}};
    for (const Case& c : cases) {
        // Nothing is stored between the pictures, so the characters must turn by the clock alone.
        video.SetTime(c.at);
        RgbFrame frame = video.Render();
        uint32_t foreground = c.inverted ? kBlack : kWhite, background = c.inverted ? kWhite : kBlack;
        EXPECT_TRUE(CharacterIs(frame, 0, 0, 'A', foreground, background)) << c.at;
        // The space has no lit pixel, so it shows as a solid block when inverted.
        EXPECT_TRUE(CharacterIs(frame, 0, 1, ' ', foreground, background)) << c.at;
    }
}

TEST(MonitorText, AMonochromeMonitorTintsTheText) {
    MonitorMachine video(kText, MonitorKind::Green);
    video.Write(0x0400, 0xC1);
    EXPECT_TRUE(CharacterIs(video.Render(), 0, 0, 'A', kGreenScreen, kBlack));
}

TEST(MonitorMixed, TextRowsBelowEitherGraphics) {
    for (uint16_t graphics : {0xC056, 0xC057}) {
        MonitorMachine video({0xC050, graphics, 0xC053, 0xC054});
        for (int i = 0; i < 0x400; ++i) video.m.Ram()[0x0400 + i] = 0xA0;
        video.Write(0x0650, 0xC1);   // row 20
        video.Write(0x05D0, 0xFF);   // row 19 in lo-res: white blocks
        video.Write(0x3DD0, 0x7F);   // line 159 in hi-res
        video.Write(0x2250, 0x7F);   // line 160 in hi-res, under the text
        RgbFrame frame = video.Render();
        EXPECT_TRUE(CharacterIs(frame, 20, 0, 'A', kWhite, kBlack)) << Hex(graphics);
        EXPECT_TRUE(DotsAre(frame, 159, 0, 14, kWhite)) << Hex(graphics);
        video.Switch({0xC052});
        // With full screen the A must be gone; what takes its place depends on the graphics mode.
        EXPECT_FALSE(CharacterIs(video.Render(), 20, 0, 'A', kWhite, kBlack)) << "full screen: graphics " << Hex(graphics);
    }
}

TEST(MonitorFrame, ThePictureIsCentredWithABlackBorder) {
    MonitorMachine video(kText);
    // Written straight to memory with no switch afterwards, and still expected in the picture:
    // this rendering reads the Apple's memory when it draws and does not wait for stores.
    for (int i = 0; i < 0x400; ++i) video.m.Ram()[0x0400 + i] = 0x20;  // inverse spaces: all white
    RgbFrame frame = video.Render();
    EXPECT_EQ(frame.At(40, 48), kWhite);
    // The last pixel of the picture is 40 + 560 - 1 across and 48 + 384 - 1 down. The black points
    // that follow lie one pixel outside these corners, or at the frame's own.
    EXPECT_EQ(frame.At(599, 431), kWhite);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{39, 48}, {600, 48}, {40, 47}, {599, 432}, {0, 0}, {639, 479}}) {
        EXPECT_EQ(frame.At(x, y), kBlack) << x << ", " << y;
    }
}

TEST(MonitorFrame, TheDebuggerShowsItsOwnScreen) {
    MonitorMachine video(kText);
    video.m.run.debuggerActive = true;
    EnterDebuggerScreen(video.m);
    EXPECT_EQ(video.Render().width, 320) << "the PC adapter's text screen";
    // The screen is left before the flag is cleared, the reverse of the way in. The width tells
    // who is drawing: 320 for the PC adapter, 640 for the monitor.
    LeaveDebuggerScreen(video.m);
    video.m.run.debuggerActive = false;
    EXPECT_EQ(video.Render().width, 640);
}

// Cycling through the renderings leaves each EGA and CGA picture exactly as a
// machine that started with that adapter draws it.
TEST(AdapterCycle, EachRenderingAsIfItHadBeenThereFromTheStart) {
    // Pairs each choice with the machine kind that starts with it. The monitor has no such kind
    // and is checked by its width alone.
    const std::vector<std::pair<AdapterChoice, AdapterKind>> kinds = {
        {AdapterChoice::Ega, AdapterKind::EgaStandard},
        {AdapterChoice::Cga, AdapterKind::Cga},
        {AdapterChoice::EgaEnhanced, AdapterKind::EgaEnhanced},
    };
    for (std::initializer_list<uint16_t> switches : {kText, kLores, kHires}) {
        VideoMachine cycled(AdapterKind::EgaEnhanced);
        cycled.Switch(switches);
        // One byte for text and lo-res, one for hi-res, so each of the three modes has something
        // to show.
        cycled.Write(0x0400, 0xC1);
        cycled.Write(0x2000, 0x81);
        AdapterChoice choice = AdapterChoice::EgaEnhanced;
        // Eight steps are two rounds of the four renderings, so each is also entered after all the
        // others have been used.
        for (int step = 0; step < 8; ++step) {
            choice = NextAdapter(choice);
            SelectAdapter(cycled.m, choice);
            EXPECT_EQ(cycled.m.video.adapterShown.load(), choice);
            for (auto [named, kind] : kinds) {
                if (named != choice) continue;
                // Built with the adapter and given the same switches and stores, in the same order
                // as the cycled machine. Equal pixels then mean that the renderings before it left
                // nothing behind.
                VideoMachine fresh(kind);
                fresh.Switch(switches);
                fresh.Write(0x0400, 0xC1);
                fresh.Write(0x2000, 0x81);
                EXPECT_EQ(cycled.Render().pixels, fresh.Render().pixels) << AdapterName(choice);
            }
            if (choice == AdapterChoice::Monitor) {
                EXPECT_EQ(cycled.Render().width, 640);
            }
        }
    }
}

TEST(AdapterCycle, TheOrderGoesRound) {
    EXPECT_EQ(NextAdapter(AdapterChoice::EgaEnhanced), AdapterChoice::Ega);
    EXPECT_EQ(NextAdapter(AdapterChoice::Ega), AdapterChoice::Cga);
    EXPECT_EQ(NextAdapter(AdapterChoice::Cga), AdapterChoice::Monitor);
    // The last choice leads back to the first, which closes the circle the cycling test goes round
    // twice.
    EXPECT_EQ(NextAdapter(AdapterChoice::Monitor), AdapterChoice::EgaEnhanced);
}

TEST(AdapterCycle, ARequestIsTakenAtTheNextFrameOutsideTheDebugger) {
    VideoMachine video(AdapterKind::EgaEnhanced);
    // Stored as a plain integer, because the same field also holds the value for no request.
    video.m.video.requestedAdapter = static_cast<int>(AdapterChoice::Monitor);
    video.m.run.debuggerActive = true;
    // A frame in the debugger must neither take the request nor drop it: the next frame outside
    // has to find it still waiting.
    PublishFrame(video.m);
    EXPECT_EQ(video.m.video.adapter, AdapterChoice::EgaEnhanced) << "not while the debugger has the screen";
    video.m.run.debuggerActive = false;
    PublishFrame(video.m);
    EXPECT_EQ(video.m.video.adapter, AdapterChoice::Monitor);
    // Cleared once taken, so that later frames do not select the adapter again.
    EXPECT_EQ(video.m.video.requestedAdapter.load(), VideoState::kNoAdapterRequest);
}

}  // namespace
}  // namespace a2::test
