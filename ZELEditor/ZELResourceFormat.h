// Resource format codes, and the code an external file has by its
// extension.
#pragma once

#include <cstdint>

#include "foundation/TQString.h"

enum ZELResourceFormat : int32_t {
    kZELFormatDib = 0,
    kZELFormatMetaFile = 1,
    kZELFormatWave = 2,
    kZELFormatMidi = 3,
    kZELFormatLayeredImage = 6,
    kZELFormatNotLoadable = 7,
};

// The text after the last "." of the last component of a Windows or Linux
// path, upper-cased; empty when there is none.
TQString ZELResourceExtension(const char* name);

// The format of an external file named `name`, by its extension.
int32_t ZELFormatForExtension(const char* name);
