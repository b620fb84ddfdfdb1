// Which display adapter the host asks for.
#pragma once
#include <cstdint>

namespace a2 {

// Monitor: the Apple's picture as a monitor shows it, drawn from the Apple's
// memory; the PC's adapter stays for the debugger's screen (an enhanced EGA
// when the run starts with the monitor).
enum class AdapterChoice : uint8_t { EgaEnhanced, Ega, Cga, Monitor };
inline constexpr int kAdapterChoices = 4;

const char* AdapterName(AdapterChoice choice);  // as --adapter takes it

// The monitor of the Monitor rendering: colour, or one of three monochrome ones.
enum class MonitorKind : uint8_t { Colour, Green, Amber, White };

}  // namespace a2
