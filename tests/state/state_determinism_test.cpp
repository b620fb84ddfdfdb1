// A state is exact: a run saved after N ms and run on for M ms ends in the
// same bytes (standard output, memory, screen, screenshots, the disk image)
// as a new process started from the state and run for M ms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/firmware/booted_machine.h"
#include "tests/host/disk_writer_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

// Everything a run leaves after its steps: memory and the screen dumped on
// standard output, the screen as text and pictures, the image.
constexpr const char* kDump =
    "peek 0000 49152\n"
    "peek D000 12288\n"
    "screen -\n"
    "screen after.txt\n"
    "screenshot after.png\n"
    "save-state end.a2s\n"
    "quit\n";

struct Dump {
    std::string out, screen, shot, lastShot, disk, end;
};

// The first line in which two dumps differ, or "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return "at byte " + std::to_string(at) + ": " + a.substr(start, 60) + " | " + b.substr(start, 60);
}

Dump Read(const TempDirectory& dir, const std::string& image) {
    return {dir.Read("out.txt"), dir.Read("after.txt"), dir.Read("after.png"), dir.Read("last.png"), dir.Read(image), dir.Read("end.a2s")};
}

struct Program {
    const char* name;
    std::string options;  // what starts it
    std::string before;   // the steps before the save
    std::string after;    // the steps after it, before the dump
    std::string image;    // the disk image it uses
    std::function<void(const TempDirectory&)> files;
};

void DemoFiles(const TempDirectory& dir) {
    CopyDemoFiles(dir);
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n");
}

// Counts as fast as it can on the top row of the text screen.
const std::vector<uint8_t> kCounter = {
    0xAD, 0x51, 0xC0,  // LDA $C051: text
    0xEE, 0x00, 0x04,  // INC $0400
    0xD0, 0xFB,        // BNE back
    0xEE, 0x01, 0x04,  // INC $0401
    0x4C, 0x03, 0x03,  // JMP $0303
};

// After each sector written: the next sector of track 5 with the buffer's
// first byte counted up, so that the track is being written at any moment
// and stays dirty (the routine's motor off is left out).
const std::vector<uint8_t> kWriteOnAndOn = {
    0xEE, 0x00, 0x11,  // INC $1100
    0xA5, 0xE2,        // LDA $E2
    0x18,              // CLC
    0x69, 0x01,        // ADC #1
    0x29, 0x0F,        // AND #$0F
    0x85, 0xE2,        // STA $E2
    0x4C, 0x00, 0x08,  // JMP $0800
};

// Plays on the sound card in slot 4, its first chip's tone A sounding with a
// period that follows the VIA's free-running timer 1 ($12FF), read every pass.
const std::vector<uint8_t> kToneOnTheTimer = {
    0xA9, 0xFF, 0x8D, 0x03, 0xC4,  // port A out
    0xA9, 0x07, 0x8D, 0x02, 0xC4,  // port B bits 0-2 out
    0xA9, 0x00, 0x8D, 0x00, 0xC4,  // the chip's /RESET low
    0xA9, 0x04, 0x8D, 0x00, 0xC4,  // and high, the bus inactive
    0xA9, 0x40, 0x8D, 0x0B, 0xC4,  // timer 1 free-running
    0xA9, 0xFF, 0x8D, 0x04, 0xC4,  // its latch $12FF, started
    0xA9, 0x12, 0x8D, 0x05, 0xC4,
    0xA2, 0x08, 0xA9, 0x0F, 0x20, 0x42, 0x03,  // channel A at full level
    0xA2, 0x07, 0xA9, 0x3E, 0x20, 0x42, 0x03,  // its tone alone on
    0xAD, 0x04, 0xC4,                          // $0331: LDA $C404 (timer 1 low)
    0x8D, 0x00, 0x04,                          // STA $0400
    0xA2, 0x00, 0x20, 0x42, 0x03,              // its tone period's fine register
    0xEE, 0x01, 0x04,                          // INC $0401
    0x4C, 0x31, 0x03,                          // JMP $0331
    // $0342: A into the chip's register X
    0x8E, 0x01, 0xC4, 0xA0, 0x07, 0x8C, 0x00, 0xC4,  // latch the address
    0xA0, 0x04, 0x8C, 0x00, 0xC4,
    0x8D, 0x01, 0xC4, 0xA0, 0x06, 0x8C, 0x00, 0xC4,  // write the value
    0xA0, 0x04, 0x8C, 0x00, 0xC4, 0x60,
};

