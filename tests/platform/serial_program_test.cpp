// The emulator program with its serial card on a pseudo-terminal: the path goes
// to standard output once start-up succeeded, and an emulated program talks to
// whatever terminal opens it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/startup.h"
#include "tests/cards/serial_card_fixture.h"

namespace a2 {
namespace {

// $D000: wait for a received byte, send it back, again.
std::vector<uint8_t> EchoRom() {
    // 12 KB fill $D000 to $FFFF, so offset 0x2FFC is address $FFFC, where the 6502 fetches its
    // reset vector, low byte first.
    std::vector<uint8_t> rom(0x3000, 0x00);
    const uint8_t program[] = {
        0xAD, 0x99, 0xC0,  // LDA $C099   status
        0x29, 0x08,        // AND #$08    receive register full
        0xF0, 0xF9,        // BEQ $D000
        0xAD, 0x98, 0xC0,  // LDA $C098
        0x8D, 0x98, 0xC0,  // STA $C098
        0x4C, 0x00, 0xD0,  // JMP $D000
    };
    std::copy(std::begin(program), std::end(program), rom.begin());
    rom[0x2FFC] = 0x00;  // reset vector $D000
    rom[0x2FFD] = 0xD0;
    return rom;
}

struct ProgramRun {
    pid_t pid = -1;
    FILE* output = nullptr;  // the program's standard output
};

// Runs the emulator in the given directory with its standard output on a pipe whose read end the
// caller gets. The parent closes its own copy of the write end, so that reading meets end of file
// if the program dies early.
ProgramRun Start(const test::TempDirectory& dir, const std::vector<std::string>& options) {
    int pipeFds[2];
    // The default pid of -1 tells the caller that nothing was started, as does a failed fork.
    if (::pipe(pipeFds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // _exit leaves the test process's copied stdio buffers unflushed and its exit handlers
        // unrun in the child.
        if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(APPLE2_BINARY), const_cast<char*>("--headless"),
                                const_cast<char*>("--no-audio")};
        for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
        argv.push_back(nullptr);
        ::execv(APPLE2_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    return {pid, ::fdopen(pipeFds[0], "r")};
}

// Needs a pid above 0, which the caller asserts first, because kill with -1 signals every process
// it may reach. The result is a raw wait status, to be read with WIFEXITED and WEXITSTATUS.
int Finish(ProgramRun& run) {
    ::kill(run.pid, SIGTERM);
    int status = 0;
    ::waitpid(run.pid, &status, 0);
    std::fclose(run.output);
    return status;
}

class SerialProgram : public ::testing::Test {
protected:
    SerialProgram() {
        dir_.Write("Apple.ROM", EchoRom());
        dir_.Write("Serial.ROM", test::SerialRomImage());
        dir_.Write("Apple.INI", test::kOtherSlotsEmpty);
    }
    test::TempDirectory dir_;
};

TEST_F(SerialProgram, PrintsThePseudoTerminalAndEchoesThroughIt) {
    ProgramRun run = Start(dir_, {});
    ASSERT_GT(run.pid, 0);
    char line[256] = {};
    // Blocks until the program prints its line, so nothing is sent to the terminal before its path
    // is known.
    ASSERT_NE(std::fgets(line, sizeof line, run.output), nullptr);
    std::string text = line;
    ASSERT_EQ(text.rfind("COM1: /dev/pts/", 0), 0u) << text;
    ASSERT_EQ(text.back(), '\n');
    // Drops the six characters of the prefix and the newline: for /dev/pts/3 the line has 17
    // characters, and 10 from offset 6 are the path.
    test::SerialPeer peer(text.substr(6, text.size() - 7));
    ASSERT_TRUE(peer.IsOpen());
    peer.Send("Hello, Apple\r");
    EXPECT_EQ(peer.Receive(13), "Hello, Apple\r");
    int status = Finish(run);
    EXPECT_TRUE(WIFEXITED(status));
    // The program has to catch SIGTERM and exit normally; being killed by the signal would fail
    // the check above.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SerialProgram, CardOnAnAbsentPortStopsWithoutListingAnything) {
    std::string command = "cd '" + dir_.path().string() + "' && '" APPLE2_BINARY
                          "' --headless --no-audio --com1 none --com2 pty >out.txt 2>err.txt";
    // The shell's status is that of its last command, the emulator. The single quotes keep a path
    // with spaces in one piece.
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitFatalError);
    EXPECT_EQ(dir_.Read("err.txt"), "No serial port present\r\n");
    // The second port's pseudo-terminal must not be announced either when start-up fails.
    EXPECT_EQ(dir_.Read("out.txt"), "");
}

TEST_F(SerialProgram, DeviceThatCannotBeOpenedIsAnOptionError) {
    std::string command = "cd '" + dir_.path().string() + "' && '" APPLE2_BINARY
                          "' --headless --com2 /nonexistent/ttyS7 >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // Compared byte for byte: this message ends in a bare newline, the one about the absent port
    // in CR LF.
    EXPECT_EQ(dir_.Read("err.txt"), "apple2: cannot open serial device /nonexistent/ttyS7: No such file or directory\n");
    EXPECT_EQ(dir_.Read("out.txt"), "");
}

}  // namespace
}  // namespace a2
