/*
 * Reads length-prefixed strings from the innermost open folder and ties an opened folder to a C++
 * scope.
 */
#include "TQFILE/TQFolderFile.h"

#include <new>

#include "TQFILE/TQFileException.h"
#include "foundation/TQAutoPtr.h"

TQFolderFile::~TQFolderFile() = default;

void ReadString(TQFolderFile& file, TQString& text) {
    uint32_t length = 0;
    try {
        file.Read(&length, sizeof length);
    } catch (const TQFileNonFatalException&) {
        length = 0;
    }
    // The length comes from the file: no buffer is made for more bytes than
    // the data item holds.
    uint32_t dataSize = 0;
    // Stays 0 when no folder is open, so a nonzero length is then refused.
    file.GetDataSize(dataSize);
    if (length > dataSize) throw TQFileIncompleteReadException();
    TQAutoArrayPtr<char> buffer;
    try {
        // The extra zeroed byte ends the text: length 3 takes 4 bytes.
        buffer = new char[size_t(length) + 1]();
    } catch (const std::bad_alloc&) {
        throw TQFileCorruptFileException();
    }
    if (length > 0) file.Read(buffer.Get(), length);
    text.Adopt(buffer.Release());
}

TQFolderScope::TQFolderScope(TQFolderFile& file, const void* key, uint32_t keyLength,
                             bool buffered, bool beginData)
    : m_file(file) {
    // If this throws, the destructor does not run, so no other folder gets closed by mistake.
    m_file.OpenFolder(key, keyLength, false, buffered, beginData);
}

TQFolderScope::~TQFolderScope() {
    try {
        // An exception leaving a destructor would end the program.
        m_file.CloseFolder();
    } catch (...) {
    }
}
