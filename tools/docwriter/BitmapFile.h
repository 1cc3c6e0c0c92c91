// The packed DIB that a bitmap resource holds, made from a bitmap file.
//
// A bitmap file is a 14-byte file header ("BM", the file size, the offset
// of the pixels) and a DIB whose pixels need not follow its colour table:
// there may be a gap, or they may even start inside the masks. A packed DIB
// has no offset, so its pixels are moved to just after the header and the
// colour table (or masks) that the header implies.
#pragma once

#include <cstdint>
#include <vector>

namespace docwriter {

// From a bitmap file, the header, then the masks or colour table read from
// right after it, then the pixels read from their offset. A file that does
// not start with "BM" but with a DIB header size is taken as a packed DIB
// already and kept as it is. Throws std::invalid_argument, saying why, when
// the file is neither, or its header, table or pixel offset lies past its end.
std::vector<std::uint8_t> PackedDibOfBitmap(const std::vector<std::uint8_t>& file);

}  // namespace docwriter
