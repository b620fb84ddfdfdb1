// Runs the zero-page instruction mix a given number of times, for callgrind to
// count the host instructions of (bench/host_instructions.sh).
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/instruction_mix.h"

int main(int argc, char** argv) {
    // A wrong argument count leaves the form empty, which fails the check below and ends in the
    // usage message.
    std::string_view form = argc == 3 || argc == 4 ? argv[1] : "";
    std::string_view cpu = argc == 4 ? argv[3] : "debug";
    if ((form != "zero-page" && form != "absolute" && form != "routine") ||
        (cpu != "debug" && cpu != "65c02" && cpu != "6502")) {
        std::fprintf(stderr, "usage: apple2_mix_runs zero-page|absolute|routine RUNS [debug|65c02|6502]\n");
        return 2;
    }
    a2::DataAccess access = form == "absolute" ? a2::DataAccess::kAbsolutePlain
                            : form == "routine" ? a2::DataAccess::kAbsoluteRoutine
                                                : a2::DataAccess::kZeroPage;
    a2::Machine m;
    // Set before PrepareMix, which picks the opcode that ends the mix by this chip: $02 for the
    // 6502, $DB otherwise.
    m.run.cpuChip = cpu == "65c02" ? a2::CpuChip::W65C02 : cpu == "6502" ? a2::CpuChip::Nmos6502 : a2::CpuChip::Debug;
    a2::PrepareMix(m, access);
    // Counting executes the mix once itself, with an event at each instruction boundary, so even
    // RUNS 0 includes that run's cost.
    std::printf("%llu\n", static_cast<unsigned long long>(a2::CountMixInstructions(m)));
    // Text that is not a number reads as 0, and like a negative count gives no runs.
    for (long run = std::atol(argv[2]); run > 0; --run) a2::RunMix(m);
    return 0;
}
