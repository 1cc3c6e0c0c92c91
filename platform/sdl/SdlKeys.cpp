/*
 * Turns SDL key codes into the Win32 virtual-key codes that the backend's key messages carry. Keys
 * whose codes run in step on both sides are converted by offset, the rest are looked up in a
 * table, and a key found by neither way gets a fallback code instead of being dropped.
 */
#include "sdl/SdlKeys.h"

namespace platform::sdl {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    WPARAM vk;
};

constexpr KeyPair kKeys[] = {
    {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},     {SDLK_RETURN, VK_RETURN},  {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_TAB, VK_TAB},         {SDLK_BACKSPACE, VK_BACK},  {SDLK_LEFT, VK_LEFT},      {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},       {SDLK_LSHIFT, VK_SHIFT},   {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},      {SDLK_RALT, VK_MENU},
    {SDLK_PAGEUP, 0x21},        {SDLK_PAGEDOWN, 0x22},      {SDLK_END, 0x23},          {SDLK_HOME, 0x24},
    {SDLK_INSERT, 0x2D},        {SDLK_DELETE, 0x2E},        {SDLK_SEMICOLON, 0xBA},    {SDLK_EQUALS, 0xBB},
    {SDLK_COMMA, 0xBC},         {SDLK_MINUS, 0xBD},         {SDLK_PERIOD, 0xBE},       {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},     {SDLK_LEFTBRACKET, 0xDB},   {SDLK_BACKSLASH, 0xDC},    {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},
};

constexpr WPARAM kNoMapping = 0xFF;
constexpr WPARAM kNumpad0 = 0x60;

}  // namespace

WPARAM VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return WPARAM('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return WPARAM('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + WPARAM(key - SDLK_F1);
    // SDL's keypad codes run from 1 to 9 with 0 after them, so 0 needs its own test below. Keypad
    // 3 gives 0x60 + 1 + 2 = 0x63.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return kNumpad0 + 1 + WPARAM(key - SDLK_KP_1);
    if (key == SDLK_KP_0) return kNumpad0;
    // Left and right Shift, Ctrl and Alt each share one code.
    for (const KeyPair& pair : kKeys)
        if (pair.sdl == key) return pair.vk;
    return kNoMapping;
}

}  // namespace platform::sdl
