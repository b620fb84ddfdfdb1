// Held-back hi-res drawing against drawing every store at once: two machines,
// one of each, driven through the same random bursts of hi-res stores, each
// burst followed by something that looks at the adapter or changes what the
// stores draw. After every step both adapters must hold the same screen memory
// and registers and show the same picture.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "io/keyboard.h"
#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

// PC scan code of the key going down; the code of its release is the same with bit 7 set, 0xC6,
// and the event that toggles the dual pages sends both.
constexpr uint8_t kScrollLockKey = 0x46;

// Page offsets the stores go to, so that bytes are stored again and again: row
// starts, neighbours sharing plane bytes, the ends of rows, a screen hole and
// line 160, the first under mixed mode's text.
constexpr uint16_t kOffsets[] = {0x0000, 0x0001, 0x0002, 0x0007, 0x0008, 0x0027, 0x0028, 0x0050,
                                 0x0077, 0x0078, 0x007F, 0x0080, 0x0250, 0x0400, 0x0401, 0x1FF7, 0x1FF8};

// A screen memory offset, often where the stores at kOffsets are drawn: the
// first rows of both EGA screen pages, or of the CGA's even and odd rows.
uint16_t ScreenOffset(std::mt19937& random) {
    constexpr uint16_t kNearStores[] = {0x0000, 0x2000, 0x4000, 0x6000};
    // One draw in four goes anywhere in the first 32K. The other three land within eight bytes of
    // a start in kNearStores, where they are likely to meet bytes the bursts have drawn.
    if (random() % 4 == 0) return static_cast<uint16_t>(random() % 0x8000);
    return static_cast<uint16_t>(kNearStores[random() % std::size(kNearStores)] + random() % 0x08);
}

// Mostly the segment the video code draws at.
uint16_t ScreenSegment(const VideoMachine& v, std::mt19937& random) {
    // One draw in four takes either segment blindly, so it may be one the adapter does not decode
    // at that moment. The events pass the eager machine here and use the result for both, so the
    // two get the same address.
    if (random() % 4 == 0) return (random() & 1) ? 0xA000 : 0xB800;
    return v.m.video.screenSegment;
}

// Two machines alike in adapter and dual pages, told apart only by the constructor's last
// argument: false draws each store at once, true holds the drawing back. Whatever is done to one
// must be done to the other, or a difference no longer says anything about holding back.
struct Pair {
    Pair(AdapterKind kind, bool dual) : eager(kind, dual, false), held(kind, dual, true) {
        eager.adapter->SetPresented(true);
        held.adapter->SetPresented(true);
    }
    // Runs the action twice, on the eager machine first. Random numbers must therefore be drawn
    // before the call and captured: drawn inside the action, they would give the two machines
    // different input.
    void Both(const std::function<void(VideoMachine&)>& action) {
        action(eager);
        action(held);
    }
    VideoMachine eager, held;
};

uint8_t RandomValue(std::mt19937& random) {
    auto value = static_cast<uint8_t>(random());
    // Leaves 0x00 or 0x80, so stores that erase pixels, and stores that differ in bit 7 alone,
    // come up often.
    if (random() % 3 == 0) value &= 0x80;  // no lit pixels, either group
    return value;
}

// Makes 0 to 23 stores, the same on both machines. A burst can be empty, so two events may also
// follow each other directly.
void StoreBurst(Pair& pair, std::mt19937& random) {
    int stores = static_cast<int>(random() % 24);
    for (int i = 0; i < stores; ++i) {
        uint16_t page = (random() & 1) ? 0x4000 : 0x2000;
        // Three stores in four use the short list and so hit the same bytes repeatedly; the fourth
        // goes anywhere in the 8K page, screen holes included.
        uint16_t offset = (random() % 4) ? kOffsets[random() % std::size(kOffsets)] : static_cast<uint16_t>(random() & 0x1FFF);
        uint8_t value = RandomValue(random);
        pair.Both([&](VideoMachine& v) { v.Write(static_cast<uint16_t>(page + offset), value); });
    }
}

// One kind of step between bursts. An empty result means the event itself saw no difference; any
// other text is the failure message and ends the test before Difference is asked.
struct Event {
    const char* name;
    // Applies the event to both machines; returns what they told apart, if anything.
    std::function<std::string(Pair&, std::mt19937&)> apply;
};

// Turns a comparison into an event's result. The text names the thing compared, since the failure
// message continues it with "differ".
std::string Same(bool same, const char* what) { return same ? "" : what; }

