// The parts a saved state is the sum of, each saved and restored by the
// component that owns it, in the file beside it (named in each group). A
// loader only decodes: it throws StateError on what it refuses and returns the
// step that puts the part into the machine (core/state_stream.h).
//
// A new component joins the state by writing its pair here and a row in the
// table of state/machine_state.cpp (a card: in the table of card parts there).
#pragma once
#include "core/state_stream.h"

namespace a2 {

// core/cpu/cpu_state.cpp: the registers, the fetched opcode, the cycle count,
// and whether STP stopped the processor or WAI waits.
void SaveProcessor(Machine& m, StateWriter& out);
StateApply LoadProcessor(Machine& m, StateReader& in);

// core/irq_line_state.cpp: each card's hold on the interrupt line and the
// boundary it is watched from. Before the clock, whose deadline follows it.
void SaveIrqLine(Machine& m, StateWriter& out);
StateApply LoadIrqLine(Machine& m, StateReader& in);

// core/clock_state.cpp: where the next timer tick falls. After the processor.
void SaveClock(Machine& m, StateWriter& out);
StateApply LoadClock(Machine& m, StateReader& in);

// core/memory_state.cpp: the 64 KB as the processor sees them, the slot that
// owns $C800-$CFFF and the last slot I/O address touched.
void SaveMemory(Machine& m, StateWriter& out);
StateApply LoadMemory(Machine& m, StateReader& in);

// video/video_state.cpp: the display's soft switches; restoring redraws.
void SaveVideo(Machine& m, StateWriter& out);
StateApply LoadVideo(Machine& m, StateReader& in);

// io/keyboard_state.cpp: the latches, the last scan code and the lock states.
void SaveKeyboard(Machine& m, StateWriter& out);
StateApply LoadKeyboard(Machine& m, StateReader& in);

// io/timer_state.cpp: the tick counters.
void SaveTimer(Machine& m, StateWriter& out);
StateApply LoadTimer(Machine& m, StateReader& in);

// io/game_port_state.cpp: the stick, its buttons, paddle timers and calibration.
void SaveGamePort(Machine& m, StateWriter& out);
StateApply LoadGamePort(Machine& m, StateReader& in);

// debugger/debugger_state.cpp: the breakpoints, as armed.
void SaveBreakpoints(Machine& m, StateWriter& out);
StateApply LoadBreakpoints(Machine& m, StateReader& in);

// cards/language_card_state.cpp: which card's RAM is shown and which is written.
void SaveLanguageCards(Machine& m, StateWriter& out);
StateApply LoadLanguageCards(Machine& m, StateReader& in);

// The cards, one slot each. The identity of what the card was made from (ROM
// checksums, image names and contents) is part of its state: a card made from
// others is refused. forceImages: a disk image whose content changed is taken.
struct CardLoad {
    int slot;
    bool forceImages;
};
// cards/language_card_state.cpp
void SaveLanguageCard(Machine& m, int slot, StateWriter& out);
StateApply LoadLanguageCard(Machine& m, const CardLoad& load, StateReader& in);
// cards/floppy_controller_state.cpp
void SaveFloppyController(Machine& m, int slot, StateWriter& out);
StateApply LoadFloppyController(Machine& m, const CardLoad& load, StateReader& in);
// cards/serial_card_state.cpp
void SaveSerialCard(Machine& m, int slot, StateWriter& out);
StateApply LoadSerialCard(Machine& m, const CardLoad& load, StateReader& in);
// cards/hard_disk_state.cpp
void SaveHardDisk(Machine& m, int slot, StateWriter& out);
StateApply LoadHardDisk(Machine& m, const CardLoad& load, StateReader& in);
// cards/mockingboard_state.cpp
void SaveMockingboard(Machine& m, int slot, StateWriter& out);
StateApply LoadMockingboard(Machine& m, const CardLoad& load, StateReader& in);
// cards/cartridge_state.cpp
void SaveCartridge(Machine& m, int slot, StateWriter& out);
StateApply LoadCartridge(Machine& m, const CardLoad& load, StateReader& in);

}  // namespace a2
