// The Apple speaker: every access to $C030-$C03F flips the speaker once.
#pragma once
#include <cstdint>

namespace a2 {

struct Machine;

uint8_t SpeakerToggleRead(Machine& m, uint16_t address, uint8_t noValue);
void SpeakerToggleWrite(Machine& m, uint16_t address, uint8_t value);
void SpeakerToggle(Machine& m);

}  // namespace a2
