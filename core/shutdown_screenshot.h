// The host's screenshot at the end of the run, written by ShutDown before the
// display is restored; the host implements it.
#pragma once

namespace a2 {

struct Machine;

// Writes the screenshot the host asked for (VideoState::screenshotPath), if
// any; a failure is reported on standard error and fails the run (status 1).
void WriteShutdownScreenshot(Machine& m);

}  // namespace a2
