/*
 * Keeps the names of addresses in two forms: a map from upper-cased name to address for lookups,
 * and a list sorted by address, one name each, for display. Names enter through Add, and Index
 * must follow the last Add of a batch, because a name's preference depends on whether any other
 * entry made it ambiguous. The address lookups then need only a binary search.
 */
#include "debugger/symbols.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace a2 {

namespace {

constexpr uint32_t kHighestAddress = 0xFFFF;

std::string Uppercase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool LinkerSymbol(const std::string& name) {
    return name.size() > 4 && name.compare(0, 2, "__") == 0 && name.compare(name.size() - 2, 2, "__") == 0;
}

// "al 00D000 .name": the record type, the address in hexadecimal, the name
// after a dot.
bool ParseLabelLine(const std::string& line, std::string& name, uint16_t& address, std::string& why) {
    std::istringstream fields(line);
    std::string type, hex, extra;
    fields >> type >> hex >> name >> extra;
    // The comma operator sets why and then returns false. A fourth field in extra makes the line
    // fail.
    if (type != "al" || name.empty() || !extra.empty()) return why = "not a label line (al ADDRESS .name)", false;
    // Checked before stoul, which would accept a sign or throw on bad digits. A name was read, so
    // hex is not empty, and six digits fit the result.
    if (hex.size() > 6 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        return why = "bad address " + hex, false;
    unsigned long value = std::stoul(hex, nullptr, 16);
    if (value > kHighestAddress) return why = "address " + hex + " above FFFF", false;
    if (name[0] == '.') name.erase(0, 1);
    if (name.empty()) return why = "label without a name", false;
    address = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

bool SymbolTable::AddLabelFile(std::string_view text, std::string& error) {
    // Entries wait here until the whole text has parsed, so a bad line leaves the table as it was.
    std::vector<Entry> read;
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        Entry e;
        std::string why;
        if (!ParseLabelLine(line, e.name, e.address, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        read.push_back(std::move(e));
    }
    for (Entry& e : read) Add(std::move(e.name), e.address);
    Index();
    return true;
}

void SymbolTable::AddNames(const std::vector<NamedAddress>& names) {
    for (const NamedAddress& n : names) Add(n.name, n.address);
    Index();
}

void SymbolTable::Add(std::string name, uint16_t address) {
    auto [at, added] = byName_.try_emplace(Uppercase(name), NameLookup{Lookup::Found, address});
    // The same name at the same address again is harmless. At another address it turns ambiguous,
    // stays so, and keeps the first address.
    if (!added && at->second.address != address) at->second.result = Lookup::Ambiguous;
    entries_.push_back({std::move(name), address});
}

bool SymbolTable::Unique(const Entry& e) const { return byName_.at(Uppercase(e.name)).result == Lookup::Found; }

void SymbolTable::Index() {
    shown_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!LinkerSymbol(entries_[i].name)) shown_.push_back(i);
    // By address; at one address the preferred name last, so that it is the one kept.
    std::stable_sort(shown_.begin(), shown_.end(), [&](size_t a, size_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        if (x.address != y.address) return x.address < y.address;
        return !Unique(x) && Unique(y);
    });
    // Run backwards, unique keeps the last name of each address and packs the kept ones at the
    // back. With a and b at D000 and c at D010, b and c stay; last.base() points at b, and the
    // erase drops a.
    auto last = std::unique(shown_.rbegin(), shown_.rend(),
                            [&](size_t a, size_t b) { return entries_[a].address == entries_[b].address; });
    shown_.erase(shown_.begin(), last.base());
}

SymbolTable::NameLookup SymbolTable::Find(std::string_view name) const {
    auto at = byName_.find(Uppercase(name));
    return at == byName_.end() ? NameLookup{} : at->second;
}

const std::string* SymbolTable::NameAt(uint16_t address) const {
    std::optional<Nearest> nearest = NearestAtOrBelow(address);
    return nearest && nearest->address == address ? nearest->name : nullptr;
}

std::optional<SymbolTable::Nearest> SymbolTable::NearestAtOrBelow(uint16_t address) const {
    // Finds the first label above address, so the one before it is at or below. At the beginning
    // there is none before it.
    auto after = std::upper_bound(shown_.begin(), shown_.end(), address,
                                  [&](uint16_t a, size_t i) { return a < entries_[i].address; });
    if (after == shown_.begin()) return std::nullopt;
    const Entry& e = entries_[*std::prev(after)];
    return Nearest{&e.name, e.address};
}

}  // namespace a2
