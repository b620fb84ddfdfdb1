// The interrupt request line as the processor sees it: taken only with I clear,
// at the boundary a 65C02 takes it (the line low by the end of an instruction's
// last but one cycle; a taken branch in its page looks a cycle earlier; CLI and
// PLP let one more instruction run, SEI is still interrupted), 7 cycles, the
// return address and P with B = 0 pushed, I set, through $FFFE; RTI returns.
#include "core/irq_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/attention.h"
#include "tests/core/cpu/cpu_fixture.h"

namespace a2::test {
namespace {

constexpr int kSlot = 4;
constexpr uint8_t kNop = 0xEA, kCli = 0x58, kSei = 0x78, kPlp = 0x28, kBra = 0x80, kBeq = 0xF0, kLdaZp = 0xA5;
constexpr uint16_t kNone = 0;

// What stops a run on each processor: the undefined $DB on the debugging
// one, STP on the W65C02S, a JAM on the NMOS 6502.
uint8_t StopOn(CpuChip chip) { return chip == CpuChip::Nmos6502 ? 0x02 : kStop; }

class IrqLineTest : public CpuTest {
protected:
    // The run on this processor, the vector's stop its own.
    void UseChip(CpuChip chip) {
        m.run.cpuChip = chip;
        Place(0xFFF8, {StopOn(chip)});
    }

    // The stop at $FFF8 that the vector leads to ends the run in the handler.
    // What the interrupt pushed, S standing below it.
    uint8_t Pushed(int above) const { return m.memory.apple[0x100 + ((m.cpu.s + above) & 0xFF)]; }
    uint16_t PushedReturn() const { return static_cast<uint16_t>(Pushed(2) | (Pushed(3) << 8)); }
    uint8_t PushedStatus() const { return Pushed(1); }