// The test picks among these with equal chance and records the name for its failure message. Each
// event draws its random values outside Both.
const Event kEvents[] = {
    {"port write",
     [](Pair& pair, std::mt19937& random) {
         constexpr uint16_t kPorts[] = {kSequencerIndex, kSequencerData, kGraphicsIndex, kGraphicsData,
                                        kCrtcIndex,      kCrtcData,      kCgaModeControl, kCgaColourSelect};
         // Index and data ports are hit independently, so a data write goes to whichever register
         // was selected last, with any of the 256 values.
         uint16_t port = kPorts[random() % std::size(kPorts)];
         auto value = static_cast<uint8_t>(random());
         pair.Both([&](VideoMachine& v) { v.adapter->OutPort(port, value); });
         return std::string();
     }},
    {"register write",
     [](Pair& pair, std::mt19937& random) {
         struct Register {
             uint16_t indexPort;
             uint8_t index;
         };
         // The registers the drawing selects and the address decoding: planar,
         // odd/even or elsewhere than $A000.
         constexpr Register kRegisters[] = {{kSequencerIndex, kSequencerMapMask},
                                            {kGraphicsIndex, kGraphicsReadMapSelect},
                                            {kGraphicsIndex, kGraphicsMiscellaneous},
                                            {kCrtcIndex, kCrtcStartLow}};
         const Register& r = kRegisters[random() % std::size(kRegisters)];
         // Four bits are enough to choose any set of the four planes in the map mask, and they
         // keep the start address low within its first sixteen values.
         auto value = static_cast<uint8_t>(random() & 0x0F);
         pair.Both([&](VideoMachine& v) {
             // The index has to go out first: the data port, one above it, writes the register
             // selected at that moment.
             v.adapter->OutPort(r.indexPort, r.index);
             v.adapter->OutPort(static_cast<uint16_t>(r.indexPort + 1), value);
         });
         return std::string();
     }},
    {"screen read",
     [](Pair& pair, std::mt19937& random) {
         uint16_t segment = ScreenSegment(pair.eager, random);
         uint16_t offset = ScreenOffset(random);
         // The read is the check. Had the held machine answered before drawing its waiting stores,
         // it would return the old byte. Each adapter is read exactly once, so any side effect of
         // reading is the same on both.
         return Same(pair.eager.adapter->ReadScreen(segment, offset) == pair.held.adapter->ReadScreen(segment, offset),
                     "the byte read");
     }},
    {"screen write",
     [](Pair& pair, std::mt19937& random) {
         uint16_t segment = ScreenSegment(pair.eager, random);
         uint16_t offset = ScreenOffset(random);
         auto value = static_cast<uint8_t>(random());
         // Order shows here: a held store drawn after this write instead of before it would
         // overwrite the value, and Difference would find the byte.
         pair.Both([&](VideoMachine& v) { v.adapter->WriteScreen(segment, offset, value); });
         return std::string();
     }},
    {"capture",
     [](Pair& pair, std::mt19937&) {
         auto eager = std::make_unique<ScreenImage>(), held = std::make_unique<ScreenImage>();
         pair.eager.adapter->Capture(*eager);
         pair.held.adapter->Capture(*held);
         return Same(*eager == *held, "the captured picture");
     }},
    {"publish",
     [](Pair& pair, std::mt19937&) {
         pair.Both([](VideoMachine& v) { PublishFrame(v.m); });
         const ScreenImage* eager = pair.eager.adapter->TakeNewestPicture();
         const ScreenImage* held = pair.held.adapter->TakeNewestPicture();
         // A null picture on either side counts as a difference, so publishing nothing cannot pass
         // as agreement.
         return Same(eager && held && *eager == *held, "the published picture");
     }},
    {"soft switch",
     [](Pair& pair, std::mt19937& random) {
         // Mostly towards hi-res graphics and between its pages, so that most
         // stores are drawn.
         constexpr uint16_t kSwitches[] = {0xC050, 0xC050, 0xC050, 0xC057, 0xC057, 0xC057, 0xC054, 0xC054,
                                           0xC055, 0xC055, 0xC051, 0xC056, 0xC052, 0xC053};
         // Reading the address is what throws the switch. Ten of the fourteen entries select
         // graphics, hi-res or a page; text, lo-res, full screen and mixed mode have one entry
         // each.
         uint16_t address = kSwitches[random() % std::size(kSwitches)];
         return Same(ReadMemory(pair.eager.m, address) == ReadMemory(pair.held.m, address), "the switch's value");
     }},
    {"dual pages toggled",
     [](Pair& pair, std::mt19937&) {
         pair.Both([](VideoMachine& v) {
             // Press and release are both sent, so no key is left down in either machine for the
             // next toggle.
             KeyboardInterrupt(v.m, kScrollLockKey);
             KeyboardInterrupt(v.m, kScrollLockKey | 0x80);
         });
         return std::string();
     }},
    {"debugger entry or exit",
     [](Pair& pair, std::mt19937& random) {
         // Drawn even when the debugger is already active, in which case it is ignored: the event
         // then always leaves. From the Apple's screen it enters one time in three and otherwise
         // does nothing.
         bool enter = random() % 3 == 0;  // the Apple has the screen most of the time
         pair.Both([&](VideoMachine& v) {
             if (v.m.run.debuggerActive) {
                 LeaveAsTheDebuggerDoes(v);
             } else if (enter) {
                 v.m.run.debuggerActive = true;
                 EnterDebuggerScreen(v.m);
             }
         });
         return std::string();
     }},
    {"text or lo-res store",
     [](Pair& pair, std::mt19937& random) {
         // Covers 0x0400 to 0x0BFF, both text pages, so some of these stores go to the page that
         // is not shown.
         auto address = static_cast<uint16_t>(0x0400 + random() % 0x800);
         auto value = static_cast<uint8_t>(random());
         pair.Both([&](VideoMachine& v) { v.Write(address, value); });
         return std::string();
     }},
    {"text cell through the debugger's screen",
     [](Pair& pair, std::mt19937& random) {
         size_t cell = (random() & 1) ? random() % (80 * 25) : random() % 0x10;
         auto value = static_cast<uint8_t>(random());
         // Compared before the write, because afterwards both hold the new value and an earlier
         // difference would be gone.
         bool same = pair.eager.adapter->TextCells()[cell] == pair.held.adapter->TextCells()[cell];
         pair.Both([&](VideoMachine& v) { v.adapter->TextCells()[cell] = value; });
         return Same(same, "the text cell");
     }},
    {"fast cell write",
     [](Pair& pair, std::mt19937& random) {
         uint16_t segment = ScreenSegment(pair.eager, random);
         uint16_t offset = ScreenOffset(random);
         auto character = static_cast<uint8_t>(random()), attribute = static_cast<uint8_t>(random());
         pair.Both([&](VideoMachine& v) { v.adapter->WriteCell(segment, offset, character, attribute); });
         return std::string();
     }},
    {"fast bits merge",
     [](Pair& pair, std::mt19937& random) {
         uint16_t segment = ScreenSegment(pair.eager, random);
         uint16_t offset = ScreenOffset(random);
         // Fourteen set bits moved right by 0 to 7: a shift of 3 gives 0x1FFF8000. The bits to
         // merge are random outside the mask as well, so a merge that ignored the mask would spoil
         // the neighbouring pixels.
         uint32_t mask = 0xFFFC0000u >> (random() % 8), bits = static_cast<uint32_t>(random());
         pair.Both([&](VideoMachine& v) { v.adapter->MergeBits(segment, offset, mask, bits); });
         return std::string();
     }},
    {"fast plane pairs merge",
     [](Pair& pair, std::mt19937& random) {
         uint16_t segment = ScreenSegment(pair.eager, random);
         uint16_t offset = ScreenOffset(random);
         // Seven set bits moved right by 0 to 7, from 0xFE00 to 0x01FC, so that most shifts
         // straddle two plane bytes.
         auto mask = static_cast<uint16_t>(0xFE00 >> (random() % 8));
         // Planes 0 and 2, or plane 0 alone. Entry 2 of the bits is random in both cases, also
         // when its plane is not selected.
         uint8_t planes = (random() & 1) ? 0x05 : 0x01;
         auto bits = static_cast<uint32_t>(random());
         DisplayAdapter::PlaneBits planeBits{static_cast<uint16_t>(bits), 0, static_cast<uint16_t>(bits >> 16), 0};
         pair.Both([&](VideoMachine& v) { v.adapter->MergePlanePairs(segment, offset, mask, planes, planeBits); });
         return std::string();
     }},
    {"redraw or display shown again",
     [](Pair& pair, std::mt19937& random) {
         bool redraw = random() & 1;
         pair.Both([&](VideoMachine& v) {
             // The flag is the same in both machines, so both skip or neither does. The random
             // choice was made before, which keeps the sequence of draws independent of this test.
             if (v.m.run.debuggerActive) return;
             redraw ? FullRedraw(v.m) : ShowAppleDisplay(v.m);
         });
         return std::string();
     }},
    {"palette, blink and cursor",
     [](Pair& pair, std::mt19937& random) {
         uint32_t choice = random() % 4;
         // Drawn for every choice, though the cursor case alone uses it.
         auto row = static_cast<int>(random() % 25);
         pair.Both([&](VideoMachine& v) {
             switch (choice) {
             case 0: SetApplePalette(v.m); break;
             case 1: BlinkOff(v.m); break;
             case 2: BlinkOn(v.m); break;
             default: v.adapter->SetCursorPosition(row, 3); break;
             }
         });
         return std::string();
     }},
    {"whole page stored",
     [](Pair& pair, std::mt19937& random) {
         uint16_t page = (random() & 1) ? 0x4000 : 0x2000;
         auto seed = static_cast<uint8_t>(random());
         pair.Both([&](VideoMachine& v) {
             // The factor 7 is odd, so any 256 bytes in a row hold each value once. With seed 0x10
             // the page starts 0x10, 0x17, 0x1E, and byte 40 wraps from 0x128 to 0x28.
             for (int i = 0; i < 0x2000; ++i) v.Write(static_cast<uint16_t>(page + i), static_cast<uint8_t>(seed + i * 7));
         });
         return std::string();
     }},
};

