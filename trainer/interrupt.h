// Ctrl-C and the other stop requests in the trainer (InterruptRequest: a request that a run sees
// after its current tick instead of the program ending; HeldInterrupts: files written so that a
// request which does end the program leaves no temporary file behind) are the platform layer's:
// each system delivers them its own way.
#pragma once

#include "platform/platform.h"
