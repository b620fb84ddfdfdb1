// Lines the program tells on standard error (Tell) can also reach someone who
// shows them elsewhere: the window puts them in its title for a while.
#pragma once
#include <functional>
#include <string_view>

namespace a2 {

// Any thread; called on the telling thread after the line is written. An empty
// function stops it. The listener must not tell lines itself.
void SetToldLineListener(std::function<void(std::string_view line)> listener);

}  // namespace a2
