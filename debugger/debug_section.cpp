#include "debugger/debug_section.h"

#include "config/section_reader.h"
#include "core/startup.h"

namespace a2 {

// Replaced by the debugger's colour keys.
void ReadDebugSection(Machine& m) { SectionKeyLoop(m, nullptr, nullptr, kInvalidParameter, 0); }

}  // namespace a2
