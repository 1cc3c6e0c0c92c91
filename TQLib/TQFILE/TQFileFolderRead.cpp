/*
 * Reads one folder as a sequence of items, each a four-byte header and a payload, and passes reads
 * and further opens on to a nested sub-folder while one is open. m_source stays at the first item
 * and is only cloned here. The clones serve separate walks: m_enumeration for sub-folders, m_data
 * for the data item and m_values for plain values, so that moving one leaves the others in place.
 * BeginData must come before data is read, and ReadFirstValue before ReadNextValue.
 */
#include "TQFILE/TQFileFolderRead.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "TQFILE/TQCompiledFormat.h"
#include "TQFILE/TQFileException.h"
#include "TQFILE/TQMemoryFileStream.h"

namespace {

// False on a short or failed read: both mean the bytes are not there.
bool ReadExactly(TQFileStream& stream, void* buffer, uint32_t count) {
    uint32_t read = 0;
    return stream.Read(buffer, count, read) && read == count;
}

bool ReadHeader(TQFileStream& stream, uint32_t& header) {
    return ReadExactly(stream, &header, sizeof header);
}

TQFileStream* CloneOrThrow(TQFileStream& stream) {
    TQFileStream* clone = nullptr;
    if (!stream.Clone(clone) || clone == nullptr) throw TQFileErrorException();
    return clone;
}

void SkipOrThrow(TQFileStream& stream, uint32_t count) {
    // Payload sizes have at most 30 bits, so the cast cannot make the distance negative.
    if (!stream.Seek(int32_t(count), kTQSeekCurrent)) throw TQFileErrorException();
}

}  // namespace

TQFileFolderRead::TQFileFolderRead(TQFileStream* source, uint32_t folderSize, bool buffered)
    : m_source(source), m_buffered(buffered), m_folderSize(folderSize) {
    m_enumeration = CloneOrThrow(*m_source);
}

TQFileFolderRead::~TQFileFolderRead() = default;

void TQFileFolderRead::CloseData() {
    m_data.Reset();
    m_dataSize = 0;
    m_dataPosition = 0;
}

// Looks for the first data item and steps over others: a first item with a payload of 6 moves
// consumed to 10. If there is none, m_data ends up null, so ReadData throws instead of returning 0
// bytes.
void TQFileFolderRead::BeginData() {
    m_data = CloneOrThrow(*m_source);
    uint64_t consumed = 0;
    while (consumed < m_folderSize) {
        uint32_t header = 0;
        if (!ReadHeader(*m_data, header)) break;
        const uint32_t payload = header & kTQItemSizeMask;
        // Neither a data item nor an item skipped on the way may run past
        // the end of the folder.
        if (consumed + 4 + payload > m_folderSize) throw TQFileCorruptFileException();
        if (header & kTQItemData) {
            // SeekData needs this absolute position, since it seeks from the beginning of the
            // stream.
            m_dataStart = m_data->GetPosition();
            m_dataSize = payload;
            m_dataPosition = 0;
            return;
        }
        SkipOrThrow(*m_data, payload);
        consumed += 4 + payload;
    }
    CloseData();
}

void TQFileFolderRead::ReadData(void* buffer, uint32_t count, uint32_t& read) {
    if (m_subFolder) {
        m_subFolder->ReadData(buffer, count, read);
        return;
    }
    read = 0;
    if (!m_data) throw TQFileIncompleteReadException();
    // Reads stop at the end of the data item: with size 10 and position 8, a request for 5 gives
    // 2. At the end itself read is 0 and nothing is thrown.
    count = std::min(count, m_dataSize - m_dataPosition);
    if (count == 0) return;
    if (!m_data->Read(buffer, count, read)) throw TQFileErrorException();
    m_dataPosition += read;
}

void TQFileFolderRead::WriteData(const void* buffer, uint32_t count) {
    if (m_subFolder) {
        m_subFolder->WriteData(buffer, count);
        return;
    }
    if (!m_data) throw TQFileIncompleteReadException();
    // A write may only replace bytes inside the data item; it cannot lengthen it.
    if (uint64_t(m_dataPosition) + count > m_dataSize) throw TQFileCorruptFileException();
    uint32_t written = 0;
    if (!m_data->Write(buffer, count, written) || written != count) throw TQFileErrorException();
    m_dataPosition += written;
}

void TQFileFolderRead::GetDataSize(uint32_t& size) {
    if (m_subFolder) {
        m_subFolder->GetDataSize(size);
        return;
    }
    size = m_data ? m_dataSize : 0;
}

bool TQFileFolderRead::SeekData(int32_t offset, int origin) {
    if (!m_data) throw TQFileCorruptFileException();
    // Unsigned, so that a target before the data start wraps above the size.
    uint32_t target = 0;
    switch (origin) {
        case kTQSeekBegin: target = uint32_t(offset); break;
        case kTQSeekCurrent: target = m_dataPosition + uint32_t(offset); break;
        case kTQSeekEnd: target = m_dataSize + uint32_t(offset); break;
        default: return true;
    }
    // With a data size of 100, -10 from the end gives 90, while -10 from the start becomes
    // 4294967286 and is refused. A target of 100 is allowed: it is the position just after the
    // last byte.
    if (target > m_dataSize) return false;
    if (!m_data->Seek(int32_t(int64_t(m_dataStart) + target), kTQSeekBegin)) return false;
    m_dataPosition = target;
    return true;
}

