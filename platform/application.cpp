/*
 * Assembles one emulated machine with its host devices, runs it and takes it down again.
 * RunApplication owns every part as a local and gives the machine plain pointers to them, so they
 * have to last until the emulation thread is joined. Inputs and devices are set up first, and
 * failures that end the run return 2 before that thread exists. The emulation then has its own
 * thread, while the calling thread serves the window or sleeps; the atomic flag `ended` tells the
 * rest that the program is over.
 */
#include "platform/application.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/host_interrupts.h"
#include "core/machine.h"
#include "core/startup.h"
#include "debugger/execution_trace.h"
#include "pc/display_adapter.h"
#include "platform/automation/automation.h"
#include "platform/exit_write_back.h"
#include "platform/headless/screen_access.h"
#include "platform/options.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/host_input.h"
#include "platform/sdl/window.h"
#include "platform/serial/serial_port_set.h"
#include "platform/signals.h"
#include "platform/tick_source.h"
#include "platform/trace_file.h"

namespace a2 {

namespace {

// A window needs a display to open on; without one the program runs headless.
std::unique_ptr<Window> OpenWindow(const Options& options, Machine& m, DisplayAdapter& display) {
    // Only the variables' presence counts: one set to an empty string still names a display.
    bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    if (options.headless || !displayNamed) return nullptr;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(m, display, options.scale, error);
    if (!window) std::fprintf(stderr, "apple2: no window (%s), running headless\n", error.c_str());
    return window;
}

// Stops at the first file that does not open; loads read before it stay in the machine, which the
// caller then abandons.
bool ReadLoads(const Options& options, Machine& m) {
    for (const LoadRequest& load : options.loads) {
        std::ifstream in(load.file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "apple2: cannot read %s\n", load.file.c_str());
            return false;
        }
        // The iterator pair takes the stream from its start to its end, so an empty file gives a
        // load of no bytes.
        m.hostStart.loads.push_back({load.address, {std::istreambuf_iterator<char>(in), {}}});
    }
    m.hostStart.runAddress = options.runAddress;
    return true;
}

bool ReadLabelFiles(const Options& options, Machine& m) {
    for (const std::string& file : options.labelFiles) {
        std::ifstream in(file, std::ios::binary);
        // This text stands when the file does not open; otherwise AddLabelFile is handed the
        // string for its own reason.
        std::string error = "cannot read it";
        if (in) {
            std::string text(std::istreambuf_iterator<char>(in), {});
            if (m.debugger.symbols.AddLabelFile(text, error)) continue;
        }
        std::fprintf(stderr, "apple2: labels %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Null means either that no trace was asked for or that opening failed; the caller tells them
// apart by the file name. The machine keeps only a raw pointer, so the returned owner must outlive
// the tracing.
std::unique_ptr<TraceFile> OpenTrace(const Options& options, Machine& m) {
    if (options.traceFile.empty()) return nullptr;
    std::string error;
    std::unique_ptr<TraceFile> trace = TraceFile::Open(options.traceFile, error);
    if (!trace) {
        std::fprintf(stderr, "apple2: trace %s: %s\n", options.traceFile.c_str(), error.c_str());
        return nullptr;
    }
    ExecutionTrace& t = m.debugger.trace;
    t.output = trace.get();
    t.ringSize = options.traceLast;
    t.ring.reserve(options.traceLast);
    return trace;
}

}  // namespace

int RunApplication(const Options& options) {
    IgnoreFileSizeSignal();
    QuitSignals signals;
    Machine machine;
    if (!ReadLoads(options, machine) || !ReadLabelFiles(options, machine)) return 2;
    SerialPortSet serialPorts(std::to_array(options.com));
    if (!serialPorts.Error().empty()) {
        std::fprintf(stderr, "apple2: %s\n", serialPorts.Error().c_str());
        return 2;
    }
    machine.platform.serialPorts = &serialPorts;

    TickSource ticks;
    machine.platform.interrupts = &ticks;
    machine.timer.slowdownCount = options.slowdown;
    std::unique_ptr<SdlAudio> audio = options.audio ? SdlAudio::Open() : nullptr;
    machine.platform.speaker = audio.get();
    std::unique_ptr<DisplayAdapter> display = MakeDisplayAdapter(options.adapter);
    machine.platform.display = display.get();
    machine.video.screenshotPath = options.screenshot;
    std::unique_ptr<Window> window = OpenWindow(options, machine, *display);
    // Declared outside the block because the window's handler holds a reference to this variable
    // and uses it while Run handles events.
    std::unique_ptr<SdlHostInput> input;
    if (window) {
        input = std::make_unique<SdlHostInput>(machine, ticks, options.joystick,
                                               [&window](const std::string& title) { window->SetTitle(title); });
        window->SetEventHandler([&input](const SDL_Event& event) { input->HandleEvent(event); });
    }
    Automation automation(machine);
    automation.SetScreenAccess(MakeScreenAccess(*display));
    if (!automation.Prepare(options)) return 2;
    std::unique_ptr<TraceFile> trace = OpenTrace(options, machine);
    if (!options.traceFile.empty() && !trace) return 2;
    // With automation in control the trace is opened and attached, but not started here.
    const bool traceFromStart = trace && !automation.ControlsTrace();
    machine.hostStart.started = [&serialPorts, &machine, traceFromStart] {
        std::fputs(serialPorts.PseudoTerminalList().c_str(), stdout);
        // Output to a pipe is buffered in full, so without the flush a reader could wait for the
        // terminal list until exit.
        std::fflush(stdout);
        if (traceFromStart) StartExecutionTrace(machine);
    };

    std::atomic<bool> ended{false};
    ExitWriteBack exitWriteBack(machine, ended);
    int exitCode = 0;
    std::thread emulation([&] {
        // An exception leaving a thread's function terminates the process, so ProgramExit is
        // turned into the exit code here. A plain return leaves the code at 0.
        try {
            RunProgram(machine);
        } catch (const ProgramExit& exit) {
            exitCode = exit.code;
        }
        ended = true;
        ended.notify_all();
    });
    signals.Watch(machine);
    automation.Start(ended);

    if (window) {
        window->Run(ended);
    } else {
        // Returns at once if the flag is already true, so a program that ends before this point is
        // not missed.
        ended.wait(false);
    }
    // After the join exitCode and the trace can be read without a lock, since the thread that
    // wrote them is gone.
    emulation.join();
    automation.Finish();
    if (trace) {
        // The trace is finished while its file is still open. A failed Close is reported but
        // leaves the exit code as it was.
        FinishExecutionTrace(machine);
        std::string error;
        if (!trace->Close(error)) std::fprintf(stderr, "apple2: trace %s: %s\n", options.traceFile.c_str(), error.c_str());
    }
    return exitCode;
}

}  // namespace a2
