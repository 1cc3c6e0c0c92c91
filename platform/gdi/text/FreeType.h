// The process-wide FreeType library. GDI is used from the main thread only,
// so faces and sizes made from it are not locked.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform::gdi::text {

// Created on first use and kept for the life of the process, so that faces
// held by stock fonts stay valid until exit.
FT_Library FreeTypeLibrary();

}  // namespace platform::gdi::text
