// An image file that is there but cannot be opened (its permissions, no
// descriptor left) leaves its drive empty and is told; at start-up a
// descriptor shortage is the fatal error 0.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/startup.h"
#include "tests/cards/floppy_fixture.h"
#include "tests/support/capture_stderr.h"

namespace a2 {
namespace {

using test::RandomBytes;
using test::RunCapturingExit;

class ImageOpen : public test::FloppyFixture {
protected:
    // In a process of its own, with every descriptor taken: exits with 0 when
    // a disk change is told and leaves the drive empty, and the start-up's
    // opening ends the program with error 0 and the reason.
    [[noreturn]] void OpenWithoutDescriptors() {
        Install(6);  // here, so that the test's own process holds no lock on the image
        if (!Drive(0).Has(kDiskPresent)) std::_Exit(2);
        Drive(0).file.Close();  // its descriptor taken too, not freed by the change
        std::vector<int> taken;
        auto change = RunCapturingExit([&] {
            for (int fd; (fd = ::dup(0)) >= 0;) taken.push_back(fd);
            AttachImage(m, 6, 0);
        });
        const bool changeTold = !change.exited && !Drive(0).Has(kDiskPresent) &&
                                change.standardError ==
                                    "apple2: slot 6 drive 1: cannot open Floppy6A.dsk: Too many open files; the drive "
                                    "is empty\n";
        auto start = RunCapturingExit([&] { OpenDiskImages(m); });
        const bool startFatal = start.exited && start.code == kExitFatalError &&
                                start.standardError.rfind(
                                    "Not enough memory for emulator\r\napple2: slot 6 drive 1: cannot open Floppy6A.dsk: "
                                    "Too many open files; the drive is empty\n",
                                    0) == 0;
        std::_Exit(changeTold && startFatal ? 0 : 1);
    }
};

using ImageOpenDeathTest = ImageOpen;

TEST_F(ImageOpenDeathTest, NoDescriptorLeftIsToldAndFatalAtStartUp) {
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 1));
    EXPECT_EXIT(OpenWithoutDescriptors(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ImageOpen, UnreadableImageIsToldAndTheDriveEmpty) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    dir.Write("Floppy6A.dsk", RandomBytes(test::kImage16Size, 1));
    ASSERT_EQ(::chmod((dir.path() / "Floppy6A.dsk").c_str(), 0), 0);
    auto outcome = RunCapturingExit([&] { Install(6); });
    EXPECT_FALSE(outcome.exited);
    EXPECT_FALSE(Drive(0).Has(kDiskPresent));
    EXPECT_EQ(outcome.standardError,
              "apple2: slot 6 drive 1: cannot open Floppy6A.dsk: Permission denied; the drive is empty\n");
}

}  // namespace
}  // namespace a2
