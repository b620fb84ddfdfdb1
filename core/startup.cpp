#include "core/startup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "cards/drive_attach.h"
#include "cards/floppy_controller.h"
#include "cards/hard_disk.h"
#include "config/configuration.h"
#include "core/clock.h"
#include "core/cpu/cpu.h"
#include "core/host_files.h"
#include "core/interrupt_source.h"
#include "core/machine.h"
#include "core/shutdown_screenshot.h"
#include "core/fatal_error_place.h"
#include "core/file_places.h"
#include "io/keyboard.h"
#include "video/display.h"

namespace a2 {

namespace {

constexpr size_t kSystemRomSize = 0x3000;

void LoadSystemRom(Machine& m) {
    HostFile rom = HostFile::OpenForReading(FileDirectory(m, "Apple.ROM"), "Apple.ROM");
    if (!rom.IsOpen()) FatalError(m, kMissingSystemRom);
    long n = rom.ReadFully(m.Ram() + 0xD000, kSystemRomSize);
    if (n < 0) FatalError(m, kBadSystemRomFile);
    if (static_cast<size_t>(n) < kSystemRomSize) FatalError(m, kBadSystemRomImage);
}

void HookInterrupts(Machine& m) {
    if (InterruptSource* source = m.platform.interrupts) {
        source->Hook(m);
        source->SetFastTimer();
    }
    // Set even without an interrupt source, because ShutDown also stops the clock under this flag.
    m.run.vectorsHooked = true;
}

}  // namespace

void StartUp(Machine& m) {
    m.memory.apple = MapAppleMemory();
    if (!m.memory.apple) FatalError(m, kNotEnoughMemory, std::string("the emulated memory cannot be mapped: ") + std::strerror(errno));
    std::memset(m.Ram() + 0xC000, 0, 0x1000);
    LoadSystemRom(m);
    ReadConfiguration(m);
    if (m.hostStart.cpuChip) m.run.cpuChip = *m.hostStart.cpuChip;
    if (m.hostStart.exactDiskTiming) SetFloppyTiming(m, *m.hostStart.exactDiskTiming);
    OpenDiskImages(m);
    OpenHardDiskImages(m);
    std::memset(m.Ram(), 0, 0xC000);
    HookInterrupts(m);
    InitDisplay(m);
    SetKeyboardLeds(m);
    for (const auto& load : m.hostStart.loads) {
        size_t room = 0xC000 - std::min<size_t>(load.address, 0xC000);
        std::memcpy(m.Ram() + load.address, load.bytes.data(), std::min(room, load.bytes.size()));
    }
    CpuReset(m);
    if (m.hostStart.runAddress) m.cpu.pc = *m.hostStart.runAddress;
}

void RunProgram(Machine& m) {
    // Memory or a thread that the host cannot give at start-up is error 0, as the
    // emulated address space itself is.
    try {
        // A ProgramExit thrown by a fatal error in here matches neither handler and passes
        // straight through.
        StartUp(m);
    } catch (const std::bad_alloc&) {
        FatalError(m, kNotEnoughMemory);
    } catch (const std::system_error& error) {
        FatalError(m, kNotEnoughMemory, error.what());
    }
    FetchNextInstruction(m);
    StartClock(m);
    if (m.hostStart.started) m.hostStart.started();
    RunInstructions(m);
    // The instruction stream returns only when the host asked the program to end
    // (its window closed, a signal, the automation): end as the exit event does.
    ShutDown(m);
}

void FatalError(Machine& m, int number) {
    // Short of memory the place is not looked for: building its paths and text
    // would need memory too, and fail by throwing.
    bool place = m.hostStart.tellErrorPlace && number != kNotEnoughMemory;
    FatalError(m, number, place ? FatalErrorPlace(m, number) : std::string());
}

std::string FatalErrorText(int number, std::string_view detail) {
    std::string text(MessageText(number));
    if (!detail.empty()) text.append(MessageLine(detail));
    return text;
}

void FatalError(Machine& m, int number, std::string_view detail) {
    if (detail.empty()) {
        // The stored text as it is: short of memory not even a copy can be had.
        std::string_view text = MessageText(number);
        WriteStandardError(text.data(), text.size());
    } else {
        std::string text = FatalErrorText(number, detail);
        WriteStandardError(text.data(), text.size());
    }
    m.host.exitStatus = kExitFatalError;
    ShutDown(m);
}

void ShutDown(Machine& m) {
    const bool diskDataLost = FlushAllDrives(m) + FlushAllHardDisks(m) > 0;
    if (m.run.vectorsHooked) {
        if (InterruptSource* source = m.platform.interrupts) {
            source->SetNormalTimer();
            source->Unhook();
        }
        StopClock(m);
        m.run.vectorsHooked = false;
    }
    if (m.run.videoInitialised) {
        WriteShutdownScreenshot(m);
        RestoreDisplay(m);
    }
    RestoreKeyboardLeds(m);
    throw ProgramExit{diskDataLost ? kExitLostDiskData : m.host.exitStatus.load()};
}

}  // namespace a2
