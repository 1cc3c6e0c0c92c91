// SDL key codes to Win32 virtual-key codes.
#pragma once

#include <SDL.h>

#include "platform/Win32.h"

namespace platform::sdl {

// The virtual-key code of a key; 0xFF (Win32's "no mapping") for keys
// without one, which still count as key presses.
WPARAM VirtualKeyOf(SDL_Keycode key);

}  // namespace platform::sdl
