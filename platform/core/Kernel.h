// Process-wide facts of the kernel stand-in.
#pragma once

#include "platform/Win32.h"

namespace platform::core {

// The program's module handle, as GetModuleHandle(nullptr) gives it.
HINSTANCE ModuleInstance();

}  // namespace platform::core
