/*
 * Works the floppy controller card through its I/O switches and checks both the values a program
 * reads and the drive state left behind. Image files go into a temporary directory before Install,
 * which configures the card and opens them at once. Reading a switch has effects of its own and
 * its value depends on the selected drive, so the order of reads is part of each test. The
 * FloppyKeys tests run the card's configure function on section text instead, and open the images
 * afterwards with AttachDrives.
 */
#include "cards/floppy_controller.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "core/slot_routing.h"
#include "core/startup.h"
#include "tests/cards/floppy_fixture.h"
#include "tests/support/capture_stderr.h"

namespace a2 {
namespace {

using test::FloppyFixture;
using test::RandomBytes;
using test::RunCapturingExit;

class FloppyController : public FloppyFixture {};

TEST_F(FloppyController, LoadsItsRomIntoTheSlotPage) {
    dir.Write("Floppy.ROM", RandomBytes(300, 5));  // a longer file: its first 256 bytes
    Install(6);
    // The same size and seed give the same bytes again, so this equals the file's contents.
    auto rom = RandomBytes(300, 5);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(SlotRomRead(m, static_cast<uint16_t>(0xC600 + i)), rom[i]) << i;
    EXPECT_EQ(std::string(m.slots.table.name[6]), "Floppy Controller");
}

TEST_F(FloppyController, RomErrors) {
    struct Case {
        bool present;
        size_t size;
        const char* error;
    } cases[] = {
        {false, 0, "Missing floppy controller ROM file\r\n"},
        {true, 0, "Bad floppy controller ROM image\r\n"},
        {true, 255, "Bad floppy controller ROM image\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The fixture's constructor has already written a good ROM file, which would hide the
        // missing-file case.
        std::filesystem::remove(dir.path() / "Floppy.ROM");
        if (c.present) dir.Write("Floppy.ROM", RandomBytes(c.size, 1));
        auto outcome = RunCapturingExit([&] { Install(6); });
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.standardError, c.error);
    }
}

// Default names that are absent are no news.
TEST_F(FloppyController, DrivesLookForImagesNamedAfterSlotAndDrive) {
    dir.Write("Floppy5B.dsk", RandomBytes(test::kImage16Size, 1));
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 2));
    EXPECT_EQ(RunCapturingExit([&] { Install(5); }).standardError, "");
    EXPECT_EQ(Drive(0).fileName, "Floppy5A.dsk");
    EXPECT_EQ(Drive(1).fileName, "Floppy5B.dsk");
    EXPECT_FALSE(Drive(0).Has(kDiskPresent));
    EXPECT_TRUE(Drive(1).Has(kDiskPresent));
    // Install also moves the fixture's slot number, so Drive() now means the drives of slot 6 and
    // no longer those of slot 5.
    Install(6);
    EXPECT_TRUE(Drive(0).Has(kDiskPresent));
    EXPECT_FALSE(Drive(1).Has(kDiskPresent));
}

TEST_F(FloppyController, DirectoryInPlaceOfAnImageIsNoDisk) {
    std::filesystem::create_directory(dir.path() / "Floppy6A.dsk");
    Install(6);
    EXPECT_FALSE(Drive(0).Has(kDiskPresent));
}

TEST_F(FloppyController, ThirteenSectorImageHasItsTrackLength) {
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage13Size, 1));
    Install(6);
    EXPECT_TRUE(Drive(0).Has(kFormat13));
    // The same track has two sizes: 5875 nibbles as it passes under the head, and 13 sectors of
    // 256 bytes, 3328 in all, in the image file.
    EXPECT_EQ(Drive(0).format->trackLength, 5875);
    EXPECT_EQ(Drive(0).format->trackBytes, 3328);
    EXPECT_EQ(Drive(0).format->sectorsPerTrack, 13);
}

// Permissions that grant writing to nobody protect the disk, for root too.
TEST_F(FloppyController, ReadOnlyImageIsWriteProtected) {
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 1));
    dir.Write("Floppy6B.dsk", RandomBytes(test::kImage16Size, 2));
    std::filesystem::permissions(dir.path() / "Floppy6A.dsk", std::filesystem::perms(0444));
    Install(6);
    EXPECT_TRUE(Drive(0).Has(kDiskPresent));
    EXPECT_TRUE(Drive(0).Has(kWriteProtected));
    EXPECT_FALSE(Drive(1).Has(kWriteProtected));

    // Touching the load switch and then the read-mode switch senses write protection: bit 7 is set
    // for a protected disk. The answer belongs to the selected drive, so drive 2 gives 0 with the
    // same two reads.
    Read(kSwitchLoadLatch);
    EXPECT_EQ(Read(kSwitchReadMode), 0x80);
    Read(kSwitchDrive2);
    Read(kSwitchLoadLatch);
    EXPECT_EQ(Read(kSwitchReadMode), 0x00);
}

