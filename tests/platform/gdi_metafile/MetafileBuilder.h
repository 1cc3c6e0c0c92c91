// Small metafiles built by hand for tests, and a 32-bit DIB section to
// play them into.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/WinGdi.h"

namespace metafile_test {

// A WMF: header, then records of 16-bit words.
class WmfBuilder {
public:
    // The count goes into the header as given; nothing compares it with the records, so a test can
    // choose a table too small for them.
    explicit WmfBuilder(WORD objects = 4) : m_objects(objects) {}

    // The size counts 16-bit words: two for itself, one for the function, then the parameters. A
    // select with one parameter is 4 words long. Each value is cut to its low 16 bits.
    WmfBuilder& Record(WORD function, std::initializer_list<int> words) {
        Dword(uint32_t(3 + words.size()));
        Word(function);
        for (int w : words) Word(WORD(w));
        return *this;
    }
    // For parameters worked out at run time, which an initializer list cannot hold.
    WmfBuilder& Record(WORD function, const std::vector<WORD>& words) {
        Dword(uint32_t(3 + words.size()));
        Word(function);
        for (WORD w : words) Word(w);
        return *this;
    }
    // A record whose rdSize field says `words` whatever follows.
    WmfBuilder& RawRecord(uint32_t rdSize, WORD function, std::initializer_list<int> words) {
        // Written without checking, so the stated size can disagree with the words that follow.
        Dword(rdSize);
        Word(function);
        for (int w : words) Word(WORD(w));
        return *this;
    }
    // A record of size 3 with function 0 ends a WMF. Bytes does not add it, so callers do so
    // themselves.
    WmfBuilder& Eof() { return Record(0, {}); }

    std::vector<BYTE> Bytes() const {
        std::vector<BYTE> out;
        auto put16 = [&](uint32_t v) { out.push_back(BYTE(v)); out.push_back(BYTE(v >> 8)); };
        // The total is in words: 9 for the header plus half the body's bytes, which are always
        // even in number. With nothing but an Eof that is 9 + 3 = 12.
        const uint32_t words = uint32_t(9 + m_body.size() / 2);
        put16(1);
        put16(9);
        put16(0x300);
        put16(words & 0xFFFF);
        put16(words >> 16);
        put16(m_objects);
        put16(0);
        put16(0);
        put16(0);
        out.insert(out.end(), m_body.begin(), m_body.end());
        return out;
    }

private:
    void Word(WORD w) { m_body.push_back(BYTE(w)); m_body.push_back(BYTE(w >> 8)); }
    // Low word first, as Word puts the low byte first, so the bytes do not depend on the host's
    // own order.
    void Dword(uint32_t d) { Word(WORD(d)); Word(WORD(d >> 16)); }

    WORD m_objects;
    std::vector<BYTE> m_body;
};

// An EMF: EMR_HEADER (88 bytes), then records of 32-bit values; EOF last.
class EmfBuilder {
public:
    // A reference device of 100 x 100 pixels on 100 x 100 mm: 1 mm a pixel,
    // so a frame in 0.01 mm is 100 units a pixel.
    EmfBuilder(RECTL bounds, RECTL frame, WORD handles = 4) : m_bounds(bounds), m_frame(frame), m_handles(handles) {}

    // The int64_t values let signed coordinates and unsigned flags or colours stand in one list.
    // The explicit vector picks the other overload; passing the list on as it is would call this
    // one again.
    EmfBuilder& Record(DWORD type, std::initializer_list<int64_t> values) {
        return Record(type, std::vector<int64_t>(values));
    }
    EmfBuilder& Record(DWORD type, const std::vector<int64_t>& values) {
        Put(type);
        // In bytes: 8 for the type and the size, then 4 for each value, so a record with one value
        // is 12 long and each length is a multiple of 4.
        Put(uint32_t(8 + 4 * values.size()));
        // Keeps the low 32 bits, so -5 is stored as 0xFFFFFFFB.
        for (int64_t v : values) Put(uint32_t(v));
        ++m_records;
        return *this;
    }

    // The EOF goes into a copy, so the builder stays open for more records and a second call does
    // not add a second EOF.
    std::vector<BYTE> Bytes() const {
        EmfBuilder copy = *this;
        // No palette entries, their offset 16, and the record's size again in its last value: 8 +
        // 3 x 4 = 20.
        copy.Record(EMR_EOF, {0, 16, 20});
        std::vector<BYTE> out(88, 0);
        const uint32_t total = uint32_t(88 + copy.m_body.size());
        // 22 values of 4 bytes fill the 88 exactly. The EOF is already in the copy's count, so the
        // + 1 stands for the header. The handle count is a 16-bit field with a reserved one after
        // it; on a little-endian host one 32-bit value fills both and leaves the second 0.
        const int32_t header[] = {1, 88, m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom,
                                  m_frame.left, m_frame.top, m_frame.right, m_frame.bottom,
                                  int32_t(ENHMETA_SIGNATURE), 0x10000, int32_t(total), int32_t(copy.m_records + 1),
                                  m_handles, 0, 0, 0, 100, 100, 100, 100};
        std::memcpy(out.data(), header, sizeof header);
        out.insert(out.end(), copy.m_body.begin(), copy.m_body.end());
        return out;
    }

private:
    void Put(uint32_t v) {
        for (int i = 0; i < 4; ++i) m_body.push_back(BYTE(v >> (8 * i)));
    }

    RECTL m_bounds;
    RECTL m_frame;
    WORD m_handles;
    std::vector<BYTE> m_body;
    // Records added so far, without the header.
    uint32_t m_records = 0;
};

// A top-down 32-bit DIB section selected into a memory DC, cleared to white.
class DibTarget {
public:
    DibTarget(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first in memory, which lets Pixel index by y * width.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        // The pixel memory belongs to the bitmap: m_bits is valid only until the bitmap is deleted
        // and is never freed by itself.
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_previous = SelectObject(m_dc, m_bitmap);
        for (int i = 0; i < width * height; ++i) m_bits[i] = 0xFFFFFF;
    }
    ~DibTarget() {
        // The order matters: a bitmap cannot be deleted properly while it is selected, so the DC
        // gets its old one back first.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // The object owns its DC and bitmap; a copy would delete both a second time.
    DibTarget(const DibTarget&) = delete;
    DibTarget& operator=(const DibTarget&) = delete;

    HDC Dc() const { return m_dc; }
    bool IsValid() const { return m_dc && m_bitmap && m_bits; }
    // 0xRRGGBB.
    uint32_t Pixel(int x, int y) const { return m_bits[y * m_width + x] & 0xFFFFFF; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    uint32_t* m_bits = nullptr;
};

}  // namespace metafile_test
