// A system ROM that does nothing for ever: its reset vector leads to a JMP to
// itself at $FF00. For tests of the program around a machine that only runs.
#pragma once
#include <string>

namespace a2::test {

inline std::string IdleRom() {
    std::string rom(0x3000, '\xEA');
    rom.replace(0x2F00, 3, std::string("\x4C\x00\xFF", 3));  // $FF00: JMP $FF00
    rom[0x2FFC] = 0x00, rom[0x2FFD] = '\xFF';
    return rom;
}

}  // namespace a2::test
