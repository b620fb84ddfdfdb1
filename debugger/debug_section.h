// The DEBUG section of Apple.INI: the debugger's colours.
#pragma once

namespace a2 {

struct Machine;

// Entered after the section's header line; returns with the configuration cursor
// on the next section's bracket or on the end of the text.
void ReadDebugSection(Machine& m);

}  // namespace a2