// Where two adapters differ, or empty.
std::string Difference(VideoMachine& eager, VideoMachine& held) {
    // Memory is compared first because it can name the exact byte; registers and picture are
    // compared whole and just named. The picture comes last and catches what neither of the others
    // shows.
    const std::vector<uint8_t>& a = eager.adapter->ScreenMemory();
    const std::vector<uint8_t>& b = held.adapter->ScreenMemory();
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            std::ostringstream text;
            // The stream stays in hex after the address, so the two bytes are printed in hex too.
            // Without int() they would come out as characters.
            text << "screen memory at " << std::hex << i << ": " << int(a[i]) << " drawn at once, " << int(b[i]) << " held";
            return text.str();
        }
    }
    if (!(eager.adapter->CurrentRegisters() == held.adapter->CurrentRegisters())) return "the registers";
    auto pictureA = std::make_unique<ScreenImage>(), pictureB = std::make_unique<ScreenImage>();
    eager.adapter->Capture(*pictureA);
    held.adapter->Capture(*pictureB);
    return Same(*pictureA == *pictureB, "the picture");
}

class HeldHiresDrawing : public ::testing::TestWithParam<AdapterKind> {};

// Runs six seeds of 300 steps on each adapter. A step is a burst, one event and a comparison, so
// each step starts from two machines that agreed and a failure belongs to the last burst or event.
TEST_P(HeldHiresDrawing, LeavesWhatDrawingEachStoreAtOnceLeaves) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        // Seeds 2, 4 and 6 run with dual pages, the odd ones without.
        Pair pair(GetParam(), seed % 2 == 0);
        // Graphics and hi-res from the start, so that the first burst already stores to a page in
        // use.
        pair.Both([](VideoMachine& v) { v.Switch({0xC050, 0xC057}); });
        std::vector<std::string> history;
        for (int step = 0; step < 300; ++step) {
            StoreBurst(pair, random);
            const Event& event = kEvents[random() % std::size(kEvents)];
            history.push_back(event.name);
            std::string told = event.apply(pair, random);
            // What the event saw is kept if there is anything, since it is closer to the cause
            // than a later comparison of everything.
            if (told.empty()) told = Difference(pair.eager, pair.held);
            if (!told.empty()) {
                std::string last;
                // Lists at most the last six events: with ten in the history it starts at index 4.
                // The test on the size keeps the unsigned subtraction from wrapping in the first
                // steps.
                for (size_t i = history.size() > 6 ? history.size() - 6 : 0; i < history.size(); ++i) last += "\n  " + history[i];
                // FAIL returns from the test, so later steps and seeds do not run on machines that
                // have already parted.
                FAIL() << "seed " << seed << ", step " << step << ": " << told << " differ; the last events:" << last;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, HeldHiresDrawing,
                         ::testing::Values(AdapterKind::EgaEnhanced, AdapterKind::EgaStandard, AdapterKind::Cga),
                         [](const ::testing::TestParamInfo<AdapterKind>& info) { return AdapterName(info.param); });

}  // namespace
}  // namespace a2::test
