// Screenshots and screen dumps written by the real program: a write that fails
// (a file-size limit standing for a full disk) or a target that is no regular
// file leaves the target as it was and fails the run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "tests/support/idle_rom.h"
#include "tests/support/program_process.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

using test::ProgramProcess;

class OutputFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("Apple.ROM", test::IdleRom());
        dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
        // $0300: text mode, then wait; the text page holds noise, so that the
        // picture and the dump are some kilobytes.
        dir.Write("text.bin", std::string("\xAD\x51\xC0\x4C\x03\x03"));
        std::mt19937 noise(16);
        std::string page(1024, '\0');
        for (char& c : page) c = static_cast<char>(noise());
        dir.Write("page.bin", page);
    }

    struct Outcome {
        bool ended = false;
        int status = -1;
        std::string err;
    };
    // The program, under `ulimit -f LIMIT` when limit is given.
    Outcome Run(const std::string& options, const std::string& limit = "") {
        std::string command = (limit.empty() ? "" : "ulimit -f " + limit + "; ") + "exec " + test::kApple2 +
                              " --headless --no-audio --com1 none --load text.bin@300 --load page.bin@400 --run 300 " +
                              options + " >out.txt 2>err.txt </dev/null";
        ProgramProcess program(dir.path(), command);
        Outcome outcome;
        outcome.ended = program.Wait(std::chrono::seconds(20));
        outcome.status = program.Status();
        outcome.err = dir.Read("err.txt");
        return outcome;
    }
    // A temporary file left behind, if any.
    std::string HiddenFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string()[0] == '.') return entry.path().filename().string();
        return "";
    }

    test::TempDirectory dir;
};

TEST_F(OutputFiles, WriteThatFailsLeavesTheTargetAsItWas) {
    for (const char* step : {"screenshot", "screen"}) {
        SCOPED_TRACE(step);
        dir.Write("target", "as it was");
        dir.Write("steps.script", std::string("wait 300\n") + step + " target\nquit\n");
        // 512 bytes: the messages fit, the picture and the dump do not.
        Outcome outcome = Run("--script steps.script --timeout 20", "1");
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "apple2: script line 2 (" + std::string(step) + " target): " +
                                   (step[6] == 0 ? "cannot write " : "") + "target: File too large\n");
        EXPECT_EQ(dir.Read("target"), "as it was");
        EXPECT_EQ(HiddenFile(), "") << "no temporary file left behind";

        outcome = Run("--script steps.script --timeout 20");
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_GT(dir.Read("target").size(), 512u) << "written whole without the limit";
        EXPECT_EQ(HiddenFile(), "");
    }
}

TEST_F(OutputFiles, TargetThatIsNoRegularFileIsRefused) {
    std::filesystem::create_symlink("/dev/full", dir.path() / "full");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    for (const char* step : {"screenshot", "screen"}) {
        for (const char* target : {"full", "fifo"}) {
            SCOPED_TRACE(std::string(step) + " " + target);
            dir.Write("steps.script", std::string("wait 100\n") + step + " " + target + "\nquit\n");
            Outcome outcome = Run("--script steps.script --timeout 20");
            ASSERT_TRUE(outcome.ended) << "waits for a reader of the FIFO";
            EXPECT_EQ(outcome.status, 1);
            EXPECT_NE(outcome.err.find(std::string(target) + ": not a regular file"), std::string::npos) << outcome.err;
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "full"));
    EXPECT_TRUE(std::filesystem::is_character_file(dir.path() / "full"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "fifo"));
}

// A symlink to a file not yet there: the file is made, the link stays.
TEST_F(OutputFiles, DanglingSymlinkGetsItsTargetMade) {
    namespace fs = std::filesystem;
    fs::create_directory(dir.path() / "shots");
    fs::create_symlink("shots/end.png", dir.path() / "end.png");
    fs::create_symlink("shots/screen.txt", dir.path() / "screen.txt");
    dir.Write("steps.script", "wait 300\nscreen screen.txt\nquit\n");
    Outcome outcome = Run("--screenshot end.png --script steps.script --timeout 20");
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    for (const char* name : {"end.png", "screen.txt"}) {
        EXPECT_TRUE(fs::is_symlink(dir.path() / name)) << name;
        EXPECT_TRUE(fs::is_regular_file(dir.path() / "shots" / name)) << name;
    }
    EXPECT_EQ(dir.Read("shots/end.png").substr(1, 3), "PNG");
}

