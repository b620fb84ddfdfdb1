/*
 * Checks the order in which directories are searched for the machine's files: first the list built
 * from the user's settings and the program's path, then the choice made for each file name among
 * real temporary directories.
 */
#include "host/file_search.h"

#include <gtest/gtest.h>

#include "core/file_places.h"
#include "core/machine.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

namespace fs = std::filesystem;

TEST(FileSearch, TheUsersPlaceThenTheInstalledOne) {
    struct Case {
        const char* xdg;
        const char* home;
        std::vector<fs::path> expected;
    } cases[] = {
        {"/x/conf", "/home/me", {"/x/conf/apple2", "/opt/a2/share/apple2"}},
        {nullptr, "/home/me", {"/home/me/.config/apple2", "/opt/a2/share/apple2"}},
        {"rel/conf", "/home/me", {"/home/me/.config/apple2", "/opt/a2/share/apple2"}},  // XDG: relative is ignored
        {nullptr, nullptr, {"/opt/a2/share/apple2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "unset");
        EXPECT_EQ(LaterDirectories(c.xdg, c.home, "/opt/a2/bin/apple2"), c.expected);
    }
}

TEST(FileSearch, FileByFileTheFirstPlaceHoldingItWins) {
    test::TempDirectory here, user, installed;
    Machine m;
    m.directory = here.path();
    m.laterDirectories = {user.path(), installed.path()};
    installed.Write("Apple.ROM", "i");
    installed.Write("Floppy.ROM", "i");
    // Apple.ROM is now in two places and Floppy.ROM in one, so a search that settled on one
    // directory for all files would fail.
    user.Write("Apple.ROM", "u");
    EXPECT_EQ(FileDirectory(m, "Apple.ROM"), user.path());
    EXPECT_EQ(FileDirectory(m, "Floppy.ROM"), installed.path());
    // Written after the first lookup, so an answer remembered from then would fail here.
    here.Write("Apple.ROM", "h");
    EXPECT_EQ(FileDirectory(m, "Apple.ROM"), here.path());
    EXPECT_EQ(FileDirectory(m, "Serial.ROM"), here.path()) << "found nowhere: the first place";
    EXPECT_EQ(FileDirectory(m, "/abs/Game.dsk"), here.path()) << "an absolute name is itself";
    EXPECT_EQ(SearchedDirectories(m), here.path().string() + ", " + user.path().string() + ", " + installed.path().string());

    // The later directories set above are still in m, so this call has to clear them.
    PlaceMachineFiles(m, "/only/here");
    EXPECT_EQ(m.directory, "/only/here");
    EXPECT_TRUE(m.laterDirectories.empty());
}

}  // namespace
}  // namespace a2
