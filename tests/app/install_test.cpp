// The program installed with cmake --install into a prefix of its own and run
// from another directory, as a user runs it: it finds its files in the current
// directory, then $XDG_CONFIG_HOME/apple2, then the installed share/apple2,
// file by file, or in the --dir directory alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/idle_rom.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

namespace fs = std::filesystem;

// A system ROM that idles, told apart by its first byte (at $D000).
std::string MarkedRom(char mark) {
    std::string rom = IdleRom();
    rom[0] = mark;
    return rom;
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new TempDirectory;
        std::string command = "cmake --install '" APPLE2_BUILD_DIR "' --prefix '" + prefix_->path().string() +
                              "' >'" + (prefix_->path() / "install.log").string() + "' 2>&1";
        installed_ = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() { delete prefix_; }

    void SetUp() override {
        ASSERT_TRUE(installed_) << prefix_->Read("install.log");
        fs::create_directories(work.path() / "config" / "apple2");
        fs::create_directories(work.path() / "here");
        fs::create_directories(work.path() / "mine");
    }

    // Runs the installed program in work/here with HOME and XDG_CONFIG_HOME
    // pointing into work, so that the user's own files play no part.
    int Run(const std::string& arguments, const std::string& script) {
        work.Write("here/steps.script", script);
        std::string command = "cd '" + (work.path() / "here").string() + "' && HOME='" + work.path().string() +
                              "' XDG_CONFIG_HOME='" + (work.path() / "config").string() + "' '" +
                              (prefix_->path() / "bin" / "apple2").string() +
                              "' --headless --no-audio --script steps.script --timeout 30 " + arguments +
                              " >'" + (work.path() / "out.txt").string() + "' 2>'" +
                              (work.path() / "err.txt").string() + "' </dev/null";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static TempDirectory* prefix_;
    static bool installed_;
    TempDirectory work;
};

TempDirectory* Installed::prefix_ = nullptr;
bool Installed::installed_ = false;

TEST_F(Installed, TheFilesAreWhereAPackageWantsThem) {
    for (const char* file : {"bin/apple2", "share/apple2/Apple.ROM", "share/apple2/Floppy.ROM", "share/apple2/Serial.ROM",
                             "share/apple2/Floppy6A.dsk", "share/apple2/docs/README.md",
                             "share/apple2/docs/automation.md", "share/man/man1/apple2.1",
                             "share/applications/apple2.desktop", "share/icons/hicolor/scalable/apps/apple2.svg"})
        EXPECT_TRUE(fs::is_regular_file(prefix_->path() / file)) << file;
}

TEST_F(Installed, BootsTheDemoDiskFromAnyDirectoryOnTheInstalledFirmware) {
    ASSERT_EQ(Run("", "wait-screen \"PRESS 1-5 OR M:\" 10000\nscreen -\nquit\n"), 0) << work.Read("err.txt");
    EXPECT_EQ(work.Read("out.txt").substr(0, 40), "        APPLE ][ DEMO DISK MENU         ");
}

// The first place holding Apple.ROM wins; the others' files (Floppy.ROM, the
// disk) still come from the installed share/apple2.
TEST_F(Installed, AppleRomFromEachPlaceInTurn) {
    const std::string installedMark = prefix_->Read("share/apple2/Apple.ROM").substr(0, 1);
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<uint8_t>(installedMark[0]));
    const std::string peek = "peek D000\nquit\n";
    ASSERT_EQ(Run("", peek), 0) << work.Read("err.txt");
    EXPECT_EQ(work.Read("out.txt"), "D000: " + std::string(text) + "\n") << "the installed one";

    work.Write("config/apple2/Apple.ROM", MarkedRom('\x22'));
    ASSERT_EQ(Run("", peek), 0) << work.Read("err.txt");
    EXPECT_EQ(work.Read("out.txt"), "D000: 22\n") << "the user's own, in $XDG_CONFIG_HOME/apple2";

    work.Write("here/Apple.ROM", MarkedRom('\x11'));
    ASSERT_EQ(Run("", peek), 0) << work.Read("err.txt");
    EXPECT_EQ(work.Read("out.txt"), "D000: 11\n") << "the current directory's";

    work.Write("mine/Apple.ROM", MarkedRom('\x33'));
    work.Write("mine/Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n");
    ASSERT_EQ(Run("--dir ../mine", peek), 0) << work.Read("err.txt");
    EXPECT_EQ(work.Read("out.txt"), "D000: 33\n") << "--dir's alone";
}

TEST_F(Installed, DirIsTheOnlyPlaceLookedIn) {
    EXPECT_EQ(Run("--dir ../mine", "quit\n"), 3);
    EXPECT_EQ(work.Read("err.txt").substr(0, 23), "Missing system ROM file");
}

}  // namespace
}  // namespace a2::test