TEST_F(OutputFiles, TraceThatCannotBeWrittenFailsTheRunSayingWhy) {
    dir.Write("steps.script", "wait 300\nquit\n");
    Outcome outcome = Run("--trace trace.txt --script steps.script --timeout 20", "1");
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "apple2: trace trace.txt: File too large\n");
}

// An output that is one of the run's inputs, the same file by device and inode
// whatever the name, is refused before anything is written: status 2, the
// input as it was.
TEST_F(OutputFiles, OutputThatIsAnInputIsRefused) {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(APPLE2_BUILD_DIR) / "demo" / "Floppy.ROM", dir.path() / "Floppy.ROM");
    dir.Write("Floppy6A.dsk", std::string(143360, '\0'));
    fs::create_symlink("Apple.ROM", dir.path() / "rom-link");
    fs::create_hard_link(dir.path() / "page.bin", dir.path() / "page-too.bin");
    struct Case {
        const char* options;
        const char* script;  // steps before the quit
        const char* input;   // the file that must stay as it was
        const char* err;
    } cases[] = {
        {"--trace Apple.ROM", "", "Apple.ROM", "trace Apple.ROM: is the run's input Apple.ROM"},
        {"--trace rom-link", "", "Apple.ROM", "trace rom-link: is the run's input Apple.ROM"},
        {"--trace page-too.bin", "", "page.bin", "trace page-too.bin: is the run's input page.bin"},
        {"--screenshot text.bin", "", "text.bin", "screenshot text.bin: is the run's input text.bin"},
        {"", "screen Apple.INI\n", "Apple.INI", "script output Apple.INI: is the run's input Apple.INI"},
        {"", "load page.bin@2000\nscreenshot page.bin\n", "page.bin",
         "script output page.bin: is the run's input page.bin"},
        {"--trace steps.script", "", "steps.script", "trace steps.script: is the run's input steps.script"},
        // The image a floppy controller of the default slots holds.
        {"--trace Floppy6A.dsk", "", "Floppy6A.dsk", "trace Floppy6A.dsk: is the run's input ./Floppy6A.dsk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options + std::string(" ") + c.script);
        dir.Write("Apple.INI", std::string("[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n") +
                                   (std::string(c.input) == "Floppy6A.dsk" ? "" : "[SLOT 6]\nTYPE=EMPTY\n"));
        dir.Write("steps.script", std::string("wait 100\n") + c.script + "quit\n");
        std::string before = dir.Read(c.input);
        Outcome outcome = Run(std::string(c.options) + " --script steps.script --timeout 20");
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "apple2: " + std::string(c.err) + "; nothing is written\n");
        EXPECT_TRUE(dir.Read(c.input) == before) << c.input << " changed";
    }
}

TEST_F(OutputFiles, TraceIsEmptiedOnlyOnceStartUpSucceeded) {
    dir.Write("trace.txt", "as it was");
    std::filesystem::remove(dir.path() / "Apple.ROM");
    Outcome outcome = Run("--trace trace.txt --timeout 20");
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(dir.Read("trace.txt"), "as it was");
}

TEST_F(OutputFiles, ScreenshotAtTheEndThatFailsFailsTheRun) {
    dir.Write("end.png", "as it was");
    dir.Write("steps.script", "wait 300\nquit\n");
    Outcome outcome = Run("--screenshot end.png --script steps.script --timeout 20", "1");
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "apple2: cannot write the screenshot end.png: File too large\n");
    EXPECT_EQ(dir.Read("end.png"), "as it was");
}

}  // namespace
}  // namespace a2
