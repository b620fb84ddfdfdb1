// Where a start-up error comes from, for the line after its message: the file
// and the directories looked in when a file is missing, the file read when it
// is bad, or the line of Apple.INI being read.
#pragma once
#include <string>

namespace a2 {

struct Machine;

// The place of fatal error number, "" when it has none.
std::string FatalErrorPlace(const Machine& m, int number);

}  // namespace a2
