// The device context record lives with the GDI stand-in; the window code
// only creates and releases paint contexts.
#pragma once

#include "gdi/DeviceContext.h"

namespace platform::core {
using platform::gdi::FindDeviceContext;
using platform::gdi::NewDeviceContext;
using platform::gdi::ReleaseDeviceContext;
}  // namespace platform::core
