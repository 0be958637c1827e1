// Replacing a file whole (ReplaceFile, ReplaceTarget), which the INI layer's Save and the trainer's
// files use, is the platform layer's: each system does it its own way.
#pragma once

#include "platform/platform.h"
