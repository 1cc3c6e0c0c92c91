// One group of the scene: its actors and the behaviour that moves them.
#pragma once

#include "foundation/TQString.h"

class TQFolderFile;
class ZELScreenSaver;

class ZELSpriteSet {
public:
    ZELSpriteSet(ZELScreenSaver* document, const char* name);
    virtual ~ZELSpriteSet() = default;
    ZELSpriteSet(const ZELSpriteSet&) = delete;
    ZELSpriteSet& operator=(const ZELSpriteSet&) = delete;

    // Reads the set's record from the next sub-folder without a key: for now
    // its name; the behaviour and actors that follow are read once they can
    // be played.
    void Load(TQFolderFile& reader);

    const TQString& GetName() const { return m_name; }
    ZELScreenSaver* GetDocument() const { return m_document; }

private:
    TQString m_name;
    ZELScreenSaver* m_document;
};
