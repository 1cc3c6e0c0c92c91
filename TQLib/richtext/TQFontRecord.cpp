#include "richtext/TQFontRecord.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<TQFontRecord*>* g_records = nullptr;

void DeleteRecords() {
    for (TQFontRecord* record : *g_records) {
        if (record->drawFont) DeleteObject(record->drawFont);
        delete record;
    }
    delete g_records;
    g_records = nullptr;
}

// Records compare as whole structures, so nothing may follow the name.
LOGFONT Canonical(const LOGFONT& font) {
    LOGFONT canonical = font;
    canonical.lfFaceName[LF_FACESIZE - 1] = '\0';
    const size_t length = std::strlen(canonical.lfFaceName);
    std::memset(canonical.lfFaceName + length, 0, LF_FACESIZE - length);
    return canonical;
}

// Metrics belong to the font, not to a context, so a screen-compatible
// context of its own measures them and the caller's selection stays.
TEXTMETRIC MetricsOf(const LOGFONT& font) {
    TEXTMETRIC metrics{};
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT handle = CreateFontIndirect(&font);
    if (dc && handle) {
        HGDIOBJ previous = SelectObject(dc, handle);
        GetTextMetrics(dc, &metrics);
        SelectObject(dc, previous);
    }
    if (handle) DeleteObject(handle);
    if (dc) DeleteDC(dc);
    return metrics;
}

int NoteSymbolCharset(const LOGFONT* font, const TEXTMETRIC*, DWORD fontType, LPARAM data) {
    if ((fontType & TRUETYPE_FONTTYPE) && font->lfCharSet == SYMBOL_CHARSET) *reinterpret_cast<bool*>(data) = true;
    return 1;
}

bool HasTrueTypeSymbolCharset(const LOGFONT& font) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    LOGFONT query{};
    query.lfCharSet = DEFAULT_CHARSET;
    std::memcpy(query.lfFaceName, font.lfFaceName, LF_FACESIZE);
    bool symbol = false;
    EnumFontFamiliesEx(dc, &query, NoteSymbolCharset, reinterpret_cast<LPARAM>(&symbol), 0);
    DeleteDC(dc);
    return symbol;
}

}  // namespace

TQFontRecord* TQFontRecord::Find(const LOGFONT& font) {
    const LOGFONT wanted = Canonical(font);
    if (g_records)
        for (TQFontRecord* record : *g_records)
            if (std::memcmp(&record->logFont, &wanted, sizeof wanted) == 0) return record;
    auto* record = new TQFontRecord;
    record->logFont = wanted;
    record->metrics = MetricsOf(wanted);
    // Registered after the first font exists, so that the records go
    // before the font machinery they use is torn down.
    if (!g_records) {
        g_records = new std::vector<TQFontRecord*>;
        std::atexit(DeleteRecords);
    }
    g_records->push_back(record);
    return record;
}

HFONT TQFontRecord::GetDrawFont() {
    if (drawFont) return drawFont;
    LOGFONT font = logFont;
    font.lfCharSet = HasTrueTypeSymbolCharset(font) ? SYMBOL_CHARSET : DEFAULT_CHARSET;
    drawFont = CreateFontIndirect(&font);
    return drawFont;
}
