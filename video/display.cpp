#include "video/display.h"

#include "console/text_window.h"
#include "core/machine.h"
#include "video/held_hires.h"
#include "video/hires_cga.h"
#include "video/hires_ega.h"
#include "video/lores_display.h"
#include "video/monitor_picture.h"
#include "video/page_writes.h"
#include "video/soft_switches.h"
#include "video/text_display.h"
#include "video/video_internal.h"

namespace a2 {

namespace {

constexpr uint8_t kNoEgaReported = 0xFF;

// The twelve routines of a family: the writes of text pages 1 and 2 and hi-res
// pages 1 and 2, then the eight switches.
struct VideoRoutineSet {
    PageWriteRoutine pages[4];
    const SwitchRoutines* switches;
};

const VideoRoutineSet kNoAdapterRoutineSet = {{PlainWrite, PlainWrite, PlainWrite, PlainWrite}, &kNoAdapterSwitches};
// The monitor draws from memory and the switches at frame time: stores and
// switches only change them.
const VideoRoutineSet& kMonitorRoutineSet = kNoAdapterRoutineSet;
// [hold]: the hi-res stores drawn at once, or held back.
const VideoRoutineSet kCgaRoutineSets[2] = {
    {{TextPage1Write, TextPage2Write, CgaHiresPage1Write<false>, CgaHiresPage2Write<false>}, &kCgaSwitches},
    {{TextPage1Write, TextPage2Write, CgaHiresPage1Write<true>, CgaHiresPage2Write<true>}, &kCgaSwitches},
};
const VideoRoutineSet kEgaRoutineSets[2] = {
    {{TextPage1Write, TextPage2Write, EgaHiresPage1Write<false>, EgaHiresPage2Write<false>}, &kEgaSwitches},
    {{TextPage1Write, TextPage2Write, EgaHiresPage1Write<true>, EgaHiresPage2Write<true>}, &kEgaSwitches},
};

void InstallVideoRoutines(Machine& m, const VideoRoutineSet& set) {
    struct PageRange {
        int first, last;
    };
    constexpr PageRange kPages[4] = {{0x04, 0x07}, {0x08, 0x0B}, {0x20, 0x3F}, {0x40, 0x5F}};
    for (int entry = 0; entry < 4; ++entry) {
        for (int page = kPages[entry].first; page <= kPages[entry].last; ++page) m.memory.pageWrite[page] = set.pages[entry];
    }
    for (int i = 0; i < 8; ++i) {
        m.io.read[0x50 + i] = set.switches->read[i];
        m.io.write[0x50 + i] = set.switches->write[i];
    }
}

// Step 1 of InitDisplay: ask the BIOS for EGA information, the colour/monochrome
// byte preset to $FF; a BIOS without an EGA leaves it so.
void DetectAdapter(Machine& m) {
    uint8_t colourMono = kNoEgaReported, memory = 0, switchSetting = 0;
    Adapter(m).GetEgaInformation(colourMono, memory, switchSetting);
    m.run.egaPresent = colourMono != kNoEgaReported;
    m.run.enhancedDisplay = m.run.egaPresent && (switchSetting == 9 || switchSetting == 3);
}

bool MonitorShown(const Machine& m) { return m.video.adapter == AdapterChoice::Monitor; }

// The adapter's pictures give way to the monitor's while the Apple has the screen.
bool MonitorPicture(void* context, ScreenImage& image) {
    Machine& m = *static_cast<Machine*>(context);
    if (!MonitorShown(m) || m.run.debuggerActive) return false;
    CaptureMonitorPicture(m, image);
    return true;
}

// Steps 1-3 of InitDisplay, for the card fitted now and the rendering chosen.
void SetUpDisplay(Machine& m) {
    DetectAdapter(m);
    m.video.screenSegment = m.run.egaPresent ? kEgaScreenSegment : kCgaScreenSegment;
    if (!MonitorShown(m)) {
        m.video.adapter = !m.run.egaPresent        ? AdapterChoice::Cga
                          : m.run.enhancedDisplay ? AdapterChoice::EgaEnhanced
                                                  : AdapterChoice::Ega;
    }
    m.video.adapterShown = m.video.adapter;
    if (MonitorShown(m)) {
        InstallVideoRoutines(m, kMonitorRoutineSet);
        return;
    }
    bool hold = m.video.holdHiresDrawing;
    InstallVideoRoutines(m, (m.run.egaPresent ? kEgaRoutineSets : kCgaRoutineSets)[hold]);
    if (hold) StartHoldingHiresDrawing(m);
    InitParityPlane(m);
    ShowAppleDisplay(m);
}

// The Apple display shows no cursor, whichever window the debugger left current.
void HideCursor(Machine& m) { Adapter(m).SetCursorShape(kHiddenCursor); }

}  // namespace

void InitDisplay(Machine& m) {
    if (!m.platform.display) {
        InstallVideoRoutines(m, kNoAdapterRoutineSet);
    } else {
        m.console.screen = m.platform.display;  // the debugger's text windows draw on it
        Adapter(m).SetPictureSource(MonitorPicture, &m);
        SetUpDisplay(m);
    }
    m.run.videoInitialised = true;
}

void SelectAdapter(Machine& m, AdapterChoice choice) {
    if (!m.platform.display || m.run.debuggerActive || choice == m.video.adapter) return;
    DisplayAdapter& adapter = Adapter(m);
    adapter.Settle();  // what was held is drawn by the routines that held it
    m.video.adapter = choice;
    adapter.ChangeCard(choice);
    SetUpDisplay(m);
}

AdapterChoice NextAdapter(AdapterChoice choice) {
    return static_cast<AdapterChoice>((static_cast<int>(choice) + 1) % kAdapterChoices);
}

void RestoreDisplay(Machine& m) {
    if (m.run.videoInitialised && m.platform.display) m.platform.display->SetMode(0x03);
}

void ShowAppleDisplay(Machine& m) {
    if (!m.platform.display || MonitorShown(m)) return;
    DisplayAdapter& adapter = Adapter(m);
    uint8_t state = m.video.displayState;
    bool ega = m.run.egaPresent;
    if (state & (kText | kLores)) {
        // Text and lo-res both use the 40 x 25 text mode.
        adapter.SetMode(ega ? 0x80 : 0x00);
        if (ega) MoveTextBufferToA000(m);
        HideCursor(m);
        if (state & kText) {
            BlinkOn(m);
            DrawTextPage(m, VisibleTextPage(m));
        } else {
            BlinkOff(m);
            FullRedraw(m);
        }
    } else if (!ega) {
        adapter.SetMode(0x04);
        FullRedraw(m);
    } else {
        adapter.SetMode(0x8D);
        if (DualPageHires(m) && m.video.dualPagesCurrent) {
            SetDisplayStart(m, (state & kPage2) ? kEgaScreenPage2 : kEgaScreenPage1);
        } else {
            FullRedraw(m);
        }
    }
    SetApplePalette(m);
}

void FullRedraw(Machine& m) {
    if (!m.platform.display || MonitorShown(m)) return;
    uint8_t state = m.video.displayState;
    if (state & kText) {
        DrawTextPage(m, VisibleTextPage(m));
    } else if (state & kLores) {
        DrawLoresPage(m, VisibleTextPage(m));
    } else if (!m.run.egaPresent) {
        DrawCgaHiresPage(m, VisibleHiresPage(m));
    } else if (DualPageHires(m)) {
        DrawEgaHiresPage(m, kHiresPage1, kEgaScreenPage1);
        DrawEgaHiresPage(m, kHiresPage2, kEgaScreenPage2);
        SetDisplayStart(m, (state & kPage2) ? kEgaScreenPage2 : kEgaScreenPage1);
        m.video.dualPagesCurrent = true;
    } else {
        DrawEgaHiresPage(m, VisibleHiresPage(m), kEgaScreenPage1);
        SetDisplayStart(m, kEgaScreenPage1);
        m.video.dualPagesCurrent = false;
    }
}

void EnterDebuggerScreen(Machine& m) {
    if (!m.platform.display) return;
    // Mode 00h clears the screen (over the hi-res screen pages too) and puts the
    // text buffer back at $B800.
    Adapter(m).SetMode(0x00);
    m.video.dualPagesCurrent = false;
    SelectWindow(m.console, m.console.fullScreen);
    HideCursor(m.console);
    BlinkOff(m);
}

void LeaveDebuggerScreen(Machine& m) {
    if (!m.platform.display) return;
    SelectWindow(m.console, m.console.fullScreen);
    BlinkOn(m);
    HideCursor(m.console);
    InitParityPlane(m);
    ShowAppleDisplay(m);
}

}  // namespace a2
