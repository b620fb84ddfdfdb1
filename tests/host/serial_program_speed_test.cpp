// Programs built with ca65 that receive and echo bursts through the serial
// card, run by the emulator program with a terminal's end of the pseudo-terminal
// as the far end: at the real speed (1 ms slices with sleeps between) as at the
// highest, every byte arrives in order and every echo comes back, since the
// line's character times count emulated cycles. One receives in its interrupt
// routine only, reached through the project's ROM.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>

#include "tests/cards/serial_card_fixture.h"
#include "tests/support/idle_rom.h"
#include "tests/support/program_process.h"

namespace a2 {
namespace {

using namespace std::string_literals;
using test::ProgramProcess;
using test::TestPipe;

constexpr size_t kBurst = 2000;  // what the receiving program counts

std::string Burst() {
    std::string bytes;
    for (size_t i = 0; i < kBurst; ++i) bytes.push_back(static_cast<char>(i * 7 + i / 256));
    return bytes;
}

// The program, the baud rate of the card, the speed.
using Run = std::tuple<std::string, std::string, std::string>;

class SerialProgramSpeed : public ::testing::TestWithParam<Run> {
protected:
    SerialProgramSpeed() {
        const auto& [program, baud, speed] = GetParam();
        if (program == "serial_irq_receive")  // its handler is reached through the ROM's user vector
            std::filesystem::copy_file(std::filesystem::path(APPLE2_BUILD_DIR) / "demo" / "Apple.ROM",
                                       dir_.path() / "Apple.ROM");
        else
            dir_.Write("Apple.ROM", test::IdleRom());
        dir_.Write("Serial.ROM", test::SerialRomImage());
        dir_.Write("Apple.INI", std::string(test::kOtherSlotsEmpty) + "[CPU]\nTYPE = MIXED\n[SLOT 1]\nTYPE = SERIAL\nBAUD = " +
                                    baud + "\n");
        std::filesystem::copy_file(std::filesystem::path(APPLE2_BUILD_DIR) / "tests" / (program + ".bin"),
                                   dir_.path() / "program.bin");
    }

    // Starts the program and attaches a terminal to its COM1.
    void Start(TestPipe& notices) {
        const std::string speed = std::get<2>(GetParam());
        process_ = std::make_unique<ProgramProcess>(
            dir_.path(), "exec " + test::kApple2 + " --headless --no-audio --speed " + speed +
                             " --load program.bin@800 --run 800 --timeout 60 >out.bin " + notices.Redirect("2>"));
        notices.CloseWriteEnd();
        std::string line = notices.ReadLine(std::chrono::seconds(20));
        ASSERT_EQ(line.rfind("COM1: /dev/pts/", 0), 0u) << line;
        peer_ = std::make_unique<test::SerialPeer>(line.substr(6, line.size() - 7));
        ASSERT_TRUE(peer_->IsOpen());
    }

    // The program's end, with status 0: not at its time-out.
    void AwaitEnd() {
        ASSERT_TRUE(process_->Wait(std::chrono::seconds(60)));
        EXPECT_EQ(process_->Status(), 0) << "the program still waited for bytes at its time-out";
    }

    test::TempDirectory dir_;
    std::unique_ptr<ProgramProcess> process_;
    std::unique_ptr<test::SerialPeer> peer_;
};

using SerialReceiver = SerialProgramSpeed;
using SerialEcho = SerialProgramSpeed;

TEST_P(SerialReceiver, GetsEveryByteOfABurstInOrder) {
    TestPipe notices;
    ASSERT_NO_FATAL_FAILURE(Start(notices));
    peer_->Send(Burst());
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    std::string received = dir_.Read("out.bin");
    EXPECT_EQ(received.size(), kBurst);
    EXPECT_TRUE(received == Burst()) << "the bytes arrived out of order or changed";
}

TEST_P(SerialEcho, EveryByteOfABurstComesBack) {
    TestPipe notices;
    ASSERT_NO_FATAL_FAILURE(Start(notices));
    std::thread sender([this] { peer_->Send(Burst()); });
    std::string echoed = peer_->Receive(kBurst, std::chrono::seconds(10));
    sender.join();
    // The echo runs on until asked to end.
    process_->Signal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    EXPECT_EQ(echoed.size(), kBurst);
    EXPECT_TRUE(echoed == Burst()) << "the echo came back out of order or changed";
}

std::string RunName(const ::testing::TestParamInfo<Run>& info) {
    return std::get<1>(info.param) + "BaudAt" + (std::get<2>(info.param) == "real" ? "Real" : "Max");
}

INSTANTIATE_TEST_SUITE_P(Speeds, SerialReceiver,
                         ::testing::Combine(::testing::Values("serial_receive"s), ::testing::Values("9600"s, "19200"s),
                                            ::testing::Values("real"s, "max"s)),
                         RunName);
INSTANTIATE_TEST_SUITE_P(Interrupts, SerialReceiver,
                         ::testing::Combine(::testing::Values("serial_irq_receive"s), ::testing::Values("9600"s, "19200"s),
                                            ::testing::Values("real"s, "max"s)),
                         RunName);
INSTANTIATE_TEST_SUITE_P(Speeds, SerialEcho,
                         ::testing::Combine(::testing::Values("serial_echo"s), ::testing::Values("9600"s, "19200"s),
                                            ::testing::Values("real"s, "max"s)),
                         RunName);

}  // namespace
}  // namespace a2