    void RunFrom(uint16_t start, const std::vector<uint8_t>& bytes, uint64_t lineLow, uint8_t status) {
        uint16_t at = start;
        for (uint8_t b : bytes) m.Ram()[at++] = b;
        SetStatus(status);
        SetIrqSource(m, kSlot, lineLow);
        m.host.quitRequested = false;
        m.cpu.stopped = false;  // the last run's STP or JAM: as after a reset
        SetProgramCounter(m, start);
        RunInstructions(m);
    }
};

struct Case {
    const char* what;
    uint16_t start;
    std::vector<uint8_t> program;
    uint64_t lineLow;  // the cycle from which the line is low; the program starts at cycle 0
    uint8_t status;
    uint16_t resumesAt;  // the return address pushed; kNone: not taken
};

TEST_F(IrqLineTest, TakenAtTheBoundaryA65C02TakesItAt) {
    const std::vector<uint8_t> nops = {kNop, kNop, kNop, kNop, kNop, kNop, kNop, kNop, kStop};
    const Case cases[] = {
        // NOPs end at cycles 2, 4, 6 ...: the line must be low by the last but one.
        {"low from the start", 0x0300, nops, 0, 0, 0x0301},
        {"low in cycle 5", 0x0300, nops, 5, 0, 0x0304},
        {"low in cycle 6", 0x0300, nops, 6, 0, 0x0304},
        {"low in cycle 7", 0x0300, nops, 7, 0, 0x0305},
        {"masked", 0x0300, nops, 5, kI, kNone},
        // CLI and PLP: the instruction after them runs first.
        {"CLI", 0x0300, {kCli, kNop, kNop, kStop}, 0, kI, 0x0302},
        {"PLP of $00", 0x0300, {kPlp, kNop, kNop, kStop}, 0, kI, 0x0302},
        // SEI (cycles 10-11) is interrupted when the line was low by cycle 10.
        {"SEI, low in time", 0x0300, {kNop, kNop, kNop, kNop, kNop, kSei, kNop, kNop, kStop}, 10, 0, 0x0306},
        {"SEI, low too late", 0x0300, {kNop, kNop, kNop, kNop, kNop, kSei, kNop, kNop, kStop}, 11, 0, kNone},
        // NOP 0-1, then a 3-cycle instruction 2-4: taken after it when low by cycle 3 ...
        {"LDA zp", 0x0300, {kNop, kLdaZp, 0x10, kNop, kNop, kNop, kStop}, 3, 0, 0x0303},
        // ... but a taken branch that stays in its page looks in cycle 3, at cycle 2.
        {"BRA in its page, low in cycle 2", 0x0300, {kNop, kBra, 0x00, kNop, kNop, kNop, kStop}, 2, 0, 0x0303},
        {"BRA in its page, low in cycle 3", 0x0300, {kNop, kBra, 0x00, kNop, kNop, kNop, kStop}, 3, 0, 0x0304},
        // A branch not taken (2 cycles, 2-3) is an ordinary instruction.
        {"BEQ not taken", 0x0300, {kNop, kBeq, 0x10, kNop, kNop, kNop, kStop}, 2, 0, 0x0303},
        {"BEQ not taken, later", 0x0300, {kNop, kBeq, 0x10, kNop, kNop, kNop, kStop}, 3, 0, 0x0304},
        // A branch into the next page (4 cycles, 2-5) looks at its last but one.
        {"BRA across a page", 0x03FC, {kNop, kBra, 0x01, kNop, kNop, kNop, kStop}, 4, 0, 0x0400},
        {"BRA across a page, later", 0x03FC, {kNop, kBra, 0x01, kNop, kNop, kNop, kStop}, 5, 0, 0x0401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.irq = IrqLine{};
        m.cpu.s = 0xFE;
        m.Ram()[0x1FF] = 0x00;  // what PLP pulls
        uint64_t start = m.cpu.Cycles();
        RunFrom(c.start, c.program, start + c.lineLow, c.status);
        if (c.resumesAt == kNone) {
            EXPECT_EQ(m.irq.taken, 0u);
        } else {
            EXPECT_EQ(m.irq.taken, 1u);
            EXPECT_EQ(StopAddress(), 0xFFF9);
            EXPECT_EQ(PushedReturn(), c.resumesAt);
        }
        ReleaseIrqSource(m, kSlot);
    }
}

TEST_F(IrqLineTest, PushesBClearSetsITakesSevenCycles) {
    // D is cleared by the W65C02S; the NMOS 6502 keeps it, and so does the
    // debugging processor, as it does on BRK.
    const struct {
        CpuChip chip;
        bool clearsDecimal;
    } chips[] = {{CpuChip::Debug, false}, {CpuChip::W65C02, true}, {CpuChip::Nmos6502, false}};
    for (const auto& c : chips) {
        SCOPED_TRACE(static_cast<int>(c.chip));
        m.irq = IrqLine{};
        UseChip(c.chip);
        m.cpu.s = 0xFE;
        // PLP of $FB leaves every flag but I set, B held as 1.
        m.Ram()[0x1FF] = 0xFB;
        uint64_t start = m.cpu.Cycles();
        RunFrom(0x0300, {kPlp, kNop, kNop, kNop, kNop, kNop, kNop, kNop, StopOn(c.chip)}, start + 10, kI);
        ASSERT_EQ(m.irq.taken, 1u);
        EXPECT_EQ(PushedStatus(), 0xEB);  // B = 0, bit 5 = 1
        EXPECT_EQ(PushedReturn(), 0x0305);  // low by the fourth NOP's first cycle
        EXPECT_EQ(Status() & kI, kI);
        EXPECT_EQ(Status() & kD, c.clearsDecimal ? 0 : kD);
        EXPECT_EQ(m.cpu.s, 0xFC);
        ReleaseIrqSource(m, kSlot);
    }
    UseChip(CpuChip::Debug);
    m.irq = IrqLine{};
    m.cpu.s = 0xFE;
    uint64_t start = m.cpu.Cycles();
    RunFrom(0x0300, {kPlp, kNop, kNop, kNop, kNop, kNop, kNop, kNop, kStop}, start + 10, kI);
    // PLP 0-3, NOPs to 12, the interrupt 12-18, the stop at $FFF8 in 19.
    EXPECT_EQ(m.cpu.Cycles() - start, 4u + 4 * 2 + 7 + 1);
    ReleaseIrqSource(m, kSlot);
}

// PLP and RTI of the chips unmask a line held low as the debugging
// processor's do: the interrupt comes after the instruction that follows.
TEST_F(IrqLineTest, TheChipsPlpUnmasksALineHeldLow) {
    for (CpuChip chip : {CpuChip::W65C02, CpuChip::Nmos6502}) {
        SCOPED_TRACE(static_cast<int>(chip));
        m.irq = IrqLine{};
        UseChip(chip);
        m.cpu.s = 0xFE;
        m.Ram()[0x1FF] = 0x00;
        RunFrom(0x0300, {kPlp, kNop, kNop, kNop, StopOn(chip)}, 0, kI);
        EXPECT_EQ(m.irq.taken, 1u);
        EXPECT_EQ(PushedReturn(), 0x0302);
        ReleaseIrqSource(m, kSlot);
    }
    UseChip(CpuChip::Debug);
}

TEST_F(IrqLineTest, NothingHappensWhileNoCardHoldsTheLine) {
    uint64_t start = m.cpu.Cycles();
    RunFrom(0x0300, {kCli, kNop, kPlp, kNop, kStop}, IrqLine::kNever, 0);
    EXPECT_EQ(m.irq.taken, 0u);
    EXPECT_EQ(StopAddress(), 0x0305);
    EXPECT_EQ(m.cpu.Cycles() - start, 2u + 2 + 4 + 2 + 1);
}

// The handler acknowledges the card (a store into page $C1), counts, and
// returns; the program goes on where it was interrupted.
TEST_F(IrqLineTest, RtiReturnsToTheInterruptedProgram) {
    m.memory.pageWrite[0xC1] = [](Machine& machine, uint16_t, uint8_t) { ReleaseIrqSource(machine, kSlot); };
    Place(0xFFFE, {0x00, 0x04});
    Place(0x0400, {0x8D, 0x00, 0xC1, 0xE6, 0x10, 0x40});  // STA $C100, INC $10, RTI
    m.Ram()[0x10] = 0;
    uint64_t start = m.cpu.Cycles();
    RunFrom(0x0300, {0xA9, 0x00, kNop, kNop, kNop, 0xA9, 0x42, kStop}, start + 3, 0);
    EXPECT_EQ(m.irq.taken, 1u);
    EXPECT_EQ(m.Ram()[0x10], 1);
    EXPECT_EQ(m.cpu.a, 0x42);
    EXPECT_EQ(StopAddress(), 0x0308);
    EXPECT_EQ(m.cpu.s, 0xFF);
    EXPECT_EQ(Status() & kI, 0);  // as it was before the interrupt
}

// A line left low by a handler that does not acknowledge it interrupts again
// right after RTI.
TEST_F(IrqLineTest, RtiIntoALineStillLowIsInterruptedAtOnce) {
    Place(0xFFFE, {0x00, 0x04});
    Place(0x0400, {0xE6, 0x10, 0xA5, 0x10, 0xC9, 0x03, 0xF0, 0x01, 0x40, kStop});  // INC, until 3: RTI
    m.Ram()[0x10] = 0;
    uint64_t start = m.cpu.Cycles();
    RunFrom(0x0300, {kNop, kNop, kNop, kNop, kStop}, start + 1, 0);
    EXPECT_EQ(m.irq.taken, 3u);
    EXPECT_EQ(m.Ram()[0x10], 3);
    EXPECT_EQ(PushedReturn(), 0x0302);  // each time back to where the first came
}

// The loop that watches code pages asks the breakpoint check to look when a
// jump lands in one; the interrupt's jump into a watched handler does too, so
// a breakpoint on the handler's first instruction stops before it runs.
TEST_F(IrqLineTest, AHandlerInAWatchedPageIsCheckedFromItsFirstInstruction) {
    Place(0xFFFE, {0x00, 0x04});
    Place(0x0400, {0xE6, 0x10, 0x40});  // INC $10, RTI
    m.Ram()[0x10] = 0;
    m.memory.codeWatch[0x04] = 1;
    m.cpu.loopFeatures = kLoopWatch;
    m.attention.handlers[0] = [](Machine& machine) {
        if (CurrentInstructionAddress(machine.cpu.pc) == 0x0400) machine.host.quitRequested = true;
    };
    RaiseEvent(m, kEventBreakpoints);
    uint64_t start = m.cpu.Cycles();
    RunFrom(0x0300, {kNop, kNop, kNop, kNop, kStop}, start + 1, 0);
    EXPECT_EQ(m.irq.taken, 1u);
    EXPECT_EQ(StopAddress(), 0x0400);
    EXPECT_EQ(m.Ram()[0x10], 0);
    ClearEvent(m, kEventBreakpoints);
    m.memory.codeWatch[0x04] = 0;
}

// WAI on the W65C02S waits for the line: emulated time passes up to its fall;
// with I clear the interrupt is taken after the WAI, with I set the program
// goes on past the WAI without taking it; a line already low ends it at once.
// The handler and the instruction after the WAI store into page $C1, which
// notes the cycle they begin at.
uint64_t noted = 0;

TEST_F(IrqLineTest, WaiWaitsForTheLine) {
    constexpr uint8_t kWai = 0xCB, kStaAbs = 0x8D;
    UseChip(CpuChip::W65C02);
    m.memory.pageWrite[0xC1] = [](Machine& machine, uint16_t address, uint8_t) {
        if (noted == 0) noted = machine.cpu.Cycles();
        machine.memory.apple[address & 0xFF] = 1;  // which of the two stores ran: $00 or $01
        ReleaseIrqSource(machine, kSlot);
    };
    Place(0xFFFE, {0x00, 0x04});
    Place(0x0400, {kStaAbs, 0x00, 0xC1, kStop});  // the handler
    struct WaiCase {
        const char* what;
        uint64_t lineLow;
        uint8_t status;
        bool taken;
        uint64_t latest;  // after the fall: up to a WAI's 3 cycles, its ending 3, the interrupt's 7
    };
    const WaiCase cases[] = {
        {"falls later, I clear", 1000, 0, true, 3 + 3 + 7},
        {"falls later, I set", 1000, kI, false, 3 + 3},
        {"low already, I clear", 0, 0, true, 3 + 7},
        {"low already, I set", 0, kI, false, 3},
    };
    for (const WaiCase& c : cases) {
        SCOPED_TRACE(c.what);
        m.irq = IrqLine{};
        m.cpu.s = 0xFF;
        m.Ram()[0x00] = m.Ram()[0x01] = 0;
        noted = 0;
        uint64_t start = m.cpu.Cycles();
        RunFrom(0x0300, {kWai, kStaAbs, 0x01, 0xC1, kStop}, start + c.lineLow, c.status);
        EXPECT_FALSE(m.cpu.waiting);
        EXPECT_GE(noted - start, c.lineLow + (c.taken ? 3 + 7 : 3)) << "time passed up to the line's fall";
        EXPECT_LE(noted - start, c.lineLow + c.latest);
        if (c.taken) {
            EXPECT_EQ(m.irq.taken, 1u);
            EXPECT_EQ(m.Ram()[0x00], 1) << "the handler ran";
            EXPECT_EQ(PushedReturn(), 0x0301) << "after the WAI";
        } else {
            EXPECT_EQ(m.irq.taken, 0u);
            EXPECT_EQ(m.Ram()[0x01], 1) << "on past the WAI";
        }
        ReleaseIrqSource(m, kSlot);
    }
    UseChip(CpuChip::Debug);
}

}  // namespace
}  // namespace a2::test
