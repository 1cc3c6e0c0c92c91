/*
 * Expands run-coded bytes into values handed to a sink. Run takes a three-byte run header, Decode
 * picks the form of the run, and that form moves the shared offset m_at past its bytes while it
 * feeds the sink. Decoding ends when the sink is full, fewer than three bytes remain or a run is
 * cut short.
 */
#include "GfxLib/layered/TQRunDecoder.h"

namespace {

class RunReader {
public:
    RunReader(const uint8_t* data, size_t size, int valueSize, TQRunKind kind, TQRunSink& sink)
        : m_data(data), m_size(size), m_valueSize(size_t(valueSize)), m_kind(kind), m_sink(sink) {}

    void Run() {
        // The steps check the remaining bytes before they move m_at, so it does not pass m_size
        // and this subtraction cannot wrap.
        while (!m_sink.Done() && m_size - m_at >= 3) {
            const uint32_t n = uint32_t(m_data[m_at] | m_data[m_at + 1] << 8);
            const int m = m_data[m_at + 2];
            m_at += 3;
            if (!Decode(n, m)) return;
        }
    }

private:
    // False when the data ended inside the run.
    bool Decode(uint32_t n, int m) {
        // For alpha, 255 is not a skip code but a palette of 255 values with 8-bit indices.
        if (m == 255 && m_kind != TQRunKind::kAlpha) {
            m_sink.Skip(n);
            return true;
        }
        if (m == 0) return Literal(n);
        if (m == 1) return Fill(n);
        if (m_kind == TQRunKind::kPixels24) return Literal(uint32_t(m));
        return Palette(n, m);
    }

    bool Has(size_t bytes) const { return m_size - m_at >= bytes; }

    bool Literal(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            if (!Has(m_valueSize)) return false;
            if (!m_sink.Done()) m_sink.Put(m_data + m_at);
            m_at += m_valueSize;
        }
        return true;
    }

    bool Fill(uint32_t count) {
        if (!Has(m_valueSize)) return false;
        const uint8_t* value = m_data + m_at;
        m_at += m_valueSize;
        for (uint32_t i = 0; i < count && !m_sink.Done(); ++i) m_sink.Put(value);
        return true;
    }

    bool Palette(uint32_t n, int m) {
        const size_t paletteBytes = size_t(m) * m_valueSize;
        if (!Has(paletteBytes)) return false;
        const uint8_t* palette = m_data + m_at;
        m_at += paletteBytes;
        const int bits = TQRunIndexBits(m);
        const size_t indexBytes = (size_t(n) * size_t(bits) + 7) / 8;
        // A run cut short still yields the places whose indices are complete, then returns false
        // to end decoding.
        const size_t available = Has(indexBytes) ? indexBytes : m_size - m_at;
        const uint8_t* indices = m_data + m_at;
        m_at += available;
        for (uint32_t i = 0; i < n && !m_sink.Done(); ++i) {
            const size_t firstBit = size_t(i) * size_t(bits);
            if ((firstBit + size_t(bits) + 7) / 8 > available) return false;
            const int index = ReadIndex(indices, firstBit, bits);
            // With m = 3 the indices have 2 bits, so a stored 3 names no value and its place is
            // skipped.
            if (index < m)
                m_sink.Put(palette + size_t(index) * m_valueSize);
            else
                m_sink.Skip(1);
        }
        return available == indexBytes;
    }

    // For bits = 3 and firstBit = 6 it joins the last two bits of byte 0 with the top bit of byte
    // 1.
    static int ReadIndex(const uint8_t* bytes, size_t firstBit, int bits) {
        int index = 0;
        for (int b = 0; b < bits; ++b) {
            const size_t bit = firstBit + size_t(b);
            index = index << 1 | (bytes[bit / 8] >> (7 - bit % 8) & 1);
        }
        return index;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_valueSize;
    TQRunKind m_kind;
    TQRunSink& m_sink;
    size_t m_at = 0;
};

}  // namespace

// A count of 5 gives 3 bits, since 4 < 5 <= 8; a count of 2 gives 1.
int TQRunIndexBits(int count) {
    int bits = 1;
    while ((1 << bits) < count) ++bits;
    return bits;
}

void TQDecodeRuns(const uint8_t* data, size_t size, int valueSize, TQRunKind kind, TQRunSink& sink) {
    if (data == nullptr || valueSize <= 0) return;
    RunReader(data, size, valueSize, kind, sink).Run();
}
