// UTF-16 to Windows-1252.
#include "gdi/metafile/TextEncoding.h"

#include <cstdint>

namespace platform::gdi::metafile {
namespace {

// Code points of bytes 0x80-0x9F in Windows-1252 (0 where the byte is unused).
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char ToWindows1252(uint16_t unit) {
    // NUL returns here, so it never matches the 0 entries that mark unused bytes in the table.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return char(unit);
    // The index gives the byte: 0x2122 sits at 25 and becomes 0x99.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == unit) return char(0x80 + i);
    return '?';
}

// One byte comes out per code unit, so advances still line up by index; a surrogate pair becomes
// two question marks.
std::string Utf16ToWindows1252(const RecordView& record, size_t offset, size_t count) {
    std::string text;
    text.reserve(count);
    for (size_t i = 0; i < count; ++i) text.push_back(ToWindows1252(record.U16(offset + 2 * i)));
    return text;
}

}  // namespace platform::gdi::metafile
