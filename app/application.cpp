#include "app/application.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "cards/mockingboard_sound.h"
#include "core/attention.h"
#include "core/clock.h"
#include "core/host_files.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "core/slots.h"
#include "core/startup.h"
#include "debugger/debug_info.h"
#include "debugger/execution_trace.h"
#include "pc/display_adapter.h"
#include "automation/automation.h"
#include "app/exit_write_back.h"
#include "host/file_search.h"
#include "automation/screen_access.h"
#include "automation/state_files.h"
#include "host/option_files.h"
#include "app/options.h"
#include "app/run_files.h"
#include "window/audio.h"
#include "window/host_input.h"
#include "window/window.h"
#include "host/serial/serial_port_set.h"
#include "host/signals.h"
#include "host/standard_output.h"
#include "host/tick_source.h"
#include "host/told_lines.h"
#include "host/trace_file.h"
#include "host/wall_pacer.h"

namespace a2 {

namespace {

// A window needs a display to open on; without one the program runs headless.
std::unique_ptr<Window> OpenWindow(const Options& options, Machine& m, DisplayAdapter& display) {
    bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    if (options.headless || !displayNamed) return nullptr;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(m, display, options.scale, error);
    if (!window) Tell("no window (" + error + "), running headless");
    return window;
}

bool ReadLoads(const Options& options, Machine& m) {
    for (const LoadRequest& load : options.loads) {
        std::string bytes;
        // Only what fits below $C000 is read: the copy stops at $BFFF.
        if (ReadOptionFile(load.file, 0xC000 - load.address, bytes) == OptionFileResult::Unreadable) {
            Tell("cannot read " + load.file);
            return false;
        }
        m.hostStart.loads.push_back({load.address, {bytes.begin(), bytes.end()}});
    }
    m.hostStart.runAddress = options.runAddress;
    return true;
}

bool ReadLabelFiles(const Options& options, Machine& m) {
    for (const std::string& file : options.labelFiles) {
        std::string text, error = "cannot read it";
        OptionFileResult read = ReadOptionFile(file, kOptionTextLimit, text);
        if (read == OptionFileResult::TooLong) error = "longer than " + std::to_string(kOptionTextLimit) + " bytes";
        if (read == OptionFileResult::Read && m.debugger.symbols.AddLabelFile(text, error)) continue;
        Tell("labels " + file + ": " + error);
        return false;
    }
    return true;
}

// A debug file may be far longer than a label file: ld65 writes a record for
// every line of every module.
constexpr size_t kDebugInfoLimit = size_t{64} << 20;

bool ReadDebugInfoFiles(const Options& options, Machine& m) {
    for (const std::string& file : options.debugInfoFiles) {
        std::string text, error = "cannot read it";
        OptionFileResult read = ReadOptionFile(file, kDebugInfoLimit, text);
        if (read == OptionFileResult::TooLong) error = "longer than " + std::to_string(kDebugInfoLimit) + " bytes";
        DebugInfo info;
        if (read == OptionFileResult::Read && ReadDebugInfo(text, info, error)) {
            m.debugger.symbols.AddNames(info.names);
            m.debugger.sources.Add(info);
            continue;
        }
        Tell("debug info " + file + ": " + error);
        return false;
    }
    return true;
}

// A thread, a descriptor or a pseudo-terminal the host cannot give is error 0,
// as memory is.
int ResourceFailure(const std::string& detail) {
    std::string text = FatalErrorText(kNotEnoughMemory, detail);
    WriteStandardError(text.data(), text.size());
    return kExitFatalError;
}

std::unique_ptr<TraceFile> OpenTrace(const Options& options, Machine& m) {
    if (options.traceFile.empty()) return nullptr;
    std::string error;
    std::unique_ptr<TraceFile> trace = TraceFile::Open(options.traceFile, error);
    if (!trace) {
        Tell("trace " + options.traceFile + ": " + error);
        return nullptr;
    }
    m.debugger.trace.output = trace.get();
    m.debugger.trace.showSource = options.traceSource;
    return trace;
}

// Emulation thread, before the first instruction: the machine takes the state
// in place of the reset's. The automation's first stop is here, where the
// state was saved (at the end of a step, in the attention pass), and the rest
// of that pass runs as it did there: keys sent at the stop are taken before
// the next instruction, as they were after the save-state.
void StartFromState(Machine& m, const std::string& path, const std::vector<uint8_t>& state) {
    std::string error;
    if (!RestoreState(m, state, m.hostStart.stateForce, error)) {
        std::string line = "apple2: state " + path + ": " + error + "\n";
        WriteStandardError(line.data(), line.size());
        m.host.exitStatus = kExitBadOption;
        ShutDown(m);
    }
    if (m.clock.gate.enabled) StopAtGate(m);
    AttentionDispatcher(m);
}

// Ends the title's share of the told lines before the host input it reaches goes.
struct ToldLinesListened {
    ToldLinesListened() = default;
    ~ToldLinesListened() { SetToldLineListener(nullptr); }
    ToldLinesListened(const ToldLinesListened&) = delete;
    ToldLinesListened& operator=(const ToldLinesListened&) = delete;
};

// Once start-up has opened the machine's files, before anything is written: an
// output file that is one of the run's inputs ends the run with status 2, the
// trace and the screenshot unwritten and no step of the script run.
bool OutputsAreNoInputs(const Options& options, const Automation& automation, const TraceFile* trace, Machine& m) {
    std::vector<RunFile> outputs, inputs = RunInputFiles(options, m);
    if (trace && trace->RegularFileDescriptor() >= 0)
        if (std::optional<RunFile> file = FileOn("trace " + options.traceFile, trace->RegularFileDescriptor()))
            outputs.push_back(*file);
    if (!options.screenshot.empty()) AddFileAt(outputs, "screenshot " + options.screenshot, options.screenshot);
    for (const std::string& name : automation.StepFiles(true)) AddFileAt(outputs, "script output " + name, name);
    for (const std::string& name : automation.StepFiles(false)) AddFileAt(inputs, name, name);
    std::string clash = OutputOverInput(outputs, inputs);
    if (clash.empty()) return true;
    Tell(clash);
    m.video.screenshotPath.clear();
    m.debugger.trace.output = nullptr;
    m.host.exitStatus = kExitBadOption;
    PostQuit(m);
    return false;
}

// The emulation thread; one that still runs when the host side ends early (an
// exception) is asked to quit and awaited, so that ShutDown still runs.
class EmulationThread {
public:
    EmulationThread(Machine& m, std::atomic<bool>& ended) : m_(m) {
        thread_ = std::thread([this, &ended] {
            try {
                RunProgram(m_);
            } catch (const ProgramExit& exit) {
                exitCode_ = exit.code;
            }
            ended = true;
            CloseGate(m_);
            ended.notify_all();
        });
    }
    ~EmulationThread() {
        if (!thread_.joinable()) return;
        PostQuit(m_);
        thread_.join();
    }
    EmulationThread(const EmulationThread&) = delete;
    EmulationThread& operator=(const EmulationThread&) = delete;

