// Conversion between the internal status layout and the 65C02's own P layout.
#pragma once
#include <array>
#include <cstdint>

namespace a2 {

// Internal bits 0, 2, 4, 5, 7 stay; internal 6 (Z) -> 1, 3 (V) -> 6, 1 (D) -> 3.
constexpr uint8_t StatusOut(uint8_t v) {
    return static_cast<uint8_t>((v & 0xB5) | ((v & 0x40) ? 0x02 : 0) | ((v & 0x08) ? 0x40 : 0) |
                                ((v & 0x02) ? 0x08 : 0));
}
constexpr uint8_t StatusIn(uint8_t v) {
    return static_cast<uint8_t>((v & 0xB5) | ((v & 0x02) ? 0x40 : 0) | ((v & 0x40) ? 0x08 : 0) |
                                ((v & 0x08) ? 0x02 : 0));
}

namespace detail {
template <uint8_t (*F)(uint8_t)>
constexpr std::array<uint8_t, 256> BuildStatusTable() {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = F(static_cast<uint8_t>(v));
    return table;
}
}  // namespace detail

inline constexpr std::array<uint8_t, 256> StatusOutTable = detail::BuildStatusTable<StatusOut>();
inline constexpr std::array<uint8_t, 256> StatusInTable = detail::BuildStatusTable<StatusIn>();

}  // namespace a2
