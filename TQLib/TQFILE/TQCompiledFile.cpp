/*
 * Opens a container file, checks its header and folder table, and gives access to one chain of
 * nested open folders. OpenFile reads identifier, magic, version and table from m_stream in file
 * order; after that m_folder holds the open top-level folder, and reads and further OpenFolder
 * calls go down through it. Opening problems are reported through m_openFailure and a false
 * result, whereas missing folders and short reads are thrown. CloseFolder undoes one OpenFolder,
 * and Close undoes them all before it lets go of the file.
 */
#include "TQFILE/TQCompiledFile.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "TQFILE/TQCompiledFormat.h"
#include "TQFILE/TQFileException.h"
#include "TQFILE/TQMemoryFileStream.h"

namespace {

// Repeats short reads until count bytes have arrived. A read that succeeds with 0 bytes counts as
// the end of the data, which also keeps the loop from running forever.
bool ReadExactly(TQFileStream& stream, void* buffer, uint32_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        uint32_t read = 0;
        if (!stream.Read(bytes + done, count - done, read) || read == 0) return false;
        done += read;
    }
    return true;
}

}  // namespace

TQCompiledFile::TQCompiledFile(TQFile* file, uint32_t version, bool ownsFile, const char* magic)
    : m_ownsFile(ownsFile), m_file(file), m_version(version) {
    std::memcpy(m_magic, magic, sizeof m_magic);
}

TQCompiledFile::~TQCompiledFile() {
    Close();
    // If the container was open, Close has already deleted an owned file and set m_file to null;
    // this delete covers a container that was not open.
    if (m_ownsFile) delete m_file;
}

bool TQCompiledFile::Open(bool create, bool write) { return OpenFile(create, write, false); }

bool TQCompiledFile::OpenFile(bool create, bool write, bool streaming) {
    // A container that owns its file cannot be reopened after Close, because m_file is then null
    // and this reports "names no file".
    if (create || write || m_file == nullptr) {
        m_openFailure.Set(TQLoadFailure::kFile, m_file ? "cannot be written here" : "names no file");
        return false;
    }
    if (m_open) return true;
    m_openFailure.Clear();
    if (!m_file->Open(streaming ? kTQFileRead | kTQFileStreaming : kTQFileRead)) {
        const std::string& why = m_file->GetOpenFailure();
        m_openFailure.Set(TQLoadFailure::kFile, why.empty() ? "cannot be opened" : why);
        return false;
    }
    m_open = true;
    m_stream = new TQFileStream(m_file);
    int32_t size = 0, time = 0;
    const bool sized = m_file->GetSizeAndTime(size, time) && size >= 0;
    m_fileSize = size;
    if (!sized) m_openFailure.Set(TQLoadFailure::kFile, "has a size that cannot be read");
    if (!sized || !ReadHeader() || !ReadFolderTable()) {
        FailOpen();
        return false;
    }
    return true;
}

// Undoes a half-finished open. Unlike Close it keeps an owned file, so OpenFile can be tried
// again.
void TQCompiledFile::FailOpen() {
    m_stream.Reset();
    m_file->Close();
    m_open = false;
    m_folderTable.Reset();
    m_folderCount = 0;
}

// The identifier, the magic and the version: 24 bytes.
bool TQCompiledFile::ReadHeader() {
    uint8_t identifier[16];
    uint8_t magic[4];
    if (!ReadExactly(*m_stream, identifier, sizeof identifier)) return ShortHeader();
    const bool plain = std::memcmp(identifier, kTQContainerId, sizeof identifier) == 0;
    m_compressed = std::memcmp(identifier, kTQCompressedContainerId, sizeof identifier) == 0;
    if (!plain && !m_compressed) {
        m_openFailure.Set(TQLoadFailure::kNotContainer,
                          "starts with " + TQDescribeBytes(identifier, sizeof identifier) +
                              ", which is not a container identifier");
        m_openFailure.found.assign(identifier, identifier + sizeof identifier);
        return false;
    }
    if (!ReadExactly(*m_stream, magic, sizeof magic)) return ShortHeader();
    if (std::memcmp(magic, m_magic, sizeof magic) != 0) {
        m_openFailure.Set(TQLoadFailure::kNotContainer,
                          "is a container of another application: its magic is " +
                              TQDescribeBytes(magic, sizeof magic) + " where " +
                              TQDescribeBytes(m_magic, sizeof m_magic) + " belongs");
        m_openFailure.found.assign(magic, magic + sizeof magic);
        return false;
    }
    // The version in the file replaces the one given to the constructor; no value is refused.
    if (!ReadExactly(*m_stream, &m_version, sizeof m_version)) return ShortHeader();
    return true;
}

