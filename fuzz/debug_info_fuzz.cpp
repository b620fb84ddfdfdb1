// libFuzzer target: any bytes given as an ld65 debug file must be read or
// refused with a message, never crash or hang; a file that is read gives
// source lines and names that every address and lookup can be asked about.
#include <cstdint>
#include <string>
#include <string_view>

#include "debugger/debug_info.h"
#include "debugger/source_lines.h"
#include "debugger/symbols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    a2::DebugInfo info;
    std::string error;
    if (!a2::ReadDebugInfo(text, info, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    a2::SourceLines lines;
    lines.Add(info);
    a2::SymbolTable symbols;
    symbols.AddNames(info.names);
    for (uint32_t address = 0; address < 0x10000; address += 7) {
        uint16_t a = static_cast<uint16_t>(address);
        if (lines.StartsLine(a) && lines.LineText(a).empty()) __builtin_trap();
        symbols.NameAt(a);
    }
    for (const a2::DebugInfo::SourceLine& l : info.lines) {
        const std::string& file = info.files[l.file];
        bool code = false;
        for (const a2::DebugInfo::AddressRange& r : l.ranges) code |= r.size > 0;
        // Every line with code is found by its own file's name.
        if (code && !file.empty() && l.kind != a2::DebugInfo::LineKind::Macro &&
            lines.Find(file, l.line).result == a2::SourceLines::Lookup::Unknown)
            __builtin_trap();
    }
    return 0;
}
