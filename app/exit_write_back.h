// A library the program uses may end the process with exit() while the machine
// runs (Xlib does when the connection to the X server breaks). Before the
// process goes, the machine is asked to end through ShutDown, so that modified
// disk tracks still reach their image files.
#pragma once
#include <atomic>

namespace a2 {

struct Machine;

// While alive, an exit() from elsewhere first ends the machine (waiting a
// little for it); ended is set when the machine's thread has finished.
class ExitWriteBack {
public:
    ExitWriteBack(Machine& m, const std::atomic<bool>& ended);
    ~ExitWriteBack();
    ExitWriteBack(const ExitWriteBack&) = delete;
    ExitWriteBack& operator=(const ExitWriteBack&) = delete;
};

}  // namespace a2