std::vector<Program> Programs() {
    return {
        {"the demo disk session", "",
         "wait-screen \"DEMO DISK MENU\" 10000\ntype 2\nwait 700\n",
         "key ESC\nwait-screen MENU 5000\ntype 4\nwait-screen \"TYPE ANYTHING\" 5000\ntype Same each time.\nwait 77\n"
         "key ESC\nwait-screen MENU 5000\ntype 3\nwait 900\n",
         "Floppy6A.dsk", DemoFiles},
        {"a program counting flat out", "--load counter.bin@300 --run 300", "wait 701\n", "wait 333\n", "Floppy6A.dsk",
         [](const TempDirectory& dir) {
             DemoFiles(dir);
             dir.Write("counter.bin", kCounter);
         }},
        {"a disk writer", DiskWriterDirectory::LoadOptions(), "wait 250\n", "wait 420\n", "Floppy6A.dsk",
         [](const TempDirectory& dir) {
             DiskWriterDirectory writer(kWriteOnAndOn);
             for (const char* name : {"Apple.ROM", "Floppy.ROM", "Apple.INI", "routine.bin", "inputs.bin", "source.bin",
                                      "tail.bin", "Floppy6A.dsk"})
                 dir.Write(name, writer.dir.Read(name));
         }},
        {"a tone on the sound card", "--load tone.bin@300 --run 300", "wait 333\n", "wait 250\npeek C400 16\n",
         "Floppy6A.dsk",
         [](const TempDirectory& dir) {
             CopyDemoFiles(dir);
             dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 4]\nTYPE=MOCKINGBOARD\n");
             dir.Write("tone.bin", kToneOnTheTimer);
         }},
    };
}

TEST(StateDeterminism, ARunFromTheStateEndsInTheSameBytesAsTheRunThatSavedIt) {
    for (const Program& p : Programs()) {
        SCOPED_TRACE(p.name);
        // One run saves and goes on.
        TempDirectory whole;
        p.files(whole);
        whole.Write("steps", p.before + "save-state s.a2s\n" + p.after + kDump);
        RunResult saved = RunApple2(whole, p.options + " --script steps --screenshot last.png --timeout 60");
        ASSERT_EQ(saved.status, 0) << saved.err;

        // Another saves and ends, which writes the tracks it held back; a new
        // process starts from that state.
        TempDirectory split;
        p.files(split);
        split.Write("before", p.before + "save-state s.a2s\nquit\n");
        RunResult first = RunApple2(split, p.options + " --script before --timeout 60");
        ASSERT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(split.Read("s.a2s"), whole.Read("s.a2s"));
        split.Write("after", p.after + kDump);
        RunResult resumed = RunApple2(split, p.options + " --state s.a2s --script after --screenshot last.png --timeout 60");
        ASSERT_EQ(resumed.status, 0) << resumed.err;

        Dump a = Read(whole, p.image), b = Read(split, p.image);
        EXPECT_GT(a.out.size(), 60000u);
        EXPECT_EQ(FirstDifference(a.out, b.out), "");
        EXPECT_EQ(a.screen, b.screen);
        EXPECT_FALSE(a.shot.empty());
        EXPECT_TRUE(a.shot == b.shot);
        EXPECT_TRUE(a.lastShot == b.lastShot);
        EXPECT_EQ(FirstDifference(a.disk, b.disk), "");
        // Every part at the end, the cards' chips with their timers and generators too.
        EXPECT_FALSE(a.end.empty());
        EXPECT_TRUE(a.end == b.end);
        TempDirectory untouched;
        p.files(untouched);
        // The demo disk counts its boots on the disk and the writer writes;
        // the counter's image stays as it was.
        const bool writes = std::string(p.name) == "the demo disk session" || std::string(p.name) == "a disk writer";
        EXPECT_EQ(a.disk != untouched.Read(p.image), writes);
    }
}

}  // namespace
}  // namespace a2::test
