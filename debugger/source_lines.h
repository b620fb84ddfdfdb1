// The source line of every address, from the debug files ld65 writes: which
// line of which file the code at an address was made from, and the first
// address of a line. Where lines of several kinds cover an address a C line
// wins over an assembly line (the assembly cc65 made of the C), and of two
// lines of one kind the one of fewer bytes; macro lines are not shown.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/debug_info.h"

namespace a2 {

class SourceLines {
public:
    void Add(const DebugInfo& info);

    bool Empty() const { return byAddress_.empty(); }

    // The line an address's code comes from, as shown: the file's own name
    // (without its folders) and the line, "count.c:12"; empty for none.
    std::string LineText(uint16_t address) const;
    // A number standing for the line at an address, the same for every address
    // of one line; -1 for none.
    int32_t LineId(uint16_t address) const { return byAddress_.empty() ? -1 : byAddress_[address]; }
    // The address begins a line's code: the byte below it belongs to another line.
    bool StartsLine(uint16_t address) const {
        int32_t id = LineId(address);
        return id >= 0 && (address == 0 || LineId(static_cast<uint16_t>(address - 1)) != id);
    }

    enum class Lookup : uint8_t { Unknown, Found, Ambiguous };
    struct AddressLookup {
        Lookup result = Lookup::Unknown;
        uint16_t address = 0;
    };
    // The first address of a line's code. file is matched without regard to
    // case, whole or as the last part of a file's path ("count.c",
    // "programs/count.c"); a line without code stands for the next line of the
    // file that has some. Two different files that match are ambiguous.
    AddressLookup Find(std::string_view file, uint32_t line) const;

private:
    struct Line {
        uint32_t file;  // into files_
        uint32_t line;
        uint16_t first;  // the lowest address of its code
    };
    std::vector<std::string> files_;
    std::vector<Line> lines_;
    std::vector<int32_t> byAddress_;  // 65,536 indexes into lines_ once a file is added
    std::vector<uint32_t> rankAt_;  // of the line that holds each address: its kind, then fewer bytes
};

}  // namespace a2
