// The font-smoothing system parameter. It is the process's own: a program
// that switches it off while it draws changes nothing outside itself, and
// the stand-in's glyphs are bi-level whatever it says.
#include "platform/Win32.h"

namespace {

BOOL g_fontSmoothing = TRUE;  // as Windows ships

}  // namespace

BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT /*winIni*/) {
    switch (action) {
    case SPI_GETFONTSMOOTHING:
        if (!pvParam) break;
        *static_cast<BOOL*>(pvParam) = g_fontSmoothing;
        return TRUE;
    case SPI_SETFONTSMOOTHING:
        g_fontSmoothing = uiParam ? TRUE : FALSE;
        return TRUE;
    default: break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