// The search goes on from where the last one stopped, so repeated opens with one key step through
// the matching items. Items already passed are not found again, and a missing key uses up the rest
// of the folder.
void TQFileFolderRead::OpenSubFolder(const void* key, uint32_t keyLength, bool create,
                                     bool buffered, bool beginData) {
    if (m_subFolder) {
        m_subFolder->OpenSubFolder(key, keyLength, create, buffered, beginData);
        return;
    }
    uint32_t size = 0;
    TQAutoPtr<TQFileStream> stream(FindSubFolder(key, keyLength, buffered, size));
    if (!stream) throw TQFileFolderNotFoundException();
    // A folder inside a buffered one counts as buffered too, so its own sub-folders clone the
    // stream instead of buffering the bytes again.
    const bool sharesBuffer = m_buffered || buffered;
    TQAutoPtr<TQFileFolderRead> folder(new TQFileFolderRead(stream.Release(), size, sharesBuffer));
    if (beginData) folder->BeginData();
    m_subFolder = folder.Release();
}

TQFileStream* TQFileFolderRead::FindSubFolder(const void* key, uint32_t keyLength, bool buffered,
                                              uint32_t& size) {
    std::vector<uint8_t> storedKey(keyLength);
    while (m_enumerationPosition < m_folderSize) {
        uint32_t header = 0;
        if (!ReadHeader(*m_enumeration, header)) return nullptr;
        m_enumerationPosition += 4;
        uint32_t payload = header & kTQItemSizeMask;
        // An item that runs past the folder ends the search before any of
        // its bytes are read.
        if (m_enumerationPosition + payload > m_folderSize) return nullptr;
        bool matches = false;
        if (!(header & kTQItemData)) {
            // An empty key takes the next item that is not data. If that item has a key, the key
            // stays part of the contents.
            if (keyLength == 0) {
                matches = true;
            } else if (!(header & kTQItemKeyless)) {
                if (payload < keyLength) throw TQFileCorruptFileException();
                if (!ReadExactly(*m_enumeration, storedKey.data(), keyLength)) return nullptr;
                m_enumerationPosition += keyLength;
                payload -= keyLength;
                matches = std::memcmp(storedKey.data(), key, keyLength) == 0;
            }
        }
        // The stream must be made before the skip, while m_enumeration stands just after the key.
        // For a payload of 20 with a 4-byte key, size becomes 16.
        TQAutoPtr<TQFileStream> stream(matches ? StreamForSubFolder(buffered, payload) : nullptr);
        SkipOrThrow(*m_enumeration, payload);
        m_enumerationPosition += payload;
        if (matches) {
            size = payload;
            return stream.Release();
        }
    }
    return nullptr;
}

TQFileStream* TQFileFolderRead::StreamForSubFolder(bool buffered, uint32_t size) {
    // Inside a buffered folder the sub-folder shares its buffer.
    if (!buffered || m_buffered) return CloneOrThrow(*m_enumeration);
    return new TQMemoryFileStream(*m_enumeration, size);
}

// Only the deepest open folder closes; false means there was none to close.
bool TQFileFolderRead::CloseSubFolder() {
    if (!m_subFolder) return false;
    if (m_subFolder->CloseSubFolder()) return true;
    m_subFolder.Reset();
    return true;
}

bool TQFileFolderRead::ReadFirstValue(void* buffer, uint32_t count) {
    if (m_subFolder) return m_subFolder->ReadFirstValue(buffer, count);
    // A fresh clone restarts the values without disturbing the search for sub-folders or the data
    // position.
    m_values = CloneOrThrow(*m_source);
    m_valuePosition = 0;
    return ReadNextValue(buffer, count);
}

bool TQFileFolderRead::ReadNextValue(void* buffer, uint32_t count) {
    if (m_subFolder) return m_subFolder->ReadNextValue(buffer, count);
    if (!m_values) return false;
    while (m_valuePosition < m_folderSize) {
        uint32_t header = 0;
        if (!ReadHeader(*m_values, header)) return false;
        m_valuePosition += 4;
        const uint32_t payload = header & kTQItemSizeMask;
        if (m_valuePosition + payload > m_folderSize) return false;
        if (header & (kTQItemData | kTQItemKeyless)) {
            SkipOrThrow(*m_values, payload);
            m_valuePosition += payload;
            continue;
        }
        // A value is the first bytes of its item.
        const bool read = count <= payload && ReadExactly(*m_values, buffer, count);
        // With payload 12 and count 4, 8 bytes are skipped, so the next call starts at a header.
        // An item shorter than count is passed over whole and gives false, so false does not prove
        // that the folder has ended.
        SkipOrThrow(*m_values, read ? payload - count : payload);
        m_valuePosition += payload;
        return read;
    }
    return false;
}
