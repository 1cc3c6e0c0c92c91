// A layered-image resource folder, after its format code: the colour to
// paint where the image is transparent (-1 none), then the image's stream
// in the next sub-folder. Its frame 0 becomes the bottom-up packed DIB that
// bitmap resources hold.
#pragma once

struct ZELResourceContent;
class TQFolderFile;

// False when the stream does not parse or has no frame 0; storage errors
// propagate.
bool ZELReadLayeredImage(TQFolderFile& container, ZELResourceContent& content);
