/*
 * Creates the shared FreeType library on the first call; a failed start stays null without a
 * retry.
 */
#include "gdi/text/FreeType.h"

namespace platform::gdi::text {

FT_Library FreeTypeLibrary() {
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) created = nullptr;
        return created;
    }();
    return library;
}

}  // namespace platform::gdi::text
