// Where the bytes an emulated program writes to the host's console go (opcode
// $42's console routine); the host implements it.
#pragma once
#include <cstddef>

namespace a2 {

class ConsoleSink {
public:
    virtual ~ConsoleSink() = default;
    // Returns at once, whatever the reader of the console is doing.
    virtual void Write(const void* bytes, size_t count) = 0;
};

}  // namespace a2
