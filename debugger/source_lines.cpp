/*
 * Builds a map from each address to the source line that made its code, and searches it both ways.
 * Add may run several times, each debug file joining the same tables; where lines overlap, the
 * rank stored beside each address decides which one holds it. LineText then reads the map by
 * address, while Find goes through the line entries themselves.
 */
#include "debugger/source_lines.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace a2 {

namespace {

constexpr size_t kAddresses = 0x10000;

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The whole path, or its last parts from a folder boundary on.
bool PathMatches(std::string_view path, std::string_view given) {
    // For "programs/count.c" and "count.c" start is 9 and the character before it is a slash, so
    // they match; "ount.c" would start inside the name and fails.
    if (given.empty() || given.size() > path.size()) return false;
    size_t start = path.size() - given.size();
    return SameText(path.substr(start), given) && (start == 0 || path[start - 1] == '/');
}

// Higher wins: a C line over an assembly line, then the line of fewer bytes.
uint32_t Rank(DebugInfo::LineKind kind, uint32_t size) {
    uint32_t kindRank = kind == DebugInfo::LineKind::C ? 2 : 1;
    // The kind sits above the 17 bits of the size part, so size never outweighs it: a C line of 3
    // bytes ranks 5FFFC, an assembly line of 1 byte 3FFFE.
    return kindRank << 17 | (0x1FFFFu - size);
}

}  // namespace

void SourceLines::Add(const DebugInfo& info) {
    if (byAddress_.empty()) {
        byAddress_.assign(kAddresses, -1);
        rankAt_.assign(kAddresses, 0);
    }
    // Taken before the insert: info numbers its files from 0, and this offset turns those numbers
    // into indexes into files_.
    const uint32_t fileBase = static_cast<uint32_t>(files_.size());
    files_.insert(files_.end(), info.files.begin(), info.files.end());
    // One entry for each line of each file, however many records give its code.
    std::map<std::pair<uint32_t, uint32_t>, int32_t> entries;
    for (const DebugInfo::SourceLine& l : info.lines) {
        bool code = std::any_of(l.ranges.begin(), l.ranges.end(), [](const DebugInfo::AddressRange& r) { return r.size > 0; });
        if (l.kind == DebugInfo::LineKind::Macro || !code) continue;
        auto [at, added] = entries.try_emplace({fileBase + l.file, l.line}, static_cast<int32_t>(lines_.size()));
        if (added) lines_.push_back({fileBase + l.file, l.line, 0xFFFF});
        Line& entry = lines_[static_cast<size_t>(at->second)];
        for (const DebugInfo::AddressRange& r : l.ranges) {
            if (r.size == 0) continue;
            entry.first = std::min(entry.first, r.first);
            uint32_t rank = Rank(l.kind, r.size);
            // The counter is 32 bits wide, so a range that includes FFFF ends at 10000 and does
            // not wrap. An equal rank replaces the holder, so the later record wins a tie.
            for (uint32_t a = r.first; a < r.first + r.size; ++a) {
                if (rank < rankAt_[a]) continue;
                rankAt_[a] = rank;
                byAddress_[a] = at->second;
            }
        }
    }
}

std::string SourceLines::LineText(uint16_t address) const {
    int32_t id = LineId(address);
    if (id < 0) return {};
    const Line& l = lines_[static_cast<size_t>(id)];
    const std::string& path = files_[l.file];
    size_t slash = path.rfind('/');
    return path.substr(slash == std::string::npos ? 0 : slash + 1) + ":" + std::to_string(l.line);
}

SourceLines::AddressLookup SourceLines::Find(std::string_view file, uint32_t line) const {
    const std::string* matched = nullptr;
    const Line* best = nullptr;
    for (const Line& l : lines_) {
        const std::string& path = files_[l.file];
        if (l.line < line || !PathMatches(path, file)) continue;
        // Paths are compared as text, so the same path brought in by two Add calls is not
        // ambiguous.
        if (matched && path != *matched) return {Lookup::Ambiguous, 0};
        matched = &path;
        if (!best || l.line < best->line || (l.line == best->line && l.first < best->first)) best = &l;
    }
    return best ? AddressLookup{Lookup::Found, best->first} : AddressLookup{};
}

}  // namespace a2
