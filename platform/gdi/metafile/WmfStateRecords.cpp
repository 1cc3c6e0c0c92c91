// WMF records that set DC attributes, mapping, clipping and saved states.
#include "gdi/metafile/Metafiles.h"
#include "gdi/metafile/WmfRecord.h"

namespace platform::gdi::metafile {
namespace {

// Records whose single parameter is a mode.
std::optional<BOOL> PlayModeRecord(const WmfRecord& r) {
    if (!r.HasWords(1)) return FALSE;
    const int mode = r.Word(0);
    switch (r.function) {
        // The setters' return values are dropped, so a mode GDI refuses still yields TRUE.
        case META_SETBKMODE: SetBkMode(r.dc, mode); return TRUE;
        case META_SETMAPMODE: SetMapMode(r.dc, mode); return TRUE;
        case META_SETROP2: SetROP2(r.dc, mode); return TRUE;
        case META_SETPOLYFILLMODE: SetPolyFillMode(r.dc, mode); return TRUE;
        case META_SETSTRETCHBLTMODE: SetStretchBltMode(r.dc, mode); return TRUE;
        case META_SETTEXTALIGN: SetTextAlign(r.dc, UINT(mode)); return TRUE;
        // Word zero-extends, so a negative spacing reaches `mode` as a large positive number and
        // the cast restores its sign: 0xFFFF is 65535 in `mode` and -1 here.
        case META_SETTEXTCHAREXTRA: SetTextCharacterExtra(r.dc, int16_t(mode)); return TRUE;
        // Not reached through PlayWmfStateRecord, whose case list matches this one. A function
        // added there but not here would come back as not belonging to this family.
        default: return std::nullopt;
    }
}

// Records of a point or a size: (y, x).
std::optional<BOOL> PlayPairRecord(const WmfRecord& r) {
    if (!r.HasWords(2)) return FALSE;
    const int y = r.Int(0), x = r.Int(1);
    switch (r.function) {
        case META_SETWINDOWORG: return SetWindowOrgEx(r.dc, x, y, nullptr);
        case META_SETWINDOWEXT: return SetWindowExtEx(r.dc, x, y, nullptr);
        case META_SETVIEWPORTORG: return SetViewportOrgEx(r.dc, x, y, nullptr);
        case META_SETVIEWPORTEXT: return SetViewportExtEx(r.dc, x, y, nullptr);
        case META_OFFSETWINDOWORG: return OffsetWindowOrgEx(r.dc, x, y, nullptr);
        case META_OFFSETVIEWPORTORG: return OffsetViewportOrgEx(r.dc, x, y, nullptr);
        // Not a point: word 0 is the number of break characters and word 1 the extra space to
        // share among them, which SetTextJustification takes in the opposite order.
        case META_SETTEXTJUSTIFICATION: return SetTextJustification(r.dc, r.Int(1), r.Int(0));
        default: return std::nullopt;
    }
}

// (yDenom, yNum, xDenom, xNum).
BOOL PlayScaleRecord(const WmfRecord& r) {
    if (!r.HasWords(4)) return FALSE;
    const int yDenom = r.Int(0), yNum = r.Int(1), xDenom = r.Int(2), xNum = r.Int(3);
    // GDI wants x before y and each numerator before its denominator, the reverse of the record's
    // order.
    if (r.function == META_SCALEWINDOWEXT) return ScaleWindowExtEx(r.dc, xNum, xDenom, yNum, yDenom, nullptr);
    return ScaleViewportExtEx(r.dc, xNum, xDenom, yNum, yDenom, nullptr);
}

// (bottom, right, top, left).
BOOL PlayClipRectRecord(const WmfRecord& r) {
    if (!r.HasWords(4)) return FALSE;
    const int bottom = r.Int(0), right = r.Int(1), top = r.Int(2), left = r.Int(3);
    // Both calls return a region type, and an emptied clip region is NULLREGION, not ERROR, so
    // clipping everything away still counts as success.
    if (r.function == META_INTERSECTCLIPRECT) return IntersectClipRect(r.dc, left, top, right, bottom) != ERROR;
    return ExcludeClipRect(r.dc, left, top, right, bottom) != ERROR;
}

BOOL PlaySaveRecord(const WmfRecord& r) {
    if (!SaveDC(r.dc)) return FALSE;
    // Only a save that succeeded is noted. When Find gives no ObjectTable for the handle table,
    // the save stands without this bookkeeping.
    if (ObjectTable* playing = ObjectTable::Find(r.table)) playing->NoteSave();
    return TRUE;
}

// (saved state: a level, or negative to count back). Inside a playback
// only the states its records saved can be restored.
BOOL PlayRestoreRecord(const WmfRecord& r) {
    if (!r.HasWords(1)) return FALSE;
    ObjectTable* playing = ObjectTable::Find(r.table);
    // Asked before RestoreDC, so a refused level leaves the DC as it was. Without an ObjectTable
    // the level goes straight to RestoreDC.
    if (playing && !playing->NoteRestore(r.Int(0))) return FALSE;
    return RestoreDC(r.dc, r.Int(0));
}

// Clears the top six bits and keeps the rest: 0xFF123456 becomes 0x03123456. The colour spans two
// words, so callers check the record's length first.
COLORREF ColourAt(const WmfRecord& r, size_t word) { return r.Dword(word) & 0x03FFFFFF; }

}  // namespace

std::optional<BOOL> PlayWmfStateRecord(const WmfRecord& r) {
    switch (r.function) {
        case META_SETBKMODE:
        case META_SETMAPMODE:
        case META_SETROP2:
        case META_SETPOLYFILLMODE:
        case META_SETSTRETCHBLTMODE:
        case META_SETTEXTALIGN:
        case META_SETTEXTCHAREXTRA:
            return PlayModeRecord(r);
        case META_SETWINDOWORG:
        case META_SETWINDOWEXT:
        case META_SETVIEWPORTORG:
        case META_SETVIEWPORTEXT:
        case META_OFFSETWINDOWORG:
        case META_OFFSETVIEWPORTORG:
        case META_SETTEXTJUSTIFICATION:
            return PlayPairRecord(r);
        case META_SCALEWINDOWEXT:
        case META_SCALEVIEWPORTEXT:
            return PlayScaleRecord(r);
        case META_INTERSECTCLIPRECT:
        case META_EXCLUDECLIPRECT:
            return PlayClipRectRecord(r);
        case META_SETBKCOLOR:
            if (!r.HasWords(2)) return FALSE;
            // The previous colour comes back and may be black (0), so only CLR_INVALID means
            // failure.
            return SetBkColor(r.dc, ColourAt(r, 0)) != CLR_INVALID;
        case META_SETTEXTCOLOR:
            if (!r.HasWords(2)) return FALSE;
            return SetTextColor(r.dc, ColourAt(r, 0)) != CLR_INVALID;
        case META_SAVEDC:
            return PlaySaveRecord(r);
        case META_RESTOREDC:
            return PlayRestoreRecord(r);
        // Accepted without touching the DC; returning TRUE also keeps these records from being
        // offered to the other families.
        case META_SETRELABS:
        case META_SETMAPPERFLAGS:
            return TRUE;
        default:
            return std::nullopt;
    }
}

}  // namespace platform::gdi::metafile