// The drive's write protection stops the write current: write mode changes
// nothing on the disk, so what the program reads back is what was there.
TEST_F(FloppyController, ProtectedDiskIgnoresWrites) {
    auto image = RandomBytes(test::kImage16Size, 1);
    dir.Write("Floppy6A.dsk", image);
    std::filesystem::permissions(dir.path() / "Floppy6A.dsk", std::filesystem::perms(0444));
    Install(6);
    // 6128 shifts are one whole track of a 16-sector disk, so this captures every nibble, starting
    // at position 0.
    std::vector<uint8_t> before(6128);
    for (auto& n : before) n = Read(kSwitchShiftData);
    FindAddressField(0);
    // A sector takes 379 nibbles on the track, so 400 of them would destroy the following data
    // field if the write current flowed.
    WriteNibbles(std::vector<uint8_t>(400, 0xFF));
    EXPECT_FALSE(Drive(0).Has(kTrackDirty));
    // Both captures must start at the same nibble to be comparable, and the search and the write
    // attempt have moved the position.
    Drive(0).nibblePosition = 0;
    std::vector<uint8_t> after(6128);
    for (auto& n : after) n = Read(kSwitchShiftData);
    EXPECT_EQ(after, before) << "a write-and-verify finds the old data";
    // Motor off is the moment a dirty track would be written to the image, so a failed write-back
    // would be reported here.
    auto outcome = RunCapturingExit([&] { Read(kSwitchMotorOff); });
    EXPECT_EQ(outcome.standardError, "") << "protection is no failure";
    EXPECT_EQ(ImageBytes("Floppy6A.dsk"), image);
}

// Slot 6 gives twice 6, $0C, whose complement is $F3; slot 5 gives $0A and $F5. Write mode and a
// loaded latch do not change that, and without a disk the nibble position stays at 0.
TEST_F(FloppyController, NoDiskReadsTheComplementOfTwiceTheSlot) {
    for (int slot : {5, 6}) {
        Install(slot);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Read(kSwitchShiftData), slot == 6 ? 0xF3 : 0xF5);
        Write(kSwitchWriteMode, 0);
        Write(kSwitchLoadLatch, 0xD5);
        EXPECT_EQ(Read(kSwitchShiftData), slot == 6 ? 0xF3 : 0xF5);
        EXPECT_EQ(Drive(0).nibblePosition, 0);
    }
}

TEST_F(FloppyController, NibbleStreamWrapsAfterOneTrack) {
    struct Case {
        const char* name;
        size_t size;
        int length;
    } cases[] = {{"Floppy6A.dsk", test::kImage16Size, 6128}, {"Floppy6B.d13", test::kImage13Size, 5875}};
    dir.Write(cases[0].name, RandomBytes(cases[0].size, 1));
    dir.Write(cases[1].name, RandomBytes(cases[1].size, 2));
    Install(6);
    // Drive 2 looks for Floppy6B.dsk by default, so the .d13 image has to be named and attached by
    // hand. AttachImage counts drives from 0.
    Drive(1).fileName = "Floppy6B.d13";
    AttachImage(m, 6, 1);
    for (int drive = 0; drive < 2; ++drive) {
        SCOPED_TRACE(cases[drive].name);
        Read(drive == 0 ? kSwitchDrive1 : kSwitchDrive2);
        std::vector<uint8_t> first(cases[drive].length);
        for (auto& n : first) n = Read(kSwitchShiftData);
        EXPECT_EQ(Drive(drive).nibblePosition, 0);
        for (int i = 0; i < cases[drive].length; ++i) ASSERT_EQ(Read(kSwitchShiftData), first[i]) << i;
        EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.begin() + 3), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
    }
}

