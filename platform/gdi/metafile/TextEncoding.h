// Text of metafile records for a DC whose text is Windows-1252.
#pragma once

#include <string>

#include "gdi/metafile/RecordView.h"

namespace platform::gdi::metafile {

// One UTF-16 code unit as Windows-1252; '?' where the code page has none.
char ToWindows1252(uint16_t unit);
// `count` UTF-16LE code units at `offset` of `record` (the caller checks
// they are inside it).
std::string Utf16ToWindows1252(const RecordView& record, size_t offset, size_t count);

}  // namespace platform::gdi::metafile
