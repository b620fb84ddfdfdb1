#include "state/rewind.h"

#include <zlib.h>

#include "core/cpu/cpu_cycles.h"
#include "core/machine.h"
#include "core/state_stream.h"
#include "state/machine_state.h"
#include "state/state_file.h"

namespace a2 {

void RewindBuffer::Tick(Machine& m) {
    std::vector<uint8_t> state;
    try {
        state = SaveMachineState(m);
    } catch (const StateError&) {
        return;
    }
    Take(m, std::move(state));
}

void RewindBuffer::Take(Machine& m, std::vector<uint8_t> state) {
    Entry entry{m.cpu.Cycles(), false, state.size(), {}};
    // A state of another length (a track held back, or written) starts anew.
    if (sinceWhole_ >= kWholeEvery || whole_.size() != state.size() || entries_.empty()) {
        entry.whole = true;
        entry.packed = Compress(state.data(), state.size(), Z_BEST_SPEED);
        whole_ = std::move(state);
        sinceWhole_ = 1;
    } else {
        for (size_t i = 0; i < state.size(); ++i) state[i] ^= whole_[i];
        entry.packed = Compress(state.data(), state.size(), Z_BEST_SPEED);
        ++sinceWhole_;
    }
    bytes_ += entry.packed.size();
    entries_.push_back(std::move(entry));
    DropOldest();
}

// A whole state goes only with the differences from it; the oldest group
// goes once the rest still holds the last minute, or the memory is over.
void RewindBuffer::DropOldest() {
    for (;;) {
        size_t group = 1;
        while (group < entries_.size() && !entries_[group].whole) ++group;
        if (group == entries_.size()) return;
        if (entries_.size() - group < kSeconds && bytes_ <= kMostBytes) return;
        for (size_t i = 0; i < group; ++i) {
            bytes_ -= entries_.front().packed.size();
            entries_.pop_front();
        }
    }
}

std::vector<uint8_t> RewindBuffer::Unpack(size_t index) const {
    size_t base = index;
    while (!entries_[base].whole) --base;
    const Entry& whole = entries_[base];
    std::vector<uint8_t> state = Decompress(whole.packed.data(), whole.packed.size(), whole.length);
    if (base == index) return state;
    const Entry& entry = entries_[index];
    std::vector<uint8_t> difference = Decompress(entry.packed.data(), entry.packed.size(), entry.length);
    for (size_t i = 0; i < state.size(); ++i) state[i] ^= difference[i];
    return state;
}

bool RewindBuffer::StepBack(Machine& m, std::string& error) {
    const uint64_t now = m.cpu.Cycles();
    while (!entries_.empty() && entries_.back().cycle + kCpuHz / 2 > now) {
        bytes_ -= entries_.back().packed.size();
        entries_.pop_back();
    }
    if (entries_.empty()) return error = "nothing to go back to", false;
    try {
        std::vector<uint8_t> state = Unpack(entries_.size() - 1);
        RestoreMachineState(m, state, true);
    } catch (const StateError& refused) {
        return error = refused.message, false;
    }
    bytes_ -= entries_.back().packed.size();
    entries_.pop_back();
    // The next state is whole: the one the differences were made from may be gone.
    sinceWhole_ = kWholeEvery;
    return true;
}

}  // namespace a2
