// A byte range of a file, presented as if it were the whole file (the
// document appended to the player's program file).
#pragma once

#include "TQFILE/TQWin32File.h"

class ZELPartialWin32File : public TQWin32File {
public:
    ZELPartialWin32File(const char* path, int32_t windowStart, int32_t windowSize);

    // Fails when the window does not lie inside the file.
    bool Open(uint32_t flags) override;
    // Never reads outside the window.
    bool Read(void* buffer, uint32_t count, uint32_t& read) override;
    // Positions count from the window start; they are not clamped.
    bool Seek(int32_t distance, int origin) override;
    bool GetSizeAndTime(int32_t& size, int32_t& time) override;
    int32_t Tell() override;
    // The same window of the same file.
    TQFile* Duplicate() override;

    int32_t GetWindowStart() const { return m_windowStart; }
    int32_t GetWindowSize() const { return m_windowSize; }

private:
    bool WindowFitsFile() const;
    bool SeekAbsolute(int64_t position);
    int64_t WindowPosition();

    int32_t m_windowStart;
    int32_t m_windowSize;
};
