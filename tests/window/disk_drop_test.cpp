// A file dropped on the window changes the disk, Shift choosing drive 2, and
// the title names the disks for a while.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host_interrupts.h"
#include "window/host_input.h"
#include "host/tick_source.h"
#include "tests/cards/floppy_fixture.h"

namespace a2 {
namespace {

class SdlDiskDrop : public test::FloppyFixture {
protected:
    void Drop(const std::string& name, SDL_Keymod mod) {
        SDL_SetModState(mod);
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        e.drop.file = SDL_strdup((dir.path() / name).c_str());
        input.HandleEvent(e);
        SDL_SetModState(KMOD_NONE);
    }
    // The emulation thread takes the change; the window's loop then shows it.
    bool ServiceThenPumpUntilNewTitle() {
        size_t seen = titles.size();
        ServiceHostInterrupts(m, true);
        for (int i = 0; i < 100 && titles.size() == seen; ++i) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 20)) input.HandleEvent(e);
        }
        return titles.size() > seen;
    }

    TickSource ticks;
    std::vector<std::string> titles;
    SdlHostInput input{m, ticks, "none", [this](const std::string& t) { titles.push_back(t); }};
};

TEST_F(SdlDiskDrop, DroppedFileGoesIntoDriveOneOrWithShiftDriveTwo) {
    dir.Write("one.dsk", test::RandomBytes(test::kImage16Size, 1));
    dir.Write("two.po", test::RandomBytes(test::kImage16Size, 2));
    Install(6);
    Drop("one.dsk", KMOD_NONE);
    EXPECT_FALSE(Drive(0).Has(kDiskPresent)) << "changed on the emulation thread";
    ASSERT_TRUE(ServiceThenPumpUntilNewTitle());
    EXPECT_EQ(titles.back(), "Apple ][ - slot 6: drive 1 one.dsk, drive 2 empty");
    EXPECT_TRUE(Drive(0).Has(kDiskPresent));

    Drop("two.po", KMOD_LSHIFT);
    ASSERT_TRUE(ServiceThenPumpUntilNewTitle());
    EXPECT_EQ(titles.back(), "Apple ][ - slot 6: drive 1 one.dsk, drive 2 two.po");
    EXPECT_EQ(Drive(1).format, &ProDosOrderFormat);
}

}  // namespace
}  // namespace a2
