#include "core/clock.h"

#include <algorithm>

#include "core/host_interrupts.h"
#include "core/machine.h"
#include "core/pacer.h"
#include "core/sound_chip_sink.h"
#include "core/speaker_sink.h"
#include "io/timer.h"

namespace a2 {

namespace {

// A paced slice is a millisecond of wall time; the host bit is looked at on
// every deadline, so one is never more than a tick's cycles away.
uint64_t SliceCycles(unsigned speed) { return std::max<uint64_t>(1, kCpuHz * speed / 100 / 1000); }

void ArmDeadline(Machine& m) {
    const ClockState& c = m.clock;
    uint64_t next = m.cpu.Cycles() + kCyclesPerTick;
    if (c.cycleTicks) next = std::min(next, c.nextTick);
    if (c.speedRun != kMaxSpeed) next = std::min(next, c.nextSlice);
    if (c.gate.enabled) next = std::min(next, c.gate.stopAt);
    if (c.everySecond) next = std::min(next, c.nextSecond);
    next = std::min(next, m.irq.watchFrom);
    m.cpu.SetDeadline(next);
}

// As a tick of the host's timer that finds the processor in the instruction stream.
void TickAtBoundary(Machine& m) {
    bool wasAtBoundary = m.host.atInstructionBoundary;
    m.host.atInstructionBoundary = true;
    TimerInterrupt(m);
    m.host.atInstructionBoundary = wasAtBoundary;
}

void EndSlice(Machine& m, uint64_t now) {
    ClockState& c = m.clock;
    if (SpeakerSink* speaker = m.platform.speaker) speaker->Advance(now, c.speedRun);
    if (Pacer* pacer = m.platform.pacer) pacer->Pace(now, c.speedRun);
    c.nextSlice = now + SliceCycles(c.speedRun);
}

void RunAtSpeed(Machine& m, unsigned speed, uint64_t now) {
    ClockState& c = m.clock;
    // Cycles run at another speed (at the highest, far ahead of wall time) are
    // no measure for this one.
    RestartPace(m);
    c.slowdownRun = m.timer.slowdownCount.load(std::memory_order_relaxed);
    bool cycleTicks = !(c.wallTicksAtMax && speed == kMaxSpeed);
    if (cycleTicks && !c.cycleTicks) c.nextTick = now + kCyclesPerTick;
    c.cycleTicks = cycleTicks;
    c.speedRun = speed;
    c.started = true;
    if (speed == kMaxSpeed) {
        if (SpeakerSink* speaker = m.platform.speaker) speaker->Advance(now, kMaxSpeed);
    } else {
        EndSlice(m, now);
    }
}

}  // namespace

void SetSpeed(Machine& m, unsigned percent) {
    m.clock.speed.store(percent);
    WakeEmulation(m);
}

void RestartPace(Machine& m) {
    if (Pacer* pacer = m.platform.pacer) pacer->Restart(m.cpu.Cycles());
}

bool WallTicks(const Machine& m) { return m.clock.wallTicksAtMax && m.clock.speed.load() == kMaxSpeed; }

void StartClock(Machine& m) {
    m.clock.nextSecond = m.cpu.Cycles() + kCpuHz;
    RunAtSpeed(m, m.clock.speed.load(), m.cpu.Cycles());
    ArmDeadline(m);
}

void StopClock(Machine& m) {
    if (SpeakerSink* speaker = m.platform.speaker) speaker->Advance(m.cpu.Cycles(), m.clock.speedRun);
}

void RestoreClock(Machine& m, uint64_t cyclesToTick) {
    ClockState& c = m.clock;
    uint64_t now = m.cpu.Cycles();
    c.nextTick = now + cyclesToTick;
    c.nextSlice = now;
    c.nextSecond = now + kCpuHz;
    // The card's sound first: the speaker's renderer, seeing its own jump, asks for the card's.
    if (SoundChipSink* chips = m.platform.soundChips) chips->Restart(now);
    if (SpeakerSink* speaker = m.platform.speaker) speaker->Restart(now);
    RestartPace(m);
    c.cycles.store(now, std::memory_order_relaxed);
    ArmDeadline(m);
}

void ServiceClock(Machine& m) {
    ClockState& c = m.clock;
    uint64_t now = m.cpu.Cycles();
    // A new slowdown count is a new speed too.
    if (unsigned speed = c.speed.load(std::memory_order_relaxed);
        speed != c.speedRun || !c.started || m.timer.slowdownCount.load(std::memory_order_relaxed) != c.slowdownRun)
        RunAtSpeed(m, speed, now);
    if (c.cycleTicks && now >= c.nextTick) {
        TickAtBoundary(m);
        c.nextTick += kCyclesPerTick;
    }
    if (c.speedRun != kMaxSpeed && now >= c.nextSlice) EndSlice(m, now);
    if (c.gate.enabled && now >= c.gate.stopAt) StopAtGate(m);
    if (c.everySecond && now >= c.nextSecond) {
        c.nextSecond = now + kCpuHz;
        // In the attention pass, where the host's other tasks (a saved state) run.
        PostHostTask(m, c.everySecond);
    }
    c.cycles.store(now, std::memory_order_relaxed);
    ArmDeadline(m);
}

}  // namespace a2
