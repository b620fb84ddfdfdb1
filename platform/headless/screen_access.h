// The automation's view of the screen, from the pictures the adapter publishes:
// the 40 x 25 text and screenshots, safe to use from the automation's threads.
#pragma once
#include "platform/automation/automation.h"

namespace a2 {

class DisplayAdapter;

ScreenAccess MakeScreenAccess(DisplayAdapter& adapter);

}  // namespace a2
