// The emulator program: builds one machine from the files in the current
// directory and runs it until it ends.
#include "core/machine.h"
#include "core/startup.h"

int main() {
    a2::Machine machine;
    try {
        a2::RunProgram(machine);
    } catch (const a2::ProgramExit& exit) {
        return exit.code;
    }
}
