/*
 * Fills a new machine's routine tables; the video pages' write entries stay null.
 */
#include "core/machine.h"

namespace a2 {

Machine::Machine() {
    InitPageTables(*this);
    InitIoTables(*this);
    InitSlotTable(*this);
    InstallAttentionHandlers(*this);
}

Machine::~Machine() = default;

}  // namespace a2
