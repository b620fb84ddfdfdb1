// Builds the byte layout that LookupKeyword reads (entry size, then each entry's
// minimum letters and its blank-padded field, then a closing 0) from a table of
// words written out as a table.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace a2 {

struct KeywordEntry {
    uint8_t minimum;
    const char* keyword;
};

// An entry no word can select: a field of blanks needing more letters than it holds.
inline constexpr KeywordEntry kNoKeyword = {0xFF, ""};

// Entries: any sequence of N records with a minimum and a keyword.
template <size_t Width, size_t N, typename Entries>
constexpr std::array<uint8_t, 2 + N * (Width + 1)> BuildKeywordTableOf(const Entries& entries) {
    std::array<uint8_t, 2 + N * (Width + 1)> table{};
    size_t i = 0;
    table[i++] = Width + 1;
    for (const auto& e : entries) {
        table[i++] = e.minimum;
        bool ended = false;
        for (size_t c = 0; c < Width; ++c) {
            ended = ended || e.keyword[c] == '\0';
            table[i++] = ended ? ' ' : static_cast<uint8_t>(e.keyword[c]);
        }
    }
    table[i] = 0;
    return table;
}

template <size_t Width, typename Entry, size_t N>
constexpr auto BuildKeywordTable(const Entry (&entries)[N]) {
    return BuildKeywordTableOf<Width, N>(entries);
}

template <size_t Width, typename Entry, size_t N>
constexpr auto BuildKeywordTable(const std::array<Entry, N>& entries) {
    return BuildKeywordTableOf<Width, N>(entries);
}

}  // namespace a2
