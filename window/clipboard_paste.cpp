#include "window/clipboard_paste.h"

#include "automation/machine_script_host.h"
#include "automation/scan_codes.h"

namespace a2 {

std::string PastedKeys(const std::string& text) {
    std::string keys;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            c = '\n';
        }
        // Bytes of characters beyond ASCII have bit 7 set: no key types them.
        if (static_cast<unsigned char>(c) < 0x80 && KeyForCharacter(c)) keys.push_back(c);
    }
    return keys;
}

ClipboardPaste::~ClipboardPaste() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void ClipboardPaste::Type(const std::string& text) {
    std::string keys = PastedKeys(text);
    std::lock_guard<std::mutex> hold(lock_);
    pending_ += keys;
    if (typing_ || pending_.empty()) return;
    if (thread_.joinable()) thread_.join();  // it has typed all it had and ended
    typing_ = true;
    thread_ = std::thread([this] { TypePending(); });
}

void ClipboardPaste::TypePending() {
    ScreenAccess noScreen;
    MachineScriptHost host(machine_, noScreen, stop_, MachineScriptHost::Time::Wall);
    for (;;) {
        std::string keys;
        {
            std::lock_guard<std::mutex> hold(lock_);
            keys.swap(pending_);
            if (keys.empty() || stop_) {
                typing_ = false;
                return;
            }
        }
        // A key the program does not take within its second is passed by, as
        // one typed too soon on a real keyboard is lost; the rest is typed.
        for (size_t from = 0; from < keys.size();) {
            TypeOutcome typed = TypeText(host, keys.substr(from));
            if (typed.result != KeyResult::NotTaken) break;
            from += typed.typed + 1;
        }
    }
}

}  // namespace a2
