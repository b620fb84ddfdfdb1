// The real program ended by signals: each quit signal ends the run through the
// normal shut-down, with the dirty track written back, also while the program
// still reads its script from standard input.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/host/disk_writer_fixture.h"

namespace a2 {
namespace {

using test::DiskWriterDirectory;
using test::ProgramProcess;
using test::TestPipe;

// The program has started and blocked the quit signals, so that a signal sent
// now reaches its watcher and not the default action.
bool AwaitQuitSignalsBlocked(const ProgramProcess& program, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    // The SigBlk mask in /proc holds signal n at bit n - 1, so SIGINT, number 2, is bit 1, value
    // 0x2. Only this bit is tested, standing for the whole set of quit signals.
    const unsigned long long kInterrupt = 1ull << (SIGINT - 1);
    while (std::chrono::steady_clock::now() < until) {
        // Opened anew on each round, since a stream already read would not show a later change of
        // the mask. If the process is gone, both strings stay empty and the loop runs on to the
        // limit.
        std::ifstream status("/proc/" + std::to_string(program.Pid()) + "/status");
        std::string name, blocked;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0) name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("SigBlk:", 0) == 0) blocked = line.substr(line.find_first_not_of(" \t", 7));
        }
        // The command is started with exec, so until that happens the process carries another name
        // and its mask says nothing about the program. The mask is hexadecimal without a prefix,
        // hence base 16.
        if (name == "apple2" && !blocked.empty() && (std::stoull(blocked, nullptr, 16) & kInterrupt)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(QuitSignals, EachEndsTheRunWithTheTrackWrittenBack) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1}) {
        SCOPED_TRACE(strsignal(signal));
        DiskWriterDirectory disk(test::kPrintOnceAndLoop);
        TestPipe output;
        ProgramProcess program(disk.dir.path(), DiskWriterDirectory::Command(output.Redirect(">") + " 2>err.txt"));
        // A pipe reports its end only once every write end is closed. With the test's own copy
        // closed, a program that dies early shows up as end of file.
        output.CloseWriteEnd();
        // The program must have written its sector before the signal comes, or there would be no
        // dirty track to write back.
        ASSERT_EQ(output.Read(1, std::chrono::seconds(20)), "W") << "the sector is written";
        program.Signal(signal);
        ASSERT_TRUE(program.Wait(std::chrono::seconds(10)));
        EXPECT_EQ(program.Status(), 0);
        EXPECT_EQ(disk.dir.Read("err.txt"), "");
        // Compared inside EXPECT_TRUE, so that a mismatch does not print two whole disk images.
        EXPECT_TRUE(disk.Image() == disk.WrittenImage());
    }
}

// The image deleted or replaced while the program runs: the quit's write-back
// saves its content beside the name, tells it and ends with status 4.
TEST(QuitSignals, ImageDeletedOrReplacedMeanwhileIsSavedAndEndsWithFour) {
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "deleted");
        DiskWriterDirectory disk(test::kPrintOnceAndLoop);
        TestPipe output;
        ProgramProcess program(disk.dir.path(), DiskWriterDirectory::Command(output.Redirect(">") + " 2>err.txt"));
        output.CloseWriteEnd();
        ASSERT_EQ(output.Read(1, std::chrono::seconds(20)), "W") << "the sector is written";
        const auto image = disk.dir.path() / "Floppy6A.dsk";
        if (replaced) {
            disk.dir.Write("other.dsk", "another file");
            // The rename puts a different file under the image's name in one step. The name exists
            // afterwards, so checking for its existence alone would not reveal the exchange.
            std::filesystem::rename(disk.dir.path() / "other.dsk", image);
        } else {
            std::filesystem::remove(image);
        }
        program.Signal(SIGTERM);
        ASSERT_TRUE(program.Wait(std::chrono::seconds(10)));
        EXPECT_EQ(program.Status(), 4);
        std::string saved;
        // The end of the saved file's name is not known beforehand, so it is looked up by its
        // prefix. The name found then completes the expected message below.
        for (const auto& entry : std::filesystem::directory_iterator(disk.dir.path()))
            if (entry.path().filename().string().rfind("Floppy6A.dsk.saved-", 0) == 0)
                saved = entry.path().filename().string();
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(disk.dir.Read("err.txt"),
                  "apple2: ./Floppy6A.dsk was deleted or replaced while in use; its content is saved in ./" + saved + "\n");
        EXPECT_TRUE(disk.dir.Read(saved) == disk.WrittenImage());
        // The replacement must keep its own content: the write-back may not go to whatever file
        // now bears the name. A deleted image leaves nothing to compare here.
        EXPECT_EQ(replaced ? disk.dir.Read("Floppy6A.dsk") : "", replaced ? "another file" : "");
    }
}

// As `sleep 30 | apple2 --headless --script -`: standard input stays open and
// empty.
class ScriptFromStandardInput : public ::testing::Test {
protected:
    void SetUp() override {
        // 12 KB of $EA, the 6502's NOP. The reset vector in its last bytes therefore reads $EAEA.
        dir.Write("Apple.ROM", std::string(0x3000, '\xEA'));
        dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
    }
    std::string Command(const std::string& more) const {
        // With exec the program takes over the shell's process, so Pid() and Signal() reach the
        // program itself and not a shell waiting for it.
        return "exec " + test::kApple2 + " --headless --no-audio --script - " + more + " " + input.Redirect("<") +
               " >out.txt 2>err.txt";
    }

    test::TempDirectory dir;
    // Nothing is written to this pipe and its write end is not closed, so a read from it finds
    // neither data nor an end of file and has to be interrupted.
    TestPipe input;
};

TEST_F(ScriptFromStandardInput, QuitSignalEndsTheWait) {
    ProgramProcess program(dir.path(), Command(""));
    // The program prints nothing here that could show it is ready. Its signal mask is watched
    // instead, as an earlier signal would kill it and the status would not be 0.
    ASSERT_TRUE(AwaitQuitSignalsBlocked(program, std::chrono::seconds(10)));
    program.Signal(SIGINT);
    ASSERT_TRUE(program.Wait(std::chrono::seconds(5))) << "Ctrl-C cannot stop the script's reading";
    EXPECT_EQ(program.Status(), 0);
    EXPECT_EQ(dir.Read("err.txt"), "");
}

TEST_F(ScriptFromStandardInput, TimeOutEndsTheWait) {
    // Taken before the launch, so the 4 seconds cover start-up as well as the time-out of 1
    // second. The wait of 8 seconds is longer, so that a late end still gets measured.
    auto start = std::chrono::steady_clock::now();
    ProgramProcess program(dir.path(), Command("--timeout 1"));
    ASSERT_TRUE(program.Wait(std::chrono::seconds(8)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(program.Status(), 1);
    EXPECT_EQ(dir.Read("err.txt"), "apple2: timed out after 1 second\n");
}

}  // namespace
}  // namespace a2
