/*
 * Presents a window of a larger file as a file of its own, with position 0 at the window's first
 * byte. The handle keeps positions of the whole file: seeking adds m_windowStart, and
 * WindowPosition subtracts it again. The first Open checks that the window lies inside the real
 * file, and reads stop at the window's end.
 */
#include "TQFILE/ZELPartialWin32File.h"

#include <algorithm>

ZELPartialWin32File::ZELPartialWin32File(const char* path, int32_t windowStart,
                                         int32_t windowSize)
    : TQWin32File(path), m_windowStart(windowStart), m_windowSize(windowSize) {}

bool ZELPartialWin32File::WindowFitsFile() const {
    int32_t fileSize = 0, time = 0;
    // Asks for the real size by path, since m_size holds the window's size after an Open.
    if (!StatPath(fileSize, time)) return false;
    return m_windowStart >= 0 && m_windowSize >= 0 &&
           int64_t(m_windowStart) + m_windowSize <= fileSize;
}

bool ZELPartialWin32File::Open(uint32_t flags) {
    // Taken before the base class raises the count.
    const bool firstOpen = m_openCount == 0;
    if (!TQWin32File::Open(flags)) return false;
    if (firstOpen && (!WindowFitsFile() || !Seek(0, kTQSeekBegin))) {
        // Undoes the base class's open, so a refused window leaves no handle behind.
        Close();
        return false;
    }
    // Unlike the base class, a nested open rewinds, and it does so for all users of the shared
    // handle.
    if (!firstOpen) Seek(0, kTQSeekBegin);
    // Replaces the whole file's size, which the base class may have stored.
    m_size = m_windowSize;
    return true;
}

bool ZELPartialWin32File::Read(void* buffer, uint32_t count, uint32_t& read) {
    read = 0;
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    const int64_t position = WindowPosition();
    // In a window of 50 bytes at position 45, a read of 10 gets 5.
    const int64_t left = int64_t(m_windowSize) - position;
    if (position < 0 || left <= 0) return true;  // nothing of the window lies there
    return TQWin32File::Read(buffer, uint32_t(std::min<int64_t>(count, left)), read);
}

bool ZELPartialWin32File::SeekAbsolute(int64_t position) {
    if (position < INT32_MIN || position > INT32_MAX) return false;
    return SeekHandle(int32_t(position), FILE_BEGIN);
}

bool ZELPartialWin32File::Seek(int32_t distance, int origin) {
    switch (origin) {
        // The distance is not held to the window: with start 100, seeking to -10 puts the handle
        // at 90, where Read gives no bytes.
        case kTQSeekBegin: return SeekAbsolute(int64_t(m_windowStart) + distance);
        case kTQSeekCurrent: return SeekHandle(distance, FILE_CURRENT);
        case kTQSeekEnd: return SeekAbsolute(int64_t(m_windowStart) + m_windowSize + distance);
        default: return false;
    }
}

bool ZELPartialWin32File::GetSizeAndTime(int32_t& size, int32_t& time) {
    int32_t fileSize = 0, fileTime = 0;
    if (!StatPath(fileSize, fileTime)) return false;
    // The time is the whole file's and is kept from the first look, while the size is the
    // window's.
    if (m_time == -1) m_time = fileTime;
    size = m_windowSize;
    time = m_time;
    return true;
}

int32_t ZELPartialWin32File::Tell() {
    if (m_handle == INVALID_HANDLE_VALUE) return -1;
    return int32_t(WindowPosition());
}

int64_t ZELPartialWin32File::WindowPosition() {
    const auto position = int32_t(SetFilePointer(m_handle, 0, nullptr, FILE_CURRENT));
    return int64_t(position) - m_windowStart;
}

TQFile* ZELPartialWin32File::Duplicate() {
    return new ZELPartialWin32File(m_path.GetText(), m_windowStart, m_windowSize);
}
