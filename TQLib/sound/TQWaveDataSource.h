// A RIFF wave file held in memory. The bytes are not copied: they belong to
// a resource that stays loaded while the sound plays.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/TQWaveSource.h"

class TQWaveDataSource : public TQWaveSource {
public:
    TQWaveDataSource(const uint8_t* bytes, uint32_t size);
    ~TQWaveDataSource() override;

    // Parses the RIFF chunks; false (and closed) unless both a usable
    // "fmt " and a "data" chunk are found inside the bytes.
    bool Open() override;
    void Close() override;
    // Eight buffers of one second each.
    void GetBufferLayout(uint32_t& count, uint32_t& size) const override;
    const WAVEFORMATEX* GetFormat() const override;
    uint32_t GetDataSize() const override { return m_dataSize; }
    int32_t GetDuration() const override;
    int32_t GetData(uint32_t position, const uint8_t*& data, uint32_t& length) override;
    void ReleaseData(int32_t /*token*/) override {}

    bool IsOpen() const { return m_opened; }

private:
    bool ParseChunks();
    bool TakeFormat(const uint8_t* body, uint32_t size);

    const uint8_t* m_bytes;
    uint32_t m_size;
    std::vector<uint8_t> m_format;  // WAVEFORMATEX and its extra bytes, at least 18
    uint32_t m_dataSize = 0;
    uint32_t m_dataOffset = 0;
    bool m_opened = false;
};
