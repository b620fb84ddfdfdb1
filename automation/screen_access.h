// The automation's view of the screen: the 40 x 25 text and screenshots of what
// the adapter shows, for the automation's thread while the machine stands still
// between the script's steps.
#pragma once
#include "automation/automation.h"

namespace a2 {

class DisplayAdapter;

ScreenAccess MakeScreenAccess(DisplayAdapter& adapter);

}  // namespace a2
