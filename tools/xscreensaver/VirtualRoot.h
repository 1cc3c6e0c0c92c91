// The root a hack draws on: the virtual root a window manager or the
// screensaver daemon marks with __SWM_VROOT, else the real root window.
#pragma once

namespace hack {

// 0 when the display cannot be opened.
unsigned long FindVirtualRoot();

}  // namespace hack
