// The record filters of metafile playback. In the colour-key mode, pens and
// brushes of the key colour become null ones, so that shapes drawn in the
// key colour leave the target alone; in the alpha pass every colour becomes
// white, so that the alpha channel records what the picture covers.
//
// A filter works on a copy of one record. A record too short to hold the
// field a filter patches is malformed: it is not played at all.
#pragma once

#include <cstdint>
#include <vector>

struct TQMetaFilterMode {
    bool colourKey = false;
    uint32_t key = 0;
    bool alphaPass = false;
};

enum class TQRecordVerdict { Play, Skip };

// Enhanced metafile records (EMR_SETBKCOLOR, EMR_SELECTOBJECT,
// EMR_CREATEPEN, EMR_CREATEBRUSHINDIRECT); others are left as they are.
TQRecordVerdict TQFilterEnhRecord(std::vector<uint8_t>& record, const TQMetaFilterMode& mode);

// Windows metafile records (META_SETBKCOLOR, META_CREATEPENINDIRECT,
// META_CREATEBRUSHINDIRECT); others are left as they are.
TQRecordVerdict TQFilterWmfRecord(std::vector<uint8_t>& record, const TQMetaFilterMode& mode);
