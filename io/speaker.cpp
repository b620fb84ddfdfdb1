/*
 * Reports each access to the speaker sink with the current CPU cycle count; with no sink set,
 * nothing happens.
 */
#include "io/speaker.h"

#include "core/machine.h"
#include "core/speaker_sink.h"

namespace a2 {

void SpeakerToggle(Machine& m) {
    if (SpeakerSink* speaker = m.platform.speaker) speaker->Toggle(m.cpu.Cycles());
}

uint8_t SpeakerToggleRead(Machine& m, uint16_t, uint8_t noValue) {
    SpeakerToggle(m);
    return noValue;
}

void SpeakerToggleWrite(Machine& m, uint16_t, uint8_t) { SpeakerToggle(m); }

}  // namespace a2
