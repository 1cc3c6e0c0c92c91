/*
 * Loads a document from a container that is a file of its own or sits at the end of another file,
 * and answers for its display and sound settings. LoadEmbedded locates the document through a
 * trailer and passes its range to Load, which reads the folders in a fixed order, matches the
 * timeline's event lists to the sprite sets and sets the path. The object owns the background,
 * foreground, timeline and sprite sets. Both load methods return 0 for success and 1 for failure.
 */
#include "ZELScreenSaver.h"

#include <cstring>
#include <new>

#include "TQFILE/TQFileException.h"
#include "TQFILE/TQWin32File.h"
#include "TQFILE/ZELFile.h"
#include "TQFILE/ZELPartialWin32File.h"
#include "ZELBackground.h"
#include "ZELForeground.h"
#include "ZELRecordReader.h"
#include "ZELSpriteSet.h"
#include "ZELTimeline.h"

namespace {

// {ED723A80-BFF3-11D2-808B-000000000000} in the order it is stored.
const uint8_t kTrailerMarker[16] = {0x80, 0x3A, 0x72, 0xED, 0xF3, 0xBF, 0xD2, 0x11,
                                    0x80, 0x8B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// The trailer is a 4-byte document size followed by the 16-byte marker.
constexpr int32_t kTrailerSize = 20;
// The smallest container: its header with an empty folder table.
constexpr int32_t kSmallestContainer = 28;

// Compared with >, so a file of exactly this version is read as having no foreground.
constexpr uint32_t kFirstVersionWithForeground = 0x2030000;  // newer versions have one
constexpr uint32_t kFirstVersionWithCaption = 0x2040002;     // newer versions have one

}  // namespace

ZELScreenSaver::ZELScreenSaver(const char* path, const char* spriteSetNameFormat)
    : m_background(new ZELBackground), m_foreground(new ZELForeground), m_timeline(new ZELTimeline),
      m_path(path) {
    // Goes with the one sprite set added below; BalanceEventLists keeps the two counts equal after
    // a load.
    m_timeline->AddEventList(-1);
    TQString name;
    // A null or empty format leaves the first set with an empty name.
    if (spriteSetNameFormat && *spriteSetNameFormat) name.Format(spriteSetNameFormat, 1);
    auto* set = new ZELSpriteSet(this, "");
    set->SetName(name.GetText());
    m_spriteSets.AddTail(set);
}

ZELScreenSaver::~ZELScreenSaver() { Clear(); }

// The pointers are nulled so that a second call deletes nothing. No load may follow, because
// ReadFolders uses these parts without a check and nothing here creates them again.
void ZELScreenSaver::Clear() {
    delete m_background;
    m_background = nullptr;
    delete m_foreground;
    m_foreground = nullptr;
    delete m_timeline;
    m_timeline = nullptr;
    DeleteSpriteSets();
}

void ZELScreenSaver::DeleteSpriteSets() {
    while (!m_spriteSets.IsEmpty()) delete m_spriteSets.RemoveHead();
}

// `offset` and `size` may be null. They are left untouched when no document is found, but are
// already set if the document is found and then fails to load.
int ZELScreenSaver::LoadEmbedded(const char* path, int32_t* offset, int32_t* size) {
    TQWin32File file(path);
    if (!file.Open(kTQFileRead)) return 1;
    uint8_t marker[16];
    uint32_t read = 0;
    // Origin 2 counts from the end of the file. The chain stops at the first step that fails, and
    // the byte count is checked because a read may succeed and still bring less than was asked.
    bool found = file.Seek(-16, 2) && file.Read(marker, sizeof marker, read) && read == sizeof marker &&
                 std::memcmp(marker, kTrailerMarker, sizeof marker) == 0;
    uint32_t documentSize = 0;
    found = found && file.Seek(-kTrailerSize, 2) && file.Read(&documentSize, 4, read) && read == 4;
    int32_t fileSize = -1;
    int32_t fileTime = -1;
    found = found && file.GetSizeAndTime(fileSize, fileTime);
    // Closed whatever was found, and before Load opens the same path again.
    file.Close();
    // The document must fit between the file's start and its trailer.
    if (!found || documentSize < uint32_t(kSmallestContainer) ||
        int64_t(documentSize) > int64_t(fileSize) - kTrailerSize)
        return 1;
    // In a file of 1000 bytes with a document of 300, the trailer starts at 980 and the document
    // at 1000 - 300 - 20 = 680. The check above keeps the result from being negative.
    int32_t start = int32_t(int64_t(fileSize) - documentSize - kTrailerSize);
    if (offset) *offset = start;
    if (size) *size = int32_t(documentSize);
    return Load(path, start, int32_t(documentSize));
}

int ZELScreenSaver::Load(const char* path, int32_t offset, int32_t size) {
    TQFile* file = (offset != 0 || size != -1) ? static_cast<TQFile*>(new ZELPartialWin32File(path, offset, size))
                                               : static_cast<TQFile*>(new TQWin32File(path));
    ZELCompileFile container(file);
    if (!container.Open(false, false)) return 1;
    try {
        // Non-fatal exceptions end inside ReadFolders, so the handlers below see only the rest.
        // They return before SetPath, and the earlier path stays.
        ReadFolders(container);
    } catch (const TQFileException&) {
        container.Close();
        return 1;
    } catch (const std::bad_alloc&) {
        container.Close();
        return 1;
    }
    container.Close();
    // Needed even after an incomplete read, which may have brought a timeline but not its sprite
    // sets.
    BalanceEventLists();
    SetPath(path);
    return 0;
}

// A part that is missing, or cut short, ends the reading there; the parts
// read so far are kept and the load succeeds.
void ZELScreenSaver::ReadFolders(TQFolderFile& container) {
    try {
        {
            // The braces end the scope of each folder before the next one is opened in the same
            // container.
            ZELKeyedFolder folder(container, BackgroundFolder);
            m_background->Load(container);
        }
        // Without this test, an older file would fail on the missing folder and the reading would
        // end before the timeline.
        if (container.GetVersion() > kFirstVersionWithForeground) {
            ZELKeyedFolder folder(container, ForegroundFolder);
            m_foreground->Load(container);
        }
        {
            ZELKeyedFolder folder(container, TimelineFolder);
            m_timeline->Load(container);
        }
        ReadSettings(container);
        ReadSpriteSets(container);
    } catch (const TQFileNonFatalException&) {
    }
}

void ZELScreenSaver::ReadSettings(TQFolderFile& container) {
    ZELKeyedFolder folder(container, SettingsFolder);
    // Missing fields fall back to fresh defaults rather than to m_settings, which may hold the
    // values of a document loaded earlier.
    Settings defaults;
    m_settings.useDesktopMode = ReadFlagOr(container, defaults.useDesktopMode);
    try {
        // Read as one block, so a record that ends after the width yields both defaults and never
        // a mixed pair.
        int32_t size[2];
        container.Read(size, sizeof size);
        m_settings.width = size[0];
        m_settings.height = size[1];
    } catch (const TQFileNonFatalException&) {
        m_settings.width = defaults.width;
        m_settings.height = defaults.height;
    }
    m_settings.bitsPerPixel = ReadFieldOr<int32_t>(container, defaults.bitsPerPixel);
    m_settings.reserved = ReadFieldOr<int32_t>(container, defaults.reserved);
    m_settings.sampleRate = ReadFieldOr<int32_t>(container, defaults.sampleRate);
    m_settings.stereo = ReadFlagOr(container, defaults.stereo);
    // A string whose bytes are cut short ends the record here.
    ReadString(container, m_name);
    m_settings.flipOption = ReadFieldOr<uint8_t>(container, defaults.flipOption);
    ReadString(container, m_storedPath);
    m_settings.desktopFlag = ReadFieldOr<uint8_t>(container, defaults.desktopFlag);
    if (container.GetVersion() > kFirstVersionWithCaption) ReadString(container, m_caption);
}

void ZELScreenSaver::ReadSpriteSets(TQFolderFile& container) {
    ZELKeyedFolder folder(container, SpriteSetFolder);
    // Done only once the folder is open: a file without sprite sets keeps the ones already here,
    // such as the set made by the constructor.
    DeleteSpriteSets();
    // A missing, zero or negative count leaves the list empty.
    int32_t count = ReadFieldOr<int32_t>(container, 0);
    for (int32_t i = 0; i < count; ++i) {
        // A set joins the list only once its record was read, so a count
        // larger than the records present adds no empty sets.
        auto* set = new ZELSpriteSet(this, "");
        // Until AddTail nothing else owns the set, so it is deleted here on any exception.
        // Rethrowing ends the reading, and the sets added before stay in the list.
        try {
            set->Load(container);
        } catch (...) {
            delete set;
            throw;
        }
        m_spriteSets.AddTail(set);
    }
}

// With 3 sets and 1 event list, two lists are added; with 1 set and 3 lists, index 0 is removed
// twice.
void ZELScreenSaver::BalanceEventLists() {
    int32_t sets = m_spriteSets.GetCount();
    while (m_timeline->GetEventListCount() < sets) m_timeline->AddEventList(-1);
    while (m_timeline->GetEventListCount() > sets) m_timeline->RemoveEventList(0);
}

// Walks from the nearer end of the list, and returns null for an index out of range. With 5 sets,
// index 1 is one step from the first node and index 3 one step from the last.
ZELSpriteSet* ZELScreenSaver::GetSpriteSet(int32_t index) const {
    int32_t count = m_spriteSets.GetCount();
    if (index < 0 || index >= count) return nullptr;
    if (index < count / 2) {
        auto* node = m_spriteSets.GetFirst();
        for (int32_t i = 0; i < index; ++i) node = node->next;
        return node->value;
    }
    auto* node = m_spriteSets.GetLast();
    for (int32_t i = count - 1; i > index; --i) node = node->prev;
    return node->value;
}

// In desktop mode the stored size is ignored and the current size of the primary screen is asked
// for on each call. Either pointer may be null.
void ZELScreenSaver::GetDisplaySize(int* width, int* height) const {
    if (m_settings.useDesktopMode) {
        if (width) *width = GetSystemMetrics(SM_CXSCREEN);
        if (height) *height = GetSystemMetrics(SM_CYSCREEN);
        return;
    }
    if (width) *width = m_settings.width;
    if (height) *height = m_settings.height;
}

void ZELScreenSaver::GetDisplayRect(RECT* rect) const {
    int width = 0;
    int height = 0;
    GetDisplaySize(&width, &height);
    if (rect) *rect = RECT{0, 0, width, height};
}

int ZELScreenSaver::GetBitsPerPixel() const {
    if (!m_settings.useDesktopMode) return m_settings.bitsPerPixel;
    // A null window gives the device context of the whole screen, which has to be released after
    // use.
    HDC screen = GetDC(nullptr);
    int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bits;
}

void ZELScreenSaver::GetSoundFormat(WAVEFORMATEX* format) const {
    if (!format) return;
    WORD channels = m_settings.stereo ? 2 : 1;
    format->wFormatTag = WAVE_FORMAT_PCM;
    format->nChannels = channels;
    format->nSamplesPerSec = DWORD(m_settings.sampleRate);
    // Bytes in one sample frame, at two bytes per channel. Stereo gives 4, so a rate of 44100
    // makes 176400 bytes per second.
    format->nBlockAlign = WORD(channels * 2);
    // Unsigned, so that an absurd rate in a file cannot overflow.
    format->nAvgBytesPerSec = DWORD(m_settings.sampleRate) * format->nBlockAlign;
    format->wBitsPerSample = 16;
    // Plain PCM has no extra format bytes after the structure.
    format->cbSize = 0;
}
