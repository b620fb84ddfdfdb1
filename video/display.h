// The display adapter: initialisation, the Apple display and the exit mode.
#pragma once

namespace a2 {

struct Machine;

void InitDisplay(Machine& m);
void RestoreDisplay(Machine& m);

}  // namespace a2
