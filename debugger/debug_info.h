// What the debugger takes from an ld65 debug file (ld65 --dbgfile FILE, or
// cl65 -g ... -Wl --dbgfile,FILE): the source files, the addresses each source
// line's code occupies, and the names of labels and C functions. The file is
// text, one record a line: a keyword, then key=value pairs separated by commas
// ("line	id=51,file=2,line=8,type=1,span=41+27"); records refer to one another by
// id, in any order.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/symbols.h"

namespace a2 {

struct DebugInfo {
    // ld65's line types.
    enum class LineKind : uint8_t { Assembly = 0, C = 1, Macro = 2 };
    struct AddressRange {
        uint16_t first = 0;
        uint32_t size = 0;  // up to the end of the address space
    };
    struct SourceLine {
        uint32_t file = 0;  // index into files
        uint32_t line = 0;  // counted from 1
        LineKind kind = LineKind::Assembly;
        std::vector<AddressRange> ranges;  // where its code is
    };
    std::vector<std::string> files;
    std::vector<SourceLine> lines;    // those that have code
    std::vector<NamedAddress> names;  // the labels, then the C names
};

// Reads a whole debug file; false with "line N: why" in error (and info left
// as it was) when the file is not one or refers to records it does not hold.
// Records and keys that are not needed are passed over.
bool ReadDebugInfo(std::string_view text, DebugInfo& info, std::string& error);

}  // namespace a2
