/*
 * Decides whether two file objects name the same file: paths are compared first, and a size or
 * time that cannot be read counts as different.
 */
#include "TQFILE/TQFile.h"

TQFile::TQFile(const char* path) : m_path(path) {}

TQFile::~TQFile() = default;

bool TQFile::IsSameFile(TQFile& other) {
    const TQString& otherPath = other.GetPath();
    if (m_path.GetLength() != otherPath.GetLength() || !m_path.Equals(otherPath.GetText()))
        return false;
    int32_t size = 0, time = 0, otherSize = 0, otherTime = 0;
    if (!GetSizeAndTime(size, time) || !other.GetSizeAndTime(otherSize, otherTime)) return false;
    return size == otherSize && time == otherTime;
}