bool TQCompiledFile::ShortHeader() {
    if (m_fileSize == 0) {
        m_openFailure.Set(TQLoadFailure::kFile, "is empty");
    } else {
        m_openFailure.Set(TQLoadFailure::kNotContainer,
                          "is only " + std::to_string(m_fileSize) +
                              " bytes long, too short for a container header (at least 24 bytes)");
    }
    return false;
}

bool TQCompiledFile::ReadFolderTable() {
    uint32_t count = 0;
    // A file that ends right after the version opens as a container with no folders.
    if (!ReadExactly(*m_stream, &count, sizeof count)) count = 0;
    m_folderCount = 0;
    if (count == 0) return true;
    const std::string table = "is a container whose folder table (" + std::to_string(count) + " folders) ";
    // The count comes from the file: a table the file cannot hold is refused
    // before anything is allocated for it.
    if (kTQContainerHeaderSize + 4 * uint64_t(count) > uint64_t(m_fileSize)) {
        m_openFailure.Set(TQLoadFailure::kDamaged, table + "does not fit in its " + std::to_string(m_fileSize) +
                                                       " bytes: it is cut short or damaged");
        return false;
    }
    try {
        m_folderTable = new uint32_t[count];
    } catch (const std::bad_alloc&) {
        m_openFailure.Set(TQLoadFailure::kDamaged, table + "needs more memory than there is");
        return false;
    }
    // The size check above keeps 4 * count below 2^31, so the product cannot wrap.
    if (!ReadExactly(*m_stream, m_folderTable.Get(), 4 * count)) {
        m_openFailure.Set(TQLoadFailure::kDamaged, table + "is cut short");
        return false;
    }
    // Set last, because lookups use the count as the bound of m_folderTable.
    m_folderCount = count;
    return true;
}

void TQCompiledFile::Close() {
    if (!m_open) return;
    // Folders close from the innermost outwards, while the stream they came from still exists.
    while (CloseFolder()) {
    }
    m_stream.Reset();
    m_file->Close();
    if (m_ownsFile) {
        delete m_file;
        m_file = nullptr;
    }
    m_open = false;
    m_folderTable.Reset();
    m_folderCount = 0;
}

void TQCompiledFile::Write(const void*, uint32_t) { throw TQFileErrorException(); }

void TQCompiledFile::ReadSome(void* buffer, uint32_t count, uint32_t& read) {
    read = 0;
    if (m_folder) m_folder->ReadData(buffer, count, read);
}

// Needs the full count: with no folder open nothing is read, and a non-zero count throws.
void TQCompiledFile::Read(void* buffer, uint32_t count) {
    uint32_t read = 0;
    ReadSome(buffer, count, read);
    if (read != count) throw TQFileIncompleteReadException();
}

// Table entries count from the end of the table: with 3 folders, an entry of 0 means byte 28 + 12
// + 0 = 40. The sum is 64-bit, so a large entry cannot wrap round to a small offset.
uint64_t TQCompiledFile::FolderOffset(uint32_t number) const {
    return kTQContainerHeaderSize + 4 * uint64_t(m_folderCount) + m_folderTable[number];
}

