/*
 * Fills slots of the machine's paired read and write tables, so that an access to one of these
 * addresses runs the matching keyboard, speaker or game port routine.
 */
#include "io/io_rows.h"

#include "core/machine.h"
#include "io/game_port.h"
#include "io/keyboard.h"
#include "io/speaker.h"

namespace a2 {

namespace {

// Both ends are included, so first equal to last sets a single slot.
void InstallRows(Machine& m, int first, int last, IoReadRoutine read, IoWriteRoutine write) {
    for (int i = first; i <= last; ++i) {
        m.io.read[i] = read;
        m.io.write[i] = write;
    }
}

}  // namespace

void InstallKeyboardSpeakerGamePortRows(Machine& m) {
    InstallRows(m, 0x00, 0x0F, ReadKeyLatch, NoEffectWrite);
    InstallRows(m, 0x10, 0x1F, ClearKeyStrobeRead, ClearKeyStrobeWrite);
    InstallRows(m, 0x30, 0x3F, SpeakerToggleRead, SpeakerToggleWrite);
    // $C068-$C06F repeat $C060-$C067; cassette input, button 2 and paddles 2
    // and 3 are not provided and keep NoEffect.
    for (int mirror : {0x60, 0x68}) {
        // The second pass, with mirror 0x68, puts the same routines at 0x69, 0x6A, 0x6C and 0x6D.
        InstallRows(m, mirror + 1, mirror + 1, ReadButton0, NoEffectWrite);
        InstallRows(m, mirror + 2, mirror + 2, ReadButton1, NoEffectWrite);
        InstallRows(m, mirror + 4, mirror + 4, ReadPaddle0, NoEffectWrite);
        InstallRows(m, mirror + 5, mirror + 5, ReadPaddle1, NoEffectWrite);
    }
    InstallRows(m, 0x70, 0x7F, ReadPaddleTrigger, WritePaddleTrigger);
}

}  // namespace a2
