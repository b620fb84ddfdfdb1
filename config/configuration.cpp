#include "config/configuration.h"

#include "core/machine.h"

namespace a2 {

// Replaced by the configuration reader.
void ReadConfiguration(Machine&) {}

}  // namespace a2
