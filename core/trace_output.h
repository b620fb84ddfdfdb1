// Where the execution trace's lines go; provided by the host.
#pragma once
#include <string_view>

namespace a2 {

class TraceOutput {
public:
    virtual ~TraceOutput() = default;
    virtual void WriteLine(std::string_view line) = 0;
};

}  // namespace a2
