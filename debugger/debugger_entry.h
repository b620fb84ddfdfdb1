// Entering the debugger between two instructions and leaving it again.
#pragma once

namespace a2 {

struct Machine;

// Called by the three attention handlers. Takes the live registers as the
// snapshot, runs commands until one resumes or steps, and gives the snapshot
// back as the live registers.
void EnterDebugger(Machine& m);

}  // namespace a2
