// The process's standard streams before anything else is opened.
#pragma once

namespace a2 {

// Opens /dev/null on any of descriptors 0-2 that is closed, so that no image,
// ROM or configuration file can ever be opened on one of them and receive the
// program's messages or console output; and ignores SIGPIPE, so that a reader
// of standard output that goes away costs only the bytes it would have read.
// False when /dev/null cannot be opened.
bool PrepareStandardStreams();

}  // namespace a2
