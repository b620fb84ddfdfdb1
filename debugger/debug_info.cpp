/*
 * Turns the text of an ld65 debug file into source lines with address ranges and a list of named
 * addresses. ReadDebugInfo cuts the text into lines, SplitRecord splits each into a keyword and
 * attributes, and ReadRecord checks the values through Fields and stores them in a RawFile.
 * Because a record may refer to one further down, Resolve follows the references only after the
 * last line has been read. A fault in a record ends the reading with a message, which gets its
 * line number from ReadDebugInfo while the text is read and from the stored line numbers in
 * Resolve.
 */
#include "debugger/debug_info.h"

#include <cctype>
#include <map>
#include <optional>

namespace a2 {

namespace {

constexpr uint32_t kAddressSpace = 0x10000;
constexpr uint32_t kReadVersion = 2;

// Both views point into the text given to ReadDebugInfo, so whatever is kept in RawFile is copied
// into a std::string.
struct Attribute {
    std::string_view key;
    std::string_view value;
    bool quoted = false;
};

struct Record {
    std::string_view keyword;
    std::vector<Attribute> attributes;
};

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// keyword, blanks, then key=value pairs separated by commas; a value is a
// string in double quotes or runs to the next comma.
bool SplitRecord(std::string_view line, Record& record, std::string& why) {
    size_t at = 0;
    while (at < line.size() && IsWordCharacter(line[at])) ++at;
    if (at == 0) return why = "a record starts with its keyword", false;
    record.keyword = line.substr(0, at);
    size_t blanks = at;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) return true;
    // No blank was skipped, so the keyword is followed directly by some other character, as in
    // "file=1".
    if (at == blanks) return why = "a blank after the keyword " + std::string(record.keyword), false;
    // Each pass takes one key=value pair. A comma at the very end of the line leads into another
    // pass that finds no key, and so is a fault.
    for (;;) {
        size_t keyStart = at;
        while (at < line.size() && IsWordCharacter(line[at])) ++at;
        if (at == keyStart || at == line.size() || line[at] != '=')
            return why = "key=value expected at column " + std::to_string(keyStart + 1), false;
        Attribute a;
        a.key = line.substr(keyStart, at - keyStart);
        ++at;
        if (at < line.size() && line[at] == '"') {
            // There are no escapes: the next quote ends the string. Commas inside the quotes
            // belong to the value, which is why this case is kept apart from the search for a
            // comma below.
            size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) return why = "the string of " + std::string(a.key) + " is not closed", false;
            a.value = line.substr(at + 1, close - at - 1);
            a.quoted = true;
            at = close + 1;
        } else {
            size_t end = line.find(',', at);
            if (end == std::string_view::npos) end = line.size();
            a.value = line.substr(at, end - at);
            if (a.value.empty()) return why = std::string(a.key) + " without a value", false;
            at = end;
        }
        record.attributes.push_back(a);
        if (at == line.size()) return true;
        if (line[at] != ',') return why = "a comma expected after " + std::string(a.key), false;
        ++at;
    }
}

