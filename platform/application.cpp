#include "platform/application.h"

#include <thread>

#include "core/machine.h"
#include "core/startup.h"
#include "platform/options.h"

namespace a2 {

int RunApplication(const Options&) {
    Machine machine;
    int exitCode = 0;
    std::thread emulation([&] {
        try {
            RunProgram(machine);
        } catch (const ProgramExit& exit) {
            exitCode = exit.code;
        }
    });
    emulation.join();
    return exitCode;
}

}  // namespace a2
