// Names for addresses, read from the label files the cc65 linker writes
// (ld65 -Ln FILE: one line "al 00D000 .name" a label) or from its debug files. The debugger shows them
// in the unassembled code, accepts them in expressions and names the label
// nearest an address.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace a2 {

struct NamedAddress {
    std::string name;
    uint16_t address;
};

class SymbolTable {
public:
    // Adds the labels of one file's text; false with "line N: why" in error, in
    // which case nothing of the file is added.
    bool AddLabelFile(std::string_view text, std::string& error);
    // Names from elsewhere (a debug file), in the order of preference that
    // several at one address have.
    void AddNames(const std::vector<NamedAddress>& names);

    bool Empty() const { return entries_.empty(); }

    enum class Lookup : uint8_t { Unknown, Found, Ambiguous };
    struct NameLookup {
        Lookup result = Lookup::Unknown;
        uint16_t address = 0;
    };
    // Names compare without regard to case; a name given two addresses is ambiguous.
    NameLookup Find(std::string_view name) const;

    // The name shown for an address, or nullptr. Linker symbols (__NAME__) are
    // never shown: they give sizes and file types as well as addresses. Of
    // several names, one that names only this address, and of those the last given.
    const std::string* NameAt(uint16_t address) const;

    // The shown label at or below address, with its address.
    struct Nearest {
        const std::string* name;
        uint16_t address;
    };
    std::optional<Nearest> NearestAtOrBelow(uint16_t address) const;

private:
    using Entry = NamedAddress;
    void Add(std::string name, uint16_t address);
    void Index();
    bool Unique(const Entry& e) const;

    std::vector<Entry> entries_;  // in the order given
    std::unordered_map<std::string, NameLookup> byName_;  // upper-cased names
    std::vector<size_t> shown_;   // indexes into entries_ of the shown names, by address
};

}  // namespace a2
