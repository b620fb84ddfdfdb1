// The motherboard I/O rows of the keyboard, speaker and game port.
#pragma once

namespace a2 {

struct Machine;

// Installs $C000-$C01F, $C030-$C03F, $C061-$C06F and $C070-$C07F into the I/O
// tables; every other row keeps NoEffect.
void InstallKeyboardSpeakerGamePortRows(Machine& m);

}  // namespace a2
