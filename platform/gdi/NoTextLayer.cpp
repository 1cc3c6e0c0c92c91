// Built only while the text layer is absent: there are no stock fonts and
// no font faces to free.
#include "gdi/GdiInternal.h"

namespace platform::gdi {

void DeleteFontFace(FontFace* /*face*/) {}
HFONT StockFont(int /*index*/) { return nullptr; }

}  // namespace platform::gdi
