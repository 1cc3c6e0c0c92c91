// The background and the foreground: the scene's layers that do not move.
#pragma once

class TQFolderFile;

class ZELStaticLayer {
public:
    virtual ~ZELStaticLayer() = default;
    // Reads the layer's record from the open folder.
    virtual void Load(TQFolderFile& reader) = 0;
};
