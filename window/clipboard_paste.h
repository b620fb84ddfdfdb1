// Text from the host's clipboard typed on the emulated keyboard as the script's
// type step types it (line ends become Enter), on a thread of its own at the
// pace the program takes the keys.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace a2 {

struct Machine;

// The keys of pasted UTF-8 text: each line end ("\r\n", "\r" or "\n") one
// Enter, characters no PC key types left out.
std::string PastedKeys(const std::string& text);

class ClipboardPaste {
public:
    explicit ClipboardPaste(Machine& m) : machine_(m) {}
    // Stops typing and waits for the thread.
    ~ClipboardPaste();
    ClipboardPaste(const ClipboardPaste&) = delete;
    ClipboardPaste& operator=(const ClipboardPaste&) = delete;

    // Types text, after what earlier pastes still have to type.
    void Type(const std::string& text);

private:
    void TypePending();

    Machine& machine_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::string pending_;   // guarded by lock_: keys not yet typed
    bool typing_ = false;   // guarded by lock_: the thread types pending_
    std::thread thread_;
};

}  // namespace a2
