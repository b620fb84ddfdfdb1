// Non-blocking byte transfer on a host descriptor, shared by the serial lines.
#pragma once
#include <cstddef>
#include <cstdint>

namespace a2 {

// Bytes read, 0 when none wait or the far end is gone.
size_t ReadAvailable(int fd, uint8_t* buffer, size_t capacity);
// False when the descriptor cannot take the byte now; true when it took it,
// or when it failed for good and the byte is lost.
bool WriteByte(int fd, uint8_t byte);

}  // namespace a2
