// Collects what the formatting engine prints, for comparing with the expected text.
#pragma once
#include <string>

#include "console/format_output.h"

namespace a2::testing {

class StringSink : public CharacterSink {
public:
    void Put(uint8_t c) override { text.push_back(static_cast<char>(c)); }
    std::string text;
};

inline std::string Format(std::string_view format, FormatArguments arguments = {}) {
    StringSink sink;
    FormatOutput(sink, format, arguments);
    return sink.text;
}

}  // namespace a2::testing
