// The debugger's formatting engine: a format string with its %
// directives and backslash escapes, and a list of the addresses of the
// values (never the values themselves).
//
// Conversions: % c s x h X H d D u U o O b B f F. Flags: - + t/T (byte value)
// l/L (32-bit value) # (accepted; every list entry is a full address). Width and
// precision are 8-bit and may come from the list with *. A width too small for a
// number prints its leading characters and a closing *. f is signed fixed point:
// 0.8 for a byte, 8.8 for a word, 16.16 for a long.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace a2 {

struct TextConsole;

class CharacterSink {
public:
    virtual ~CharacterSink() = default;
    virtual void Put(uint8_t c) = 0;
};

using FormatArguments = std::initializer_list<const void*>;

// The format ends at its last byte or at a NUL, wherever that falls. A
// conversion whose arguments the list does not hold prints nothing.
void FormatOutput(CharacterSink& out, std::string_view format, FormatArguments arguments = {});

// What the format prints, as text.
std::string FormatToString(std::string_view format, FormatArguments arguments = {});

// Prints into the current text window.
void FormatOutput(TextConsole& console, std::string_view format, FormatArguments arguments = {});

}  // namespace a2
