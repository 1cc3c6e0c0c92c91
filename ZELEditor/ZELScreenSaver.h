// The loaded screensaver: its scene (layers, timeline, sprite sets), its
// settings, and the finding of a document appended to a program file.
#pragma once

#include <cstdint>

#include "TQFILE/TQLoadFailure.h"
#include "foundation/TQList.h"
#include "foundation/TQString.h"
#include "platform/MMSystem.h"
#include "platform/Win32.h"

class TQFolderFile;
class ZELBackground;
class ZELForeground;
class ZELSpriteSet;
class ZELTimeline;

class ZELScreenSaver {
public:
    // The settings record, with the values a document has when a field is
    // missing.
    struct Settings {
        bool useDesktopMode = false;
        int32_t width = 800;
        int32_t height = 600;
        int32_t bitsPerPixel = 16;
        int32_t reserved = 4;
        int32_t sampleRate = 22050;
        bool stereo = false;
        uint8_t flipOption = 0;
        uint8_t desktopFlag = 0;
    };

    // The folders of a document's container.
    enum Folder : int32_t {
        BackgroundFolder = 1,
        TimelineFolder = 2,
        SettingsFolder = 3,
        ForegroundFolder = 4,
        SpriteSetFolder = 5,
    };

    ZELScreenSaver(const char* path, const char* spriteSetNameFormat);
    virtual ~ZELScreenSaver();
    ZELScreenSaver(const ZELScreenSaver&) = delete;
    ZELScreenSaver& operator=(const ZELScreenSaver&) = delete;

    // Finds a document behind the trailer at the end of the file and loads
    // it. 0 on success (with where the document lies), 1 otherwise.
    int LoadEmbedded(const char* path, int32_t* offset, int32_t* size);
    // Loads the container at `offset` of the file, `size` bytes long; 0 and
    // -1 mean the whole file. 0 on success, 1 otherwise.
    int Load(const char* path, int32_t offset, int32_t size);
    // Why the last LoadEmbedded or Load returned 1, for the user: kFile,
    // kNotContainer or kDamaged from either, kNoTrailer from LoadEmbedded
    // when the file does not end with a trailer. Cleared by each call.
    const TQLoadFailure& GetLoadFailure() const { return m_loadFailure; }
    void Clear();

    ZELBackground* GetBackground() const { return m_background; }
    ZELForeground* GetForeground() const { return m_foreground; }
    ZELTimeline* GetTimeline() const { return m_timeline; }
    int32_t GetSpriteSetCount() const { return m_spriteSets.GetCount(); }
    // Null for an index outside the list.
    ZELSpriteSet* GetSpriteSet(int32_t index) const;
    const TQList<ZELSpriteSet*>& GetSpriteSets() const { return m_spriteSets; }

    bool UsesDesktopMode() const { return m_settings.useDesktopMode; }
    void GetDisplaySize(int* width, int* height) const;
    void GetDisplayRect(RECT* rect) const;
    int GetBitsPerPixel() const;
    int GetFlipOption() const { return m_settings.flipOption; }
    bool GetDesktopFlag() const { return m_settings.desktopFlag != 0; }
    void GetSoundFormat(WAVEFORMATEX* format) const;
    const Settings& GetSettings() const { return m_settings; }

    TQString GetName() const { return m_name; }
    const TQString& GetPath() const { return m_path; }
    const TQString& GetCaption() const { return m_caption; }
    void SetPath(const char* path) { m_path.Assign(path); }

private:
    // Where a reading stands, so that a failure can name it.
    struct ReadPosition {
        int32_t folder = 0;
        int32_t spriteSet = -1;  // counted from 0
        int32_t spriteSetCount = 0;
    };
    void ReadFolders(TQFolderFile& container, ReadPosition& position);
    void ReadSettings(TQFolderFile& container);
    void ReadSpriteSets(TQFolderFile& container, ReadPosition& position);
    void SetRecordFailure(const ReadPosition& position, const char* what);
    void DeleteSpriteSets();
    void BalanceEventLists();

    ZELBackground* m_background = nullptr;
    ZELForeground* m_foreground = nullptr;
    ZELTimeline* m_timeline = nullptr;
    TQList<ZELSpriteSet*> m_spriteSets;
    TQString m_path;
    TQString m_name;
    TQString m_storedPath;
    TQString m_caption;
    Settings m_settings;
    TQLoadFailure m_loadFailure;
};
