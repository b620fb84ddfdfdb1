// The whole program as a user starts it: the time from starting the process to
// its first emulated instruction and from the exit request to its end, and the
// processor time a headless run at the real speed takes while the demo disk's
// menu waits for a key.
#include <benchmark/benchmark.h>
#include <fcntl.h>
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

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

fs::path MakeDirectory() {
    std::string pattern = (fs::temp_directory_path() / "a2-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Starts the program in dir with its standard output on a pipe.
pid_t Start(const fs::path& dir, const std::vector<std::string>& arguments, int& output) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDERR_FILENO);
        if (chdir(dir.c_str()) != 0) _exit(127);
        std::vector<char*> argv{const_cast<char*>(APPLE2_BINARY)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(APPLE2_BINARY, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    output = pipeEnds[0];
    return pid;
}

// A program that writes one byte through the host routine and ends the run:
// LDA #'!'; $42 $02; $42 $01.
void BM_StartUpAndExit(benchmark::State& state) {
    fs::path dir = MakeDirectory();
    std::string rom(0x3000, '\xEA');
    WriteFile(dir / "Apple.ROM", rom);
    WriteFile(dir / "Apple.INI", "[CPU]\nTYPE=MIXED\n[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
    WriteFile(dir / "bang.bin", std::string("\xA9!\x42\x02\x42\x01", 6));
    double startUp = 0, exit = 0;
    for (auto _ : state) {
        int output = -1;
        auto start = Clock::now();
        pid_t pid = Start(dir, {"--headless", "--no-audio", "--com1", "none", "--load", "bang.bin@300", "--run", "300"},
                          output);
        char byte = 0;
        if (read(output, &byte, 1) != 1) state.SkipWithError("no output");
        auto first = Clock::now();
        int status = 0;
        waitpid(pid, &status, 0);
        auto end = Clock::now();
        close(output);
        startUp += std::chrono::duration<double, std::milli>(first - start).count();
        exit += std::chrono::duration<double, std::milli>(end - first).count();
    }
    state.counters["start_up_ms"] = startUp / static_cast<double>(state.iterations());
    state.counters["exit_ms"] = exit / static_cast<double>(state.iterations());
    fs::remove_all(dir);
}

// The demo disk boots at the real speed and waits in its menu for five
// seconds; the process's own processor time over the whole run.
void BM_IdleAtTheRealSpeed(benchmark::State& state) {
    fs::path dir = MakeDirectory();
    for (const char* name : {"Apple.ROM", "Floppy.ROM", "Serial.ROM", "Floppy6A.dsk"})
        fs::copy_file(fs::path(APPLE2_BUILD_DIR) / "demo" / name, dir / name);
    WriteFile(dir / "steps.script", "wait-screen MENU 20000\nwait 5000\nquit\n");
    for (auto _ : state) {
        int output = -1;
        auto start = Clock::now();
        pid_t pid = Start(dir, {"--headless", "--no-audio", "--speed", "real", "--script", "steps.script"}, output);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        close(output);
        double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        state.counters["cpu_percent"] = 100 * cpu / wall;
        state.counters["wall_s"] = wall;
    }
    fs::remove_all(dir);
}

BENCHMARK(BM_StartUpAndExit)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IdleAtTheRealSpeed)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace a2
