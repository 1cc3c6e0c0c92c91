// Reading a resource's bytes: a whole external file, or a resource folder
// of a container (format code, size and bytes, then the info sub-folder).
#pragma once

#include <cstdint>

struct ZELResourceContent;
class TQFile;
class TQFolderFile;

// All of the file's bytes, or false. `content.info` is left as it is.
bool ZELReadResourceFile(TQFile& file, ZELResourceContent& content);

// Resource folder `folder` of the container. False, or a storage exception,
// when the folder is missing or does not describe a resource that can be
// used; every folder opened here is closed again on every path.
bool ZELReadResourceFolder(TQFolderFile& container, int32_t folder, ZELResourceContent& content);

// Whether the file starts with the 16-bit value that marks an animation
// rather than a container.
bool ZELIsAnimationFile(TQFile& file);
