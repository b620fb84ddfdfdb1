// The host application: the emulation thread running the machine, and on the
// main thread the window (or nothing, headless) until the program ends.
#pragma once

namespace a2 {

struct Options;

// Returns the program's exit code.
int RunApplication(const Options& options);

}  // namespace a2
