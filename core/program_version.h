// The program's version, as --version and saved states name it.
#pragma once

namespace a2 {

inline constexpr char kProgramVersion[] = "apple2 1.0";

}  // namespace a2
