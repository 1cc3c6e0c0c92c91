// Small metafiles made in memory for playback tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/WinGdi.h"

class ByteWriter {
public:
    void U16(uint16_t v) { Append(&v, 2); }
    void U32(uint32_t v) { Append(&v, 4); }
    void Words32(std::initializer_list<uint32_t> words) {
        for (uint32_t w : words) U32(w);
    }
    void Words16(std::initializer_list<uint16_t> words) {
        for (uint16_t w : words) U16(w);
    }
    void Append(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    std::vector<uint8_t> bytes;
};

// An enhanced metafile of one rectangle (0, 0)-(w, h) outlined and filled
// in `colour`, on a frame of w x h reference pixels of one millimetre.
inline std::vector<uint8_t> EmfRectangle(uint32_t colour, int w, int h) {
    ByteWriter body;
    body.Words32({38, 28, 1, PS_SOLID, 1, 0, colour});    // EMR_CREATEPEN
    body.Words32({37, 12, 1});                            // EMR_SELECTOBJECT
    body.Words32({39, 24, 2, BS_SOLID, colour, 0});       // EMR_CREATEBRUSHINDIRECT
    body.Words32({37, 12, 2});
    body.Words32({43, 24, 0, 0, uint32_t(w), uint32_t(h)});  // EMR_RECTANGLE
    body.Words32({14, 20, 0, 16, 20});                    // EMR_EOF
    ENHMETAHEADER header{};
    header.iType = EMR_HEADER;
    header.nSize = sizeof header;
    header.rclBounds = RECTL{0, 0, w - 1, h - 1};
    header.rclFrame = RECTL{0, 0, w * 100 - 1, h * 100 - 1};
    header.dSignature = ENHMETA_SIGNATURE;
    header.nVersion = 0x10000;
    header.nBytes = uint32_t(sizeof header + body.bytes.size());
    header.nRecords = 7;
    header.nHandles = 3;
    header.szlDevice = SIZEL{1000, 1000};
    header.szlMillimeters = SIZEL{1000, 1000};
    ByteWriter file;
    file.Append(&header, sizeof header);
    file.Append(body.bytes.data(), body.bytes.size());
    return file.bytes;
}

// A Windows metafile whose window is w x h and which fills all of it with
// a null pen and a solid brush of `colour`; with `placeable`, a placeable
// header of the same box at 96 units per inch comes first.
inline std::vector<uint8_t> WmfFilledWindow(uint32_t colour, int16_t w, int16_t h, bool placeable) {
    ByteWriter records;
    records.Words16({5, 0, 0x020C, uint16_t(h), uint16_t(w)});  // SETWINDOWEXT
    records.Words16({7, 0, 0x02FC, BS_SOLID, uint16_t(colour), uint16_t(colour >> 16), 0});
    records.Words16({4, 0, 0x012D, 0});                         // SELECTOBJECT 0
    records.Words16({8, 0, 0x02FA, PS_NULL, 0, 0, 0, 0});       // CREATEPENINDIRECT
    records.Words16({4, 0, 0x012D, 1});
    records.Words16({7, 0, 0x041B, uint16_t(h), uint16_t(w), 0, 0});  // RECTANGLE b, r, t, l
    records.Words16({3, 0, 0});                                 // EOF
    METAHEADER header{1, 9, 0x300, uint32_t((sizeof header + records.bytes.size()) / 2), 2, 8, 0};
    ByteWriter file;
    if (placeable) {
        PLACEABLEMETAHEADER p{};
        p.key = PLACEABLE_METAFILE_KEY;
        p.right = w;
        p.bottom = h;
        p.inch = 96;
        file.Append(&p, sizeof p);
    }
    file.Append(&header, sizeof header);
    file.Append(records.bytes.data(), records.bytes.size());
    return file.bytes;
}
