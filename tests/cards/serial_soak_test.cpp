// A megabyte each way through the serial card and a pseudo-terminal, with a
// program that polls the card's registers twice a character time (the same
// accesses the processor makes) and a peer that writes and reads as fast as it
// can.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/cards/serial_card_fixture.h"

namespace a2 {
namespace {

constexpr size_t kSoakBytes = 1 << 20;
constexpr uint16_t kData = 0xC098;
constexpr uint16_t kStatus = 0xC099;
constexpr uint8_t kStatusOverrun = 0x04;
constexpr uint8_t kStatusReceiveFull = 0x08;
constexpr uint8_t kStatusTransmitEmpty = 0x10;

// Byte i from the peer is i mod 256, so a gap after an overrun shows its length.
uint8_t PeerByte(size_t i) { return static_cast<uint8_t>(i); }
uint8_t ProgramByte(size_t i) { return static_cast<uint8_t>(i * 0x9E3779B1u >> 13); }

// Sends the peer's megabyte and keeps what the program sends, until both are done.
std::string RunPeer(int fd) {
    std::string received;
    size_t sent = 0;
    char buffer[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while ((sent < kSoakBytes || received.size() < kSoakBytes) && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, static_cast<short>(POLLIN | (sent < kSoakBytes ? POLLOUT : 0)), 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        if (p.revents & POLLIN) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) received.append(buffer, static_cast<size_t>(n));
        }
        if ((p.revents & POLLOUT) && sent < kSoakBytes) {
            size_t count = std::min(sizeof buffer, kSoakBytes - sent);
            for (size_t i = 0; i < count; ++i) buffer[i] = static_cast<char>(PeerByte(sent + i));
            ssize_t n = ::write(fd, buffer, count);
            if (n > 0) sent += static_cast<size_t>(n);
        }
    }
    return received;
}

using SerialSoak = test::SerialCardMachine;

// Every byte the program sends arrives; of the peer's bytes the program reads
// each in order, and would skip some only right where the status reports an
// overrun: polling within a character time, it never does, however the host
// shares out its time between the program and the peer.
TEST_F(SerialSoak, MegabyteEachWayAtFullSpeed) {
    ASSERT_TRUE(Configured(""));  // 1200 baud: 8,504 cycles a character
    auto peer = Peer(0);
    std::string peerReceived;
    std::thread peerThread([&] { peerReceived = RunPeer(peer->Descriptor()); });

    size_t sent = 0;
    size_t expected = 0;  // the index of the next peer byte
    size_t overruns = 0;
    size_t lost = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while ((sent < kSoakBytes || expected < kSoakBytes) && std::chrono::steady_clock::now() < deadline) {
        uint8_t status = Read(kStatus);
        if (status & kStatusReceiveFull) {
            uint8_t byte = Read(kData);
            size_t skipped = 0;
            if (status & kStatusOverrun) {
                ++overruns;
                while (++skipped < 256 && PeerByte(expected + skipped) != byte) {
                }
            }
            ASSERT_EQ(byte, PeerByte(expected + skipped)) << "peer byte " << expected;
            lost += skipped;
            expected += skipped + 1;
        }
        if ((status & kStatusTransmitEmpty) && sent < kSoakBytes) Write(kData, ProgramByte(sent++));
        Pass(4'000);
    }
    peerThread.join();

    EXPECT_EQ(expected, kSoakBytes);
    EXPECT_EQ(overruns, 0u);
    EXPECT_EQ(lost, 0u);
    ASSERT_EQ(peerReceived.size(), kSoakBytes);
    for (size_t i = 0; i < kSoakBytes; ++i) ASSERT_EQ(static_cast<uint8_t>(peerReceived[i]), ProgramByte(i)) << "program byte " << i;
}

}  // namespace
}  // namespace a2