void TQCompiledFile::OpenFolder(const void* key, uint32_t keyLength, bool create, bool buffered,
                                bool beginData) {
    if (!m_open || create) throw TQFileErrorException();
    if (m_folder) {
        m_folder->OpenSubFolder(key, keyLength, create, buffered, beginData);
        return;
    }
    // With a null key the number stays kTQAbsentFolder, which OpenFolderStream treats as not
    // found. A non-null key must have at least four readable bytes, whatever keyLength says.
    uint32_t number = kTQAbsentFolder;
    if (key != nullptr) std::memcpy(&number, key, sizeof number);
    uint32_t itemsSize = 0;
    TQAutoPtr<TQFileStream> stream(OpenFolderStream(number, key, keyLength, buffered, itemsSize));
    TQAutoPtr<TQFileFolderRead> folder(new TQFileFolderRead(stream.Release(), itemsSize, buffered));
    if (beginData) folder->BeginData();
    // Stored only once everything has succeeded, so an exception leaves no folder open.
    m_folder = folder.Release();
}

// A stream at the folder's first item, through the read-ahead buffer when
// asked for.
TQFileStream* TQCompiledFile::OpenFolderStream(uint32_t number, const void* key,
                                               uint32_t keyLength, bool buffered,
                                               uint32_t& itemsSize) {
    // Unsigned, so that a folder -1 is simply not there.
    if (number >= m_folderCount || m_folderTable[number] == kTQAbsentFolder)
        throw TQFileFolderNotFoundException();
    const uint64_t offset = FolderOffset(number);
    // m_fileSize came from an int32_t, so an offset that passes this check also fits the signed
    // Seek below.
    if (offset + 4 > uint64_t(m_fileSize)) throw TQFileFolderNotFoundException();
    TQFileStream* clone = nullptr;
    if (!m_stream->Clone(clone) || clone == nullptr) throw TQFileErrorException();
    TQAutoPtr<TQFileStream> stream(clone);
    uint32_t folderSize = 0;
    if (!stream->Seek(int32_t(offset), kTQSeekBegin) ||
        !ReadExactly(*stream, &folderSize, sizeof folderSize))
        throw TQFileFolderNotFoundException();
    // The recorded size covers the key but not its own four bytes: a size of 20 with a 4-byte key
    // leaves 16 bytes of items.
    if (folderSize < keyLength || offset + 4 + folderSize > uint64_t(m_fileSize))
        throw TQFileCorruptFileException();
    if (keyLength != 0) {
        std::vector<uint8_t> storedKey(keyLength);
        // The table finds the folder by number, but the whole stored key must match too; a
        // different key counts as not found.
        if (!ReadExactly(*stream, storedKey.data(), keyLength) ||
            std::memcmp(storedKey.data(), key, keyLength) != 0)
            throw TQFileFolderNotFoundException();
    }
    itemsSize = folderSize - keyLength;
    if (!buffered) return stream.Release();
    return new TQMemoryFileStream(*stream, itemsSize);
}

// Closes the deepest open folder. With one folder open inside a top-level one, the first call
// closes the inner, the second the outer, and the third returns false.
bool TQCompiledFile::CloseFolder() {
    if (!m_folder) return false;
    if (!m_folder->CloseSubFolder()) m_folder.Reset();
    return true;
}

bool TQCompiledFile::ReadFirstValue(void* buffer, uint32_t count) {
    return m_folder && m_folder->ReadFirstValue(buffer, count);
}

bool TQCompiledFile::ReadNextValue(void* buffer, uint32_t count) {
    return m_folder && m_folder->ReadNextValue(buffer, count);
}

bool TQCompiledFile::IsReady() { return true; }

uint32_t TQCompiledFile::GetVersion() { return m_version; }

void TQCompiledFile::GetDataSize(uint32_t& size) {
    if (m_folder) m_folder->GetDataSize(size);
}

bool TQCompiledFile::SeekData(int32_t offset, int origin) {
    return m_folder && m_folder->SeekData(offset, origin);
}

void TQCompiledFile::IncrementCount() { ++m_counter; }

int32_t TQCompiledFile::GetCount() { return m_counter; }

bool TQCompiledFile::IsFolderAvailable(uint32_t) { return true; }
