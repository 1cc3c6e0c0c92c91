// Finds the file that a name written on the author's Windows machine
// refers to on this system.
//
// Backslashes separate components, and every component matches an entry of
// its folder whatever its case. A name with a drive letter X: is looked for
// under the folder that the environment variable ZEL_DRIVE_X names; a
// relative name under the folder of the document. When that finds nothing
// (or the name is rooted without a drive, or a network path), the name's
// last component is looked for in the folder of the document.
#pragma once

#include "foundation/TQString.h"

// The path of the regular file that `name` refers to, or the empty string.
// `documentPath` is the path of the file that holds the document.
TQString ZELResolveResourcePath(const char* name, const char* documentPath);