// Decimal, or hexadecimal after 0x; at most 32 bits.
bool ParseNumber(std::string_view text, uint32_t& value) {
    unsigned base = 10;
    // A bare "0x" is too short for this branch; it is read as decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    uint64_t v = 0;
    for (char c : text) {
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                        ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                        : -1;
        if (digit < 0) return false;
        v = v * base + static_cast<unsigned>(digit);
        // Testing after every digit also keeps the 64-bit sum from overflowing, since v is at most
        // 32 bits wide before each multiplication.
        if (v > UINT32_MAX) return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

// The values of one record, each read once and checked; the first fault is
// kept in why.
class Fields {
public:
    Fields(const Record& record, std::string& why) : record_(record), why_(why) {}

    // The fault text is also the state: an empty why means that no value has failed so far. Once
    // this is true, every required Number holds a value and may be dereferenced.
    bool Ok() const { return why_.empty(); }

    // An absent optional key gives nullopt without a fault; a quoted or malformed value gives
    // nullopt with one, whether the key is required or not.
    std::optional<uint32_t> Number(std::string_view key, bool required = true) {
        const Attribute* a = Find(key, required);
        uint32_t value = 0;
        if (!a) return std::nullopt;
        if (a->quoted || !ParseNumber(a->value, value)) return Fail(std::string(key) + " is not a number"), std::nullopt;
        return value;
    }

    // Numbers joined by plus signs: "41+27" is cut at the plus into 41 and the rest "27", which
    // has no plus and ends the list as {41, 27}. A missing key gives an empty list, but an empty
    // piece, as in "41+", is a fault.
    std::vector<uint32_t> List(std::string_view key) {
        std::vector<uint32_t> values;
        const Attribute* a = Find(key, false);
        if (!a) return values;
        std::string_view rest = a->value;
        for (;;) {
            size_t plus = rest.find('+');
            uint32_t value = 0;
            if (a->quoted || !ParseNumber(rest.substr(0, plus), value)) {
                Fail(std::string(key) + " is not a list of numbers");
                return {};
            }
            values.push_back(value);
            if (plus == std::string_view::npos) return values;
            rest.remove_prefix(plus + 1);
        }
    }

    std::string String(std::string_view key) {
        const Attribute* a = Find(key, true);
        if (!a) return {};
        if (!a->quoted) Fail(std::string(key) + " is not a string in quotes");
        return std::string(a->value);
    }

    // For optional keywords such as sc=ext: a missing or quoted value gives an empty view and no
    // fault, so it simply compares unequal to the words the callers look for.
    std::string_view Word(std::string_view key) {
        const Attribute* a = Find(key, false);
        return a && !a->quoted ? a->value : std::string_view{};
    }

private:
    // When a key occurs twice in a record, the first one counts.
    const Attribute* Find(std::string_view key, bool required) {
        for (const Attribute& a : record_.attributes)
            if (a.key == key) return &a;
        if (required) Fail(std::string(record_.keyword) + " without " + std::string(key));
        return nullptr;
    }
    // Later faults are dropped, so callers can read several fields in a row and test Ok once.
    void Fail(std::string why) {
        if (why_.empty()) why_ = std::move(why);
    }

    const Record& record_;
    std::string& why_;
};

// The records as read, by id, each with the number of its line for the
// faults found when they are put together.
struct RawLine {
    int at;
    uint32_t file, line, type;
    std::vector<uint32_t> spans;
};
struct RawSpan {
    int at;
    uint32_t seg, start, size;
};
struct RawSym {
    int at;
    std::string name;
    std::optional<uint32_t> value;
    bool label;
};
struct RawCsym {
    int at;
    std::string name;
    std::optional<uint32_t> sym;
    bool named;  // a function or a variable of fixed address
};

struct RawFile {
    std::map<uint32_t, std::string> files;
    std::map<uint32_t, uint32_t> segStarts;
    std::map<uint32_t, RawSpan> spans;
    std::map<uint32_t, RawSym> syms;
    std::map<uint32_t, int> scopes;
    std::vector<RawLine> lines;
    std::vector<RawCsym> csyms;
};

std::string At(int line) { return "line " + std::to_string(line) + ": "; }

// try_emplace leaves an existing entry alone, so a repeated id is noticed instead of replacing the
// record that others may refer to.
template <typename T>
bool AddById(std::map<uint32_t, T>& records, uint32_t id, T value, std::string_view kind, std::string& why) {
    if (!records.try_emplace(id, std::move(value)).second) return why = std::string(kind) + " " + std::to_string(id) + " given twice", false;
    return true;
}

// Stores one record in raw, or returns false with the reason in why. The order of the field reads
// decides which fault is reported when a record has several.
bool ReadRecord(const Record& r, int at, RawFile& raw, std::string& why) {
    Fields f(r, why);
    const std::string_view k = r.keyword;
    if (k == "version") {
        std::optional<uint32_t> major = f.Number("major");
        if (major && *major != kReadVersion)
            why = "version " + std::to_string(*major) + " of the debug file format (" + std::to_string(kReadVersion) + " is read)";
        return f.Ok();
    }
    // Other keywords are passed over before an id is asked for, so a record of theirs without one
    // is no fault.
    if (k != "file" && k != "line" && k != "span" && k != "seg" && k != "sym" && k != "csym" && k != "scope") return true;
    std::optional<uint32_t> id = f.Number("id");
    if (k == "file") {
        std::string name = f.String("name");
        // Ok has to be tested first: *id is evaluated only when the id was read.
        return f.Ok() && AddById(raw.files, *id, std::move(name), "file", why);
    }
    if (k == "line") {
        RawLine l{at, 0, 0, 0, {}};
        std::optional<uint32_t> file = f.Number("file"), line = f.Number("line");
        l.type = f.Number("type", false).value_or(0);
        l.spans = f.List("span");
        if (!f.Ok()) return false;
        l.file = *file, l.line = *line;
        raw.lines.push_back(std::move(l));
        return true;
    }
    if (k == "span") {
        std::optional<uint32_t> seg = f.Number("seg"), start = f.Number("start"), size = f.Number("size");
        return f.Ok() && AddById(raw.spans, *id, RawSpan{at, *seg, *start, *size}, "span", why);
    }
    if (k == "seg") {
        // The name is read only for its check; a seg without a quoted name is refused.
        f.String("name");
        std::optional<uint32_t> start = f.Number("start");
        return f.Ok() && AddById(raw.segStarts, *id, *start, "seg", why);
    }
    if (k == "scope") {
        f.String("name");
        return f.Ok() && AddById(raw.scopes, *id, at, "scope", why);
    }
    if (k == "sym") {
        RawSym s{at, f.String("name"), f.Number("val", false), f.Word("type") == "lab"};
        return f.Ok() && AddById(raw.syms, *id, std::move(s), "sym", why);
    }
    // csym: C names of fixed address (extern and static) stand for their label;
    // the others are offsets on the C stack or registers.
    std::string_view storage = f.Word("sc");
    RawCsym c{at, f.String("name"), f.Number("sym", false), storage == "ext" || storage == "static"};
    if (!f.Ok()) return false;
    raw.csyms.push_back(std::move(c));
    return true;
}

// The records put together: every reference found, every range in the
// address space.
bool Resolve(const RawFile& raw, DebugInfo& info, std::string& error) {
    // Ids may have gaps while info.files has none, so ids 0 and 5 become indexes 0 and 1.
    std::map<uint32_t, uint32_t> fileIndex;
    for (const auto& [id, name] : raw.files) {
        fileIndex[id] = static_cast<uint32_t>(info.files.size());
        info.files.push_back(name);
    }
    // Appends the address ranges of a line's spans to out. A missing span is reported at the line
    // record that names it, a missing seg or an overlong range at the span record.
    auto ranges = [&](const RawLine& l, std::vector<DebugInfo::AddressRange>& out) {
        for (uint32_t spanId : l.spans) {
            auto span = raw.spans.find(spanId);
            if (span == raw.spans.end()) return error = At(l.at) + "span " + std::to_string(spanId) + " is not in the file", false;
            const RawSpan& s = span->second;
            auto seg = raw.segStarts.find(s.seg);
            if (seg == raw.segStarts.end()) return error = At(s.at) + "seg " + std::to_string(s.seg) + " is not in the file", false;
            // The sum is taken in 64 bits because two 32-bit values could wrap around and pass the
            // check. A seg at $0800 and a span start of $10 give $0810. A range may end exactly at
            // the top: $FFF0 with size $10 is accepted.
            uint64_t first = uint64_t{seg->second} + s.start;
            if (first + s.size > kAddressSpace) return error = At(s.at) + "span " + std::to_string(spanId) + " lies beyond $FFFF", false;
            out.push_back({static_cast<uint16_t>(first), s.size});
        }
        return true;
    };
    for (const RawLine& l : raw.lines) {
        auto file = fileIndex.find(l.file);
        if (file == fileIndex.end()) return error = At(l.at) + "file " + std::to_string(l.file) + " is not in the file", false;
        // The cast keeps only eight bits of the type. The test below uses the full number, so that
        // type 256 is not taken for Assembly.
        DebugInfo::SourceLine line{file->second, l.line, static_cast<DebugInfo::LineKind>(l.type), {}};
        // The spans are resolved before the line can be dropped, so a bad reference is a fault
        // even on a line of an unknown type.
        if (!ranges(l, line.ranges)) return false;
        // Lines without code, and types this reader does not know, name no address.
        if (!line.ranges.empty() && l.type <= static_cast<uint32_t>(DebugInfo::LineKind::Macro)) info.lines.push_back(std::move(line));
    }
    auto name = [&](int at, const std::string& text, uint32_t value) {
        if (text.empty()) return error = At(at) + "a name is empty", false;
        if (value >= kAddressSpace) return error = At(at) + text + " is at an address above $FFFF", false;
        info.names.push_back({text, static_cast<uint16_t>(value)});
        return true;
    };
    // Labels go in before the C names, the order DebugInfo promises. Symbols that are not labels
    // or have no value are skipped without a fault.
    for (const auto& [id, s] : raw.syms)
        if (s.label && s.value && !name(s.at, s.name, *s.value)) return false;
    for (const RawCsym& c : raw.csyms) {
        // A C name without a symbol has no address to give. One that refers to a symbol must refer
        // to an existing one, even if its storage class keeps it out of the names.
        if (!c.sym) continue;
        auto sym = raw.syms.find(*c.sym);
        if (sym == raw.syms.end()) return error = At(c.at) + "sym " + std::to_string(*c.sym) + " is not in the file", false;
        if (c.named && sym->second.label && sym->second.value && !name(c.at, c.name, *sym->second.value)) return false;
    }
    return true;
}

}  // namespace

// The first record that is not blank must be the version record. Blank lines are skipped but still
// counted, so the numbers in messages match the file.
bool ReadDebugInfo(std::string_view text, DebugInfo& info, std::string& error) {
    RawFile raw;
    bool versionRead = false;
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline; then everything left is removed and the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        Record record;
        std::string why;
        bool split = SplitRecord(line, record, why);
        // Replaces any message from SplitRecord: for a file of another kind, a complaint about its
        // syntax would mislead.
        if (!versionRead && (!split || record.keyword != "version")) why = "not an ld65 debug file (it starts with its version record)";
        if (!why.empty()) {
            error = At(number) + why;
            return false;
        }
        versionRead = true;
        if (!ReadRecord(record, number, raw, why)) {
            error = At(number) + why;
            return false;
        }
    }
    // Reached with no record at all, thus also for a text of nothing but blank lines.
    if (!versionRead) return error = "an empty file, not an ld65 debug file", false;
    // Resolve fills a separate object, because it can fail halfway; info is touched only once
    // everything has been resolved.
    DebugInfo read;
    if (!Resolve(raw, read, error)) return false;
    info = std::move(read);
    return true;
}

}  // namespace a2
