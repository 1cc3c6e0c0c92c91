// Opens the input as a document container and walks all of it: every folder
// of the table, buffered and not, every sub-folder in turn and by key, the
// data in pieces, as strings and as values.
#include <cstddef>
#include <cstdint>

#include "TQFILE/TQFileException.h"
#include "TQFILE/TQMemoryFile.h"
#include "TQFILE/ZELFile.h"

namespace {

// Walk still reads the data at this depth and only then stops descending, so folders nest at most
// 24 below the one WalkFolder opened.
constexpr int kMaxDepth = 24;
constexpr uint32_t kMaxFolders = 64;

void ReadDataInPieces(TQFolderFile& container) {
    uint32_t size = 0;
    container.GetDataSize(size);
    uint8_t piece[7];
    uint32_t total = 0, read = 0;
    // The test is <= and not <, so a read is also tried once all the declared bytes are in: with
    // size 10 the reads can give 7 and 3, and a third finds the end. A container that keeps
    // returning bytes is left as soon as total passes size.
    do {
        container.ReadSome(piece, sizeof piece, read);
        total += read;
    } while (read > 0 && total <= size);
}

void ReadStrings(TQFolderFile& container) {
    if (!container.SeekData(0, 0)) return;
    for (int i = 0; i < 64; ++i) {
        TQString text;
        ReadString(container, text);
    }
}

void ReadValues(TQFolderFile& container) {
    uint32_t value = 0;
    if (!container.ReadFirstValue(&value, sizeof value)) return;
    for (int i = 0; i < 64 && container.ReadNextValue(&value, sizeof value); ++i) {
    }
}

void Walk(TQFolderFile& container, int depth);

// Opens the next sub-folder (or the one with `key`); false when there is none.
bool EnterSubFolder(TQFolderFile& container, const uint32_t* key, bool buffered, int depth) {
    try {
        // Without a key the length is 0 too, which asks for the next sub-folder in turn. A failed
        // opening arrives as an exception, and it is what ends the loop in Walk.
        container.OpenFolder(key, key ? 4 : 0, false, buffered, true);
    } catch (const TQFileException&) {
        return false;
    }
    // An exception must not skip CloseFolder below, or the parent would go on reading from inside
    // the child.
    try {
        Walk(container, depth + 1);
    } catch (const TQFileException&) {
    }
    container.CloseFolder();
    return true;
}

// Each way of reading has its own try block, so data that breaks one still goes through the others
// and the descent.
void Walk(TQFolderFile& container, int depth) {
    try {
        ReadDataInPieces(container);
    } catch (const TQFileException&) {
    }
    try {
        ReadStrings(container);
    } catch (const TQFileException&) {
    }
    try {
        ReadValues(container);
    } catch (const TQFileException&) {
    }
    if (depth >= kMaxDepth) return;
    const uint32_t key = 1;
    EnterSubFolder(container, &key, depth % 2 == 0, depth);
    // The buffering is the opposite of the keyed opening's and changes with depth, so buffered and
    // unbuffered folders nest in each other.
    while (EnterSubFolder(container, nullptr, depth % 2 == 1, depth)) {
    }
}

void WalkFolder(ZELCompileFile& container, uint32_t number, bool buffered) {
    try {
        container.OpenFolder(&number, 4, false, buffered, true);
        Walk(container, 0);
    } catch (const TQFileException&) {
    }
    // Closes whatever an exception left open, so that the next OpenFolder starts from the table
    // again.
    while (container.CloseFolder()) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZELCompileFile container(new TQMemoryFile("fuzz.scr", data, size));
    if (!container.Open(false, false)) return 0;
    const uint32_t count = container.GetFolderCount();
    for (uint32_t number = 0; number < count && number < kMaxFolders; ++number) {
        WalkFolder(container, number, true);
        WalkFolder(container, number, false);
    }
    // Numbers run from 0 to count - 1, so count is the first one past the table; the next call
    // tries the largest number possible.
    WalkFolder(container, count, true);
    WalkFolder(container, 0xFFFFFFFF, true);
    container.Close();
    return 0;
}