TEST_F(FloppyController, SwitchValues) {
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 1));
    Install(6);
    // The steps run in sequence on one controller, each value depending on those before. Motor,
    // latch and mode switches give the selected drive, 0 or 1. The low switches come in pairs, 2p
    // for phase p off and 2p+1 for on, and give the head position: switch 3 turns phase 1 on and
    // moves the head to 1, switch 5 turns phase 2 on and moves it to 2.
    struct Case {
        int sw;
        uint8_t value;
    } steps[] = {
        {kSwitchMotorOn, 0}, {kSwitchDrive2, 1}, {kSwitchMotorOn, 1},   {kSwitchMotorOff, 1},  {kSwitchLoadLatch, 1},
        {kSwitchWriteMode, 1}, {kSwitchDrive1, 0}, {kSwitchMotorOff, 0}, {kSwitchLoadLatch, 0}, {kSwitchReadMode, 0},
        {kSwitchWriteMode, 0}, {1, 0},            {3, 1},               {2, 1},               {5, 2},  {4, 2},
    };
    for (const Case& c : steps) EXPECT_EQ(Read(c.sw), c.value) << "switch " << c.sw;
    EXPECT_TRUE(Drive(0).Has(kWriteMode));
    EXPECT_TRUE(Drive(1).Has(kWriteMode)) << "the mode is the controller's, so both drives have it";
    Read(kSwitchReadMode);
    EXPECT_FALSE(Drive(1).Has(kWriteMode));

    // In read mode a write still reaches the latch; a read of the same switch then replaces the
    // value.
    Write(kSwitchLoadLatch, 0xB7);
    EXPECT_EQ(Drive(0).dataLatch, 0xB7);
    Read(kSwitchLoadLatch);
    EXPECT_EQ(Drive(0).dataLatch, 12) << "a read loads twice the slot number";
    Write(kSwitchWriteMode, 0);
    Write(kSwitchLoadLatch, 0xB7);
    EXPECT_EQ(Read(kSwitchShiftData), 0xB7) << "a shift in write mode gives the latch";
}

TEST_F(FloppyController, StepperMovesTheHeadAsARing) {
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 1));
    Install(6);
    // The phases form a ring of four. One place ahead of the last phase steps up, also from 3 to
    // 0, and one place behind steps down. For phases two apart the larger number wins: 2 after 0
    // goes up from 6 to 7, 1 after 3 goes down to 5. A repeated phase moves nothing, and the head
    // stops at 0 and 79.
    struct Case {
        const char* what;
        int startHead;
        int startPhase;
        std::vector<int> phases;
        int head;
    } cases[] = {
        {"phases 1 2 3 0 1 from 0", 0, 0, {1, 2, 3, 0, 1}, 5},
        {"3 after 0 steps down", 6, 0, {3}, 5},
        {"0 after 3 steps up", 6, 3, {0}, 7},
        {"the same phase twice", 6, 2, {3, 3, 3}, 7},
        {"2 apart after a smaller one", 6, 0, {2}, 7},
        {"2 apart after a larger one", 6, 3, {1}, 5},
        {"not below 0", 0, 0, {3, 2, 1, 0}, 0},
        {"not above 79", 79, 1, {2, 3, 0, 1}, 79},
        {"down from 79", 79, 1, {0, 3}, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drive(0).headPosition = static_cast<uint8_t>(c.startHead);
        Drive(0).lastPhase = static_cast<uint8_t>(c.startPhase);
        Phases(c.phases);
        EXPECT_EQ(Drive(0).headPosition, c.head);
        EXPECT_EQ(Read(2 * c.phases.back()), c.head) << "a phase switched off gives the head position";
        EXPECT_EQ(Drive(0).lastPhase, c.phases.back()) << "switching a phase off changes nothing";
    }
}

TEST_F(FloppyController, EachDriveHasItsOwnHead) {
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 1));
    dir.Write("Floppy6B.dsk", RandomBytes(test::kImage16Size, 2));
    Install(6);
    Phases({1, 2});
    Read(kSwitchDrive2);
    Phases({1});
    EXPECT_EQ(Drive(0).headPosition, 2);
    EXPECT_EQ(Drive(1).headPosition, 1);
    Read(kSwitchDrive1);
    // Drive 1 goes from phase 2 back to phase 1, so its head steps down from 2 to 1. With a last
    // phase shared by both drives, drive 2's phase 1 would make this a repeat and the head would
    // stay at 2.
    Phases({1});
    EXPECT_EQ(Drive(0).headPosition, 1) << "drive 1 still had phase 2 as its last";
}

