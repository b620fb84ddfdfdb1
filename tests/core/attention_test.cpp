/*
 * Checks how raised events reach their handlers at an instruction boundary. An event is a bit in
 * the machine's flags, but the dispatcher looks at the flags only once the processor's attention
 * word asks for it, either through the attention bit or through host work such as a tick. It then
 * runs the handlers of the pending bits, lowest first. Most tests call the dispatcher directly and
 * read the order from a shared list, so that list's pointer must be set before a recording handler
 * runs and cleared before the list goes away.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/attention.h"
#include "core/cpu/cpu.h"
#include "core/machine.h"
#include "core/startup.h"

namespace a2 {
namespace {

// Records which handlers ran, in order, for the machine under test.
std::vector<int>* g_ran = nullptr;

// A handler receives nothing but the machine, so its bit number has to come from the template
// argument.
template <int Bit>
void Record(Machine&) {
    g_ran->push_back(Bit);
}

class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        m.memory.apple = MapAppleMemory();
        g_ran = &ran;
        auto& h = m.attention.handlers;
        h[0] = Record<0>, h[1] = Record<1>, h[2] = Record<2>, h[3] = Record<3>;
        h[4] = Record<4>, h[5] = Record<5>, h[6] = Record<6>, h[7] = Record<7>;
    }
    // The pointer refers to a member of this fixture, which is about to be destroyed.
    void TearDown() override { g_ran = nullptr; }
    // Replaces the flags instead of adding to them, and sets the attention bit itself, because
    // flags alone do not make the dispatcher run anything.
    void Dispatch(uint8_t flags) {
        m.attention.flags = flags;
        m.cpu.SetAttention();
        AttentionDispatcher(m);
    }
    Machine m;
    std::vector<int> ran;
};

TEST_F(Dispatcher, RunsPendingHandlersInBitOrder) {
    // $A5 is 1010 0101 in binary, which is bits 0, 2, 5 and 7.
    Dispatch(0xA5);
    EXPECT_EQ(ran, (std::vector<int>{0, 2, 5, 7}));
    EXPECT_EQ(m.cpu.attention.load() & kCpuAttention, 0) << "the dispatcher clears the attention bit";
}

TEST_F(Dispatcher, WorksOnACopyOfTheFlags) {
    // A handler that clears a later bit does not stop that handler; one that raises
    // a bit not in the copy waits for a later pass.
    m.attention.handlers[1] = [](Machine& machine) {
        g_ran->push_back(1);
        ClearEvent(machine, kEventExit);
        RaiseEvent(machine, 0x08);
    };
    m.attention.handlers[7] = Record<7>;
    Dispatch(0x82);
    EXPECT_EQ(ran, (std::vector<int>{1, 7}));
    // From $82 the first handler removes $80 and adds $08, leaving $0A. Bit 1 is still set because
    // the dispatcher does not clear an event's flag; that is up to its handler.
    EXPECT_EQ(m.attention.flags.load(), 0x0A);
}

// All eight events are raised, yet without the attention bit and with no tick waiting none is
// delivered. The host bit is cleared all the same.
TEST_F(Dispatcher, NothingRunsWithoutTheAttentionBit) {
    m.attention.flags = 0xFF;
    m.cpu.attention = kHostAttention;  // only host interrupts to service
    AttentionDispatcher(m);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(m.cpu.attention.load(), 0);
}

// The attention bit has to be cleared before the handlers run; clearing it afterwards would lose
// the request made here. The handler runs once in this call, as the new request waits for the next
// one.
TEST_F(Dispatcher, HandlerMaySetTheBitToRunAgainAfterTheNextInstruction) {
    m.attention.handlers[0] = [](Machine& machine) {
        g_ran->push_back(0);
        machine.cpu.SetAttention();
    };
    Dispatch(0x01);
    EXPECT_EQ(ran, std::vector<int>{0});
    EXPECT_NE(m.cpu.attention.load() & kCpuAttention, 0);
}

TEST_F(Dispatcher, ExitStillRunsAfterAnEarlierHandlerClearedIt) {
    InstallAttentionHandlers(m);
    m.attention.handlers[0] = [](Machine& machine) { ClearEvent(machine, kEventExit); };
    m.attention.flags = 0x81;
    m.cpu.SetAttention();
    EXPECT_THROW(AttentionDispatcher(m), ProgramExit);
}

TEST(ResetEvent, ResetsTheProcessorAndFetchesFromTheResetVector) {
    Machine m;
    m.memory.apple = MapAppleMemory();
    InstallAttentionHandlers(m);
    // The slot table already holds the default devices' reset functions, though no card has been
    // configured here. Empty ones keep the test to the processor.
    for (int slot = 0; slot < 8; ++slot) m.slots.table.reset[slot] = [](Machine&, int) {};
    uint8_t* ram = m.Ram();
    ram[0xFFFC] = 0x34, ram[0xFFFD] = 0x12, ram[0x1234] = 0xEA, ram[0x0300] = 0x5A;
    m.cpu.a = 1, m.cpu.x = 2, m.cpu.y = 3, m.cpu.s = 0x40, m.cpu.p = 0xFF;
    m.attention.flags = kEventReset;
    m.cpu.SetAttention();
    AttentionDispatcher(m);
    // The vector is stored low byte first, so $34 and $12 give $1234. The reset also fetches the
    // opcode there, which moves the program counter on to $1235.
    EXPECT_EQ(m.cpu.pc, 0x1235);
    EXPECT_EQ(m.cpu.opcode, 0xEA);
    // The registers started with nonzero values, and their OR is zero only if every one of the
    // four was cleared.
    EXPECT_EQ(m.cpu.a | m.cpu.x | m.cpu.y | m.cpu.p, 0);
    EXPECT_EQ(m.cpu.s, 0xFF);
    EXPECT_EQ(m.attention.flags.load(), 0);
    EXPECT_EQ(ram[0x0300], 0x5A) << "memory stays as it was";
}

TEST(RaiseAttention, SetsTheBitOnlyAtABoundaryOfTheInstructionStream) {
    Machine m;
    struct Case {
        uint8_t flags;
        bool atBoundary;
        bool expectBit;
    } cases[] = {{0x00, true, false}, {0x04, true, true}, {0x04, false, false}, {0x01, true, true}};
    for (const Case& c : cases) {
        // Clears the bit left by the previous row, which would otherwise make a row that expects
        // none fail.
        m.cpu.attention = 0;
        m.attention.flags = c.flags;
        m.host.atInstructionBoundary = c.atBoundary;
        RaiseAttention(m);
        EXPECT_EQ((m.cpu.attention.load() & kCpuAttention) != 0, c.expectBit)
            << "flags " << int(c.flags) << " boundary " << c.atBoundary;
    }
}

// Nothing sets the attention bit for the event here. Servicing the tick is what gets the raised
// flag delivered in the same call.
TEST(HostInterrupts, TicksAreServicedAtTheNextBoundaryAndDeliverPendingEvents) {
    Machine m;
    m.memory.apple = MapAppleMemory();
    std::vector<int> ran;
    g_ran = &ran;
    m.attention.handlers[2] = Record<2>;
    RaiseEvent(m, kEventDebugger);  // a key action only sets the flag
    PostTick(m);
    AttentionDispatcher(m);
    EXPECT_EQ(ran, std::vector<int>{2});
    EXPECT_EQ(m.timer.ticks, 1u);
    g_ran = nullptr;
}


TEST(HostInterrupts, ATickArrivingWhileTicksAreServicedWaitsForTheNextBoundary) {
    Machine m;
    m.memory.apple = MapAppleMemory();
    m.timer.slowdownCount = 100;  // each tick waits 7.5 ms
    PostTick(m);
    std::thread late([&] {
        // Once the first tick is taken, its service (and its wait) has begun.
        while (m.host.pendingTicks.load() != 0) std::this_thread::yield();
        PostTick(m);
    });
    AttentionDispatcher(m);
    // The second tick must have been posted before the host bit is examined, so the thread is
    // joined first. The dispatcher has to clear that bit before it services ticks, or it would
    // wipe out the late request.
    late.join();
    // Dropping it would let the machine run a whole tick period unslowed.
    EXPECT_NE(m.cpu.attention.load() & kHostAttention, 0);
    AttentionDispatcher(m);
    EXPECT_EQ(m.timer.ticks, 2u);
}

}  // namespace
}  // namespace a2
