// Start-up errors as the user sees them: the machine's own message exactly,
// CR LF and all, then one line saying where (the file and the directories
// looked in, or the line of Apple.INI), and status 3.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/idle_rom.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

namespace fs = std::filesystem;

TEST(StartUpErrors, TheMessageThenWhereThenStatusThree) {
    // The installed place is share/apple2 beside the program's bin/.
    const std::string share = (fs::canonical(APPLE2_BINARY).parent_path().parent_path() / "share" / "apple2").string();
    struct Case {
        const char* rom;  // "idle", "short" or none
        const char* ini;  // Apple.INI, none when null
        const char* message;
        std::string where;
        const char* unreadable = nullptr;  // a file there that cannot be opened
    } cases[] = {
        {nullptr, nullptr, "Missing system ROM file\r\n", "Apple.ROM not found in ., CONFIG, " + share},
        {"short", nullptr, "Bad system ROM image\r\n", "in ./Apple.ROM"},
        {"idle", "[CPU]\nMODE = SIDEWAYS\n", "Invalid CPU mode value\r\n", "./Apple.INI line 2: MODE = SIDEWAYS"},
        {"idle", "TYPE = MIXED\n", "Parameter outside of section error\r\n", "./Apple.INI line 1: TYPE = MIXED"},
        {"idle", "[CPU]\r\n\r\n  [SLOT 9]  \r\nTYPE=EMPTY\r\n", "Invalid slot number\r\n", "./Apple.INI line 3: [SLOT 9]"},
        {"idle", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 6]\nTYPE = FLOPPY\n", "Missing floppy controller ROM file\r\n",
         "Floppy.ROM not found in ., CONFIG, " + share},
        {"idle", nullptr, "Missing system ROM file\r\n", "./Apple.ROM: Permission denied", "Apple.ROM"},
        {"idle", "[SLOT 1]\nTYPE=EMPTY\n", "Configuration file error\r\n", "./Apple.INI: Permission denied", "Apple.INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TempDirectory home, dir;
        const std::string config = (home.path() / "config").string();
        if (c.rom) dir.Write("Apple.ROM", std::string(c.rom) == "idle" ? IdleRom() : IdleRom().substr(0, 100));
        if (c.ini) dir.Write("Apple.INI", c.ini);
        // Permissions hold for root only through another user: the program then
        // runs as nobody, in directories it may use.
        std::string user;
        if (c.unreadable) {
            fs::permissions(dir.path() / c.unreadable, fs::perms::none);
            fs::permissions(dir.path(), fs::perms::all);
            fs::permissions(home.path(), fs::perms::all);
            if (::geteuid() == 0) user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        }
        std::string command = "cd '" + dir.path().string() + "' && HOME='" + home.path().string() +
                              "' XDG_CONFIG_HOME='" + config + "' " + user + "'" APPLE2_BINARY
                              "' --headless --no-audio --timeout 10 >out.txt 2>err.txt </dev/null";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        std::string where = c.where;
        if (size_t at = where.find("CONFIG"); at != std::string::npos) where.replace(at, 6, config + "/apple2");
        EXPECT_EQ(dir.Read("err.txt"), std::string(c.message) + "apple2: " + where + "\n");
    }
}

}  // namespace
}  // namespace a2::test