// Only the move from an odd half-track to the even one below keeps the track.
TEST_F(FloppyController, MovesThatKeepTheLoadedTrack) {
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 1));
    Install(6);
    struct Case {
        int head;
        int lastPhase;
        int phase;
        bool kept;
    } cases[] = {{5, 1, 0, true}, {4, 0, 3, false}, {4, 0, 1, false}, {5, 1, 2, false}, {0, 0, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.head << " with phase " << c.phase);
        Drive(0).headPosition = static_cast<uint8_t>(c.head);
        Drive(0).lastPhase = static_cast<uint8_t>(c.lastPhase);
        // Forces the next shift to load the track for this case's head position, so the flag does
        // not come from the case before.
        Drive(0).Clear(kTrackLoaded);
        Read(kSwitchShiftData);
        ASSERT_TRUE(Drive(0).Has(kTrackLoaded));
        Phases({c.phase});
        EXPECT_EQ(Drive(0).Has(kTrackLoaded), c.kept);
    }
}

// The keys of a FLOPPY section, read from the configuration text.
class FloppyKeys : public FloppyFixture {
protected:
    // Runs only the card's configure step on the given keys, from offset 0 of the text, with $1A
    // as the end mark. No image is opened here. The cursor is set when configure returns, so after
    // an exit it keeps its earlier value.
    test::ExitOutcome Configure(const std::string& keys) {
        text_.assign(keys.begin(), keys.end());
        text_.push_back(0x1A);
        // The pointer is taken after the last push_back, because growing the vector can move its
        // bytes.
        m.config.text = text_.data();
        m.run.configurationInProgress = true;
        return RunCapturingExit([&] { cursor_ = FloppyControllerDevice.configure(m, 6, 0); });
    }
    // A member rather than a local, because the machine's configuration keeps pointing into it
    // after Configure returns.
    std::vector<uint8_t> text_;
    ConfigCursor cursor_ = 0;
};

// A named image that is missing is told; the drive stays empty.
TEST_F(FloppyKeys, KeysNameTheImagesByTheirFirstLetter) {
    dir.Write("one.dsk", RandomBytes(test::kImage16Size, 1));
    // Besides the first letter in either case, this covers spaces around the equals sign, quotes
    // that are not part of the name, and a trailing comment.
    auto outcome = Configure("ALPHA = one.dsk\nb=\"Two.DSK\" ; drive 2\n[SLOT 5]\n");
    ASSERT_FALSE(outcome.exited) << outcome.standardError;
    EXPECT_EQ(Drive(0).fileName, "one.dsk");
    EXPECT_EQ(Drive(1).fileName, "Two.DSK");
    EXPECT_EQ(text_[cursor_], '[') << "the next section's header is left for the reader";
    auto attached = RunCapturingExit([&] { AttachDrives(); });
    EXPECT_TRUE(Drive(0).Has(kDiskPresent));
    EXPECT_FALSE(Drive(1).Has(kDiskPresent));
    EXPECT_EQ(attached.standardError, "apple2: slot 6 drive 2: no image file Two.DSK; the drive is empty\n");
}

// A name the configuration cannot hold whole is refused, not cut into the
// name of another file.
TEST_F(FloppyKeys, TooLongANameIsRefused) {
    // A file with exactly the 63-character cut name exists, so a name shortened to fit would open
    // it in drive 1 and fail the test. Drive 2 names that file in full.
    const std::string cut(63, 'N');
    dir.Write(cut, RandomBytes(test::kImage16Size, 1));
    auto outcome = Configure("A=" + cut + "NN.dsk\nB=" + cut + "\n");
    ASSERT_FALSE(outcome.exited) << outcome.standardError;
    EXPECT_EQ(outcome.standardError, "apple2: slot 6 drive 1: image name " + cut +
                                         "... is longer than 63 characters; the drive is empty\n");
    auto attached = RunCapturingExit([&] { AttachDrives(); });
    EXPECT_FALSE(Drive(0).Has(kDiskPresent));
    EXPECT_TRUE(Drive(1).Has(kDiskPresent)) << "63 characters fit";
    // The refusal was told during configuration, so attaching adds no second message.
    EXPECT_EQ(attached.standardError, "");
}

TEST_F(FloppyKeys, Errors) {
    // A name can be missing before a line end or before the end mark of the text, hence two cases
    // with the same error.
    struct Case {
        const char* keys;
        const char* error;
    } cases[] = {
        {"C=disk.dsk\n", "Invalid parameter error\r\n"},
        {"A=\n", "Missing file name\r\n"},
        {"A=", "Missing file name\r\n"},
        {"B disk.dsk\n", "Parameter assignment error\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto outcome = Configure(c.keys);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.standardError, c.error);
    }
}

}  // namespace
}  // namespace a2
