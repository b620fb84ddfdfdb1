// A state that does not fit is refused whole, saying why: from the command
// line with status 2 and the reason on standard error, in a script as the
// failed step, and in the machine, which is left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/state_files.h"
#include "core/machine.h"
#include "core/state_stream.h"
#include "state/machine_state.h"
#include "state/state_file.h"
#include "tests/firmware/booted_machine.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

void DemoFiles(const TempDirectory& dir) {
    CopyDemoFiles(dir);
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n");
}

// The demo disk at its menu, saved.
std::string SavedDemo(const TempDirectory& dir) {
    DemoFiles(dir);
    dir.Write("save", "wait-screen \"DEMO DISK MENU\" 10000\nsave-state s.a2s\nquit\n");
    RunResult run = RunApple2(dir, "--script save --timeout 60");
    EXPECT_EQ(run.status, 0) << run.err;
    return dir.Read("s.a2s");
}

TEST(StateRefusals, AStateThatDoesNotFitIsRefusedSayingWhy) {
    TempDirectory made;
    const std::string state = SavedDemo(made);
    ASSERT_GT(state.size(), 20u);
    const std::string demoImage = made.Read("Floppy6A.dsk");
    struct Case {
        const char* what;
        std::function<void(const TempDirectory&)> change;  // made on a copy of the files and the state
        std::string options;
        std::string message;  // on standard error; "" for a state taken
    } cases[] = {
        {"the same machine", nullptr, "", ""},
        {"another format version", [](const TempDirectory& d) {
             std::string s = d.Read("s.a2s");
             s[8] = 2;
             d.Write("s.a2s", s);
         }, "", "apple2: state s.a2s: the state file is of format version 2 (made by apple2 1.0); apple2 1.0 reads version 1\n"},
        {"not a state", [](const TempDirectory& d) { d.Write("s.a2s", std::string("\x89PNG\r\n\x1A\n and more")); }, "",
         "apple2: state s.a2s: not a state file\n"},
        {"a file cut short", [&state](const TempDirectory& d) { d.Write("s.a2s", state.substr(0, state.size() / 2)); }, "",
         "apple2: state s.a2s: the state file is cut short or damaged\n"},
        {"a damaged byte", [&state](const TempDirectory& d) {
             std::string s = state;
             s[s.size() - 9] ^= 0x40;
             d.Write("s.a2s", s);
         }, "", "apple2: state s.a2s: the state file is cut short or damaged\n"},
        {"another configuration", nullptr, "--slot5 empty",
         "apple2: state s.a2s: the state was made with another configuration: slot 5 held Floppy Controller, here Empty Slot\n"},
        {"another system ROM", [](const TempDirectory& d) {
             std::string rom = d.Read("Apple.ROM");
             rom[100] ^= 1;
             d.Write("Apple.ROM", rom);
         }, "", "apple2: state s.a2s: the state was made with another Apple.ROM\n"},
        {"a changed image", [&demoImage](const TempDirectory& d) {
             std::string image = demoImage;
             image[0x8000] ^= 1;
             d.Write("Floppy6A.dsk", image);
         }, "", "apple2: state s.a2s: the disk image ./Floppy6A.dsk in slot 6 drive 1 changed since the state was saved; "
                 "--state-force takes it as it is\n"},
        {"a changed image, forced", [&demoImage](const TempDirectory& d) {
             std::string image = demoImage;
             image[0x8000] ^= 1;
             d.Write("Floppy6A.dsk", image);
         }, "--state-force", ""},
        {"no image", [](const TempDirectory& d) { std::filesystem::remove(d.path() / "Floppy6A.dsk"); }, "",
         "apple2: state s.a2s: the state was made with the disk ./Floppy6A.dsk in slot 6 drive 1, which now holds none\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        DemoFiles(dir);
        dir.Write("Floppy6A.dsk", demoImage);
        dir.Write("s.a2s", state);
        if (c.change) c.change(dir);
        dir.Write("after", "screen -\nquit\n");
        RunResult run = RunApple2(dir, "--state s.a2s --script after --timeout 60 " + c.options);
        if (c.message.empty()) {
            EXPECT_EQ(run.status, 0);
            EXPECT_NE(run.out.find("DEMO DISK MENU"), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(run.status, 2);
            // The start-up's notices (the missing image) may come first.
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
}

// The header as the format gives it, byte for byte.
TEST(StateFile, TheHeaderNamesTheFormatAndTheProgram) {
    std::vector<uint8_t> parts = {1, 2, 3};
    std::vector<uint8_t> file = PackStateFile(parts);
    const std::vector<uint8_t> header = {'A', '2', 'S', 'T', 'A', 'T', 'E', 0x1A, 0x01, 0x00, 10,
                                         'a', 'p', 'p', 'l', 'e', '2', ' ', '1', '.', '0',
                                         0x03, 0x00, 0x00, 0x00,
                                         0x1D, 0x80, 0xBC, 0x55};  // CRC-32 of 01 02 03 is 55BC801D
    ASSERT_GT(file.size(), header.size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + header.size()), header);
    EXPECT_EQ(UnpackStateFile(file.data(), file.size()), parts);
    // A zlib stream (RFC 1950) at the fastest level: 78 01.
    EXPECT_EQ(file[header.size()], 0x78);
    EXPECT_EQ(file[header.size() + 1], 0x01);
}

// A state refused in any part leaves the machine as it was; one taken puts
// back exactly what was saved.
TEST(MachineState, ARefusedStateChangesNothingAndATakenOneRestoresAll) {
    TempDirectory dir;
    CopyDemoFiles(dir);
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n");
    BootedMachine machine(dir);
    Machine& m = machine.m;
    std::vector<uint8_t> saved = SaveMachineState(m);
    const uint16_t resetPc = m.cpu.pc;
    const std::string rom = dir.Read("Apple.ROM");

    // The machine moves on: memory, registers, the language card's switches.
    m.Ram()[0x0300] = 0xA9;
    m.cpu.a = 0x5A;
    m.cpu.pc = 0x0301;
    ReadMemory(m, 0xC08B);
    ReadMemory(m, 0xC08B);
    m.Ram()[0xD000] = 0x42;
    WriteMemory(m, 0xD001, 0x43);
    const std::vector<uint8_t> moved = SaveMachineState(m);
    ASSERT_NE(moved, saved);

    // Damaged in its last part (the controller in slot 6): nothing is taken.
    std::vector<uint8_t> damaged = saved;
    damaged.pop_back();
    EXPECT_THROW(RestoreMachineState(m, damaged, false), StateError);
    EXPECT_EQ(SaveMachineState(m), moved);
    std::vector<uint8_t> longer = saved;
    longer.push_back(0);
    EXPECT_THROW(RestoreMachineState(m, longer, false), StateError);
    EXPECT_EQ(SaveMachineState(m), moved);

    RestoreMachineState(m, saved, false);
    EXPECT_EQ(SaveMachineState(m), saved);
    EXPECT_EQ(m.Ram()[0x0300], 0x00);
    EXPECT_EQ(m.cpu.a, 0x00);
    EXPECT_EQ(m.cpu.pc, resetPc);
    // The ROM is on show again and takes no write; the card's RAM has its own
    // copy of the ROM back, without the byte written.
    EXPECT_EQ(m.Ram()[0xD001], static_cast<uint8_t>(rom[1]));
    WriteMemory(m, 0xD001, 0x44);
    EXPECT_EQ(m.Ram()[0xD001], static_cast<uint8_t>(rom[1]));
    ReadMemory(m, 0xC088);
    EXPECT_EQ(m.Ram()[0xD001], static_cast<uint8_t>(rom[1]));
}

}  // namespace
}  // namespace a2::test
