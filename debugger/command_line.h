// The debugger's command loop: prompt, line input with editing, command word
// lookup and dispatch.
#pragma once

#include "debugger/commands/commands.h"

namespace a2 {

struct Machine;

// Runs commands until one asks to resume or to step; returns that request.
CommandResult CommandLoop(Machine& m);

// Runs the command on the command line: an empty line, or one that starts
// with a delimiter, does nothing; an unknown word prints the help hint.
CommandResult RunCommand(Machine& m);

// Reads one line into the command line, echoing it; returns the number of
// characters typed before the carriage return.
unsigned ReadCommandLine(Machine& m);

}  // namespace a2