    int Join() {
        thread_.join();
        return exitCode_;
    }

private:
    Machine& m_;
    int exitCode_ = kExitSuccess;
    std::thread thread_;
};

int Run(const Options& options, Machine& machine) {
    QuitSignals signals(machine);
    if (!signals.Failure().empty()) return ResourceFailure(signals.Failure());
    StandardOutput standardOutput(STDOUT_FILENO);
    machine.platform.console = &standardOutput;
    if (!ReadLoads(options, machine) || !ReadLabelFiles(options, machine) || !ReadDebugInfoFiles(options, machine))
        return kExitBadOption;
    PlaceMachineFiles(machine, options.directory);
    machine.hostStart.tellErrorPlace = true;
    // Images named on the command line are where the user typed them, whatever --dir says.
    auto typed = [&](const std::string& image) {
        return options.directory.empty() ? image : std::filesystem::absolute(image).string();
    };
    for (const std::string& image : options.images) machine.hostStart.diskImages.push_back(typed(image));
    for (const auto& image : options.hardDisks) machine.hostStart.hardDiskImages.push_back({image.slot, typed(image.file)});
    for (int slot = 0; slot < 8; ++slot)
        if (options.emptySlots & (1 << slot)) LeaveDefaultSlotEmpty(machine, slot);
    machine.hostStart.cpuChip = options.cpuChip;
    machine.hostStart.exactDiskTiming = options.exactDiskTiming;
    SerialPortSet serialPorts(std::to_array(options.com));
    if (serialPorts.PseudoTerminalFailed()) return ResourceFailure(serialPorts.Error());
    if (!serialPorts.Error().empty()) {
        Tell(serialPorts.Error());
        return kExitBadOption;
    }
    machine.platform.serialPorts = &serialPorts;
    TickSource ticks;
    machine.platform.interrupts = &ticks;
    WallPacer pacer(machine);
    machine.platform.pacer = &pacer;
    machine.timer.slowdownCount = options.slowdown;
    // A quarter of a megabyte: on the heap, where a tight address-space limit
    // makes it a "Not enough memory" rather than a fault on entering this frame.
    auto cardSound = std::make_unique<MockingboardSound>();
    std::unique_ptr<DisplayAdapter> display = MakeDisplayAdapter(options.adapter);
    machine.platform.display = display.get();
    machine.video.screenshotPath = options.screenshot;
    machine.video.adapter = options.adapter;
    machine.video.monitor = options.monitor;
    std::unique_ptr<Window> window = OpenWindow(options, machine, *display);
    // A window shows the machine at its real speed; headless, it runs as fast
    // as it can, its results the same.
    machine.clock.speed = options.speed.value_or(window ? kRealSpeed : kMaxSpeed);
    machine.clock.wallTicksAtMax = window != nullptr;
    std::unique_ptr<SdlHostInput> input;
    if (window) {
        input = std::make_unique<SdlHostInput>(machine, ticks, options.joystick,
                                               [&window](const std::string& title) { window->SetTitle(title); });
        input->SetScreenshotTaker(
            [&window](const std::string& path, std::string& error) { return window->SaveScreenshot(path, error); });
        input->SetKeyHelpSink([&window](bool shown) { window->ShowKeyHelp(shown); });
        window->SetEventHandler([&input](const SDL_Event& event) { input->HandleEvent(event); });
        SetToldLineListener([&input](std::string_view line) { input->TellInTitle(std::string(line)); });
    }
    const ToldLinesListened toldLines;
    std::string audioError;
    std::unique_ptr<SdlAudio> audio = options.audio ? SdlAudio::Open(*cardSound, audioError) : nullptr;
    // Told to a user who would listen; a headless run's standard error stays its own.
    if (options.audio && !audio && window) Tell("no sound device (" + audioError + "); the speaker is silent");
    machine.platform.speaker = audio ? &audio->Speaker() : nullptr;
    machine.platform.soundChips = audio ? cardSound.get() : nullptr;
    Automation automation(machine);
    automation.SetScreenAccess(MakeScreenAccess(*display));
    if (std::optional<int> status = automation.Prepare(options.script, options.timeoutSeconds,
                                                       !options.traceFile.empty(), signals.ArrivedDescriptor()))
        return *status;
    // The records' memory is taken before the trace is opened, so that nothing is written when it fails.
    machine.debugger.trace.ringSize = options.traceLast;
    if (!options.traceFile.empty() && !HoldExecutionTraceRecords(machine))
        return ResourceFailure("cannot hold the last " + std::to_string(options.traceLast) + " instructions (--trace-last)");
    std::unique_ptr<TraceFile> trace = OpenTrace(options, machine);
    if (!options.traceFile.empty() && !trace) return kExitBadOption;
    const bool traceFromStart = trace && !automation.ControlsTrace();
    std::vector<uint8_t> startState;
    if (!options.state.empty()) {
        std::string error;
        if (!ReadStateFile(options.state, startState, error)) {
            std::fprintf(stderr, "apple2: state %s\n", error.c_str());
            return kExitBadOption;
        }
    }
    machine.hostStart.stateForce = options.stateForce;
    machine.hostStart.started = [&serialPorts, &machine, &options, &automation, &trace, &startState, traceFromStart] {
        if (!OutputsAreNoInputs(options, automation, trace.get(), machine)) return;
        // A notice for the user, kept apart from the emulated program's output.
        std::string list = serialPorts.PseudoTerminalList();
        WriteStandardError(list.data(), list.size());
        if (trace) trace->Begin();
        if (!startState.empty()) StartFromState(machine, options.state, startState);
        if (traceFromStart) StartExecutionTrace(machine);
    };

    std::atomic<bool> ended{false};
    ExitWriteBack exitWriteBack(machine, ended);
    EmulationThread emulation(machine, ended);
    automation.Start(ended);

    if (window) {
        window->Run(ended);
    } else {
        ended.wait(false);
    }
    int exitCode = emulation.Join();
    automation.Finish();
    if (trace) {
        FinishExecutionTrace(machine);
        std::string error;
        if (!trace->Close(error)) {
            Tell("trace " + options.traceFile + ": " + error);
            // As a screenshot that cannot be written: the run failed, unless worse happened.
            if (exitCode == kExitSuccess) exitCode = kExitAutomationFailed;
        }
    }
    standardOutput.Finish();
    return exitCode;
}

}  // namespace

int RunApplication(const Options& options) {
    IgnoreFileSizeSignal();
    Machine machine;
    try {
        return Run(options, machine);
    } catch (const std::system_error& error) {
        // The machine may have told a fatal error of its own already.
        if (machine.host.exitStatus.load() == kExitFatalError) return kExitFatalError;
        return ResourceFailure(error.what());
    }
}

}  // namespace a2
