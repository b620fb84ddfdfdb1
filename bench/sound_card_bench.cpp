// The sound card playing at the real speed: a chord kept up by a 60 Hz timer
// interrupt (the test program mockingboard_chord), five seconds headless. The
// processor time of the whole process over its wall time: without audio it is
// the emulation thread's alone (the other threads wait), the figure to keep
// under 5 %; with SDL's disk driver it adds the audio thread's rendering.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace a2 {
namespace {

namespace fs = std::filesystem;

void PlayChord(benchmark::State& state, bool audio) {
    std::string pattern = (fs::temp_directory_path() / "a2-bench-XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data());
    fs::path program = fs::path(APPLE2_BUILD_DIR) / "tests" / "mockingboard_chord.bin";
    if (!fs::exists(program)) {
        state.SkipWithError("build the tests first: tests/mockingboard_chord.bin");
        return;
    }
    fs::copy_file(fs::path(APPLE2_BUILD_DIR) / "demo" / "Apple.ROM", dir / "Apple.ROM");
    fs::copy_file(program, dir / "chord.bin");
    std::ofstream(dir / "Apple.INI") << "[SLOT 1]\nTYPE=EMPTY\n[SLOT 4]\nTYPE=MOCKINGBOARD\n[SLOT 5]\nTYPE=EMPTY\n"
                                        "[SLOT 6]\nTYPE=EMPTY\n";
    std::ofstream(dir / "steps.script") << "wait 5000\nquit\n";
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(127);
            ::setenv("SDL_AUDIODRIVER", "disk", 1);
            ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
            std::vector<const char*> argv = {APPLE2_BINARY, "--headless", "--speed", "real", "--com1", "none",
                                             "--load", "chord.bin@800", "--run", "800", "--script", "steps.script",
                                             "--timeout", "60"};
            if (!audio) argv.push_back("--no-audio");
            argv.push_back(nullptr);
            execv(APPLE2_BINARY, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the run failed");
        double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        state.counters["cpu_percent"] = 100 * cpu / wall;
    }
    fs::remove_all(dir);
}

BENCHMARK_CAPTURE(PlayChord, NoAudio, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(PlayChord, DiskAudio, true)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace a2
