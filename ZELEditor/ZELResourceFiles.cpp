/*
 * Creates the Windows file objects on the heap, unopened; whoever asks for one owns it.
 */
#include "ZELResourceFiles.h"

#include "TQFILE/TQWin32File.h"
#include "TQFILE/ZELPartialWin32File.h"

TQFile* ZELResourceFiles::NewFile(const char* path) { return new TQWin32File(path); }

TQFile* ZELResourceFiles::NewDocumentFile(const char* path, int32_t offset, int32_t size) {
    return new ZELPartialWin32File(path, offset, size);
}
