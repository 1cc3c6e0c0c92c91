// Laying the runs out into lines.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "richtext/TQFontRecord.h"
#include "richtext/TQRichText.h"

namespace {

constexpr int32_t kSmallestPointSize = 1;
constexpr int32_t kLargestPointSize = 1638;

int32_t Clamped(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The file's size is kept in the model; only the font is held to sizes a
// rasteriser can make.
LONG EmHeight(int32_t ppi, double scale, int32_t points) {
    // The factor is 1/72, for 72 points to the inch: 10 points at 96 pixels per inch and scale 1
    // are 13.33, cut to 13.
    const double pixels = std::trunc(ppi * scale * points * 0.013888888888888888);
    // A negative lfHeight asks GDI for the character height, without internal leading, rather than
    // the cell height.
    return -LONG(std::clamp(pixels, -1e9, 1e9));
}

}  // namespace

void TQRichText::SetLayoutSize(int32_t width, int32_t height) {
    if (width == m_layoutWidth && height == m_layoutHeight) return;
    m_layoutWidth = width;
    m_layoutHeight = height;
    m_laidOut = false;
}

void TQRichText::LayoutIfNeeded() {
    if (!m_laidOut) Layout();
}

const std::vector<TQTextLine>& TQRichText::GetLines() {
    LayoutIfNeeded();
    return m_lines;
}

int32_t TQRichText::GetTextHeight() {
    LayoutIfNeeded();
    if (m_lines.empty()) return 0;
    const TQTextLine& last = m_lines.back();
    // Counts the last line's own height, not its line spacing, which only sets where a next line
    // would start.
    return Clamped(int64_t(last.y) + last.ascent + last.descent);
}

int32_t TQRichText::GetTextWidth() {
    int32_t width = 0;
    for (const TQTextLine& line : m_lines) {
        if (line.runCount == 0) continue;
        const TQTextRun& last = m_layoutRuns[line.firstRun + line.runCount - 1];
        // The right edge of the last run includes the line's indent or alignment offset, not just
        // the text.
        width = std::max(width, Clamped(int64_t(last.x) + last.width));
    }
    return width;
}

void TQRichText::CopyRunsForLayout(std::vector<TQTextRun>& copies) const {
    copies.clear();
    // Layout works on copies because it splits runs and may overwrite a leading tab with a space;
    // the stored text must keep its form for saving and for the next layout.
    for (const TQTextRun& run : m_runs) copies.emplace_back(run.text, run.format);
}

// Every paragraph mark ends a run and every tab begins one.
void TQRichText::SplitForLayout() {
    std::vector<TQTextRun> split;
    for (TQTextRun& run : m_layoutRuns) {
        size_t begin = 0;
        for (size_t i = 1; i <= run.text.size(); ++i) {
            // The "¶" test looks at the character before the cut and the tab test at the one
            // after: "a<tab>b¶c" gives "a", "<tab>b¶" and "c". The size test comes first, so
            // text[i] is not read past the end. Empty runs produce nothing.
            const bool cut = i == run.text.size() || run.text[i - 1] == TQTextRun::kParagraphMark ||
                             run.text[i] == TQTextRun::kTab;
            if (!cut) continue;
            split.emplace_back(run.text.substr(begin, i - begin), run.format);
            begin = i;
        }
    }
    m_layoutRuns = std::move(split);
}

TQFontRecord* TQRichText::FontFor(const TQTextFormat& format, double scale) const {
    const TQTextFormat& sized = format.Holder(TQTextFormat::kSize);
    const bool shifted = format.Holder(TQTextFormat::kSubscript).subscript ||
                         format.Holder(TQTextFormat::kSuperscript).superscript;
    int32_t points = std::clamp(sized.size, kSmallestPointSize, kLargestPointSize);
    if (shifted) points = points * 6 / 10;
    // Must start zeroed: records are matched byte by byte, and the zero in the last place of the
    // name ends a face that gets cut.
    LOGFONT font{};
    font.lfHeight = EmHeight(m_pixelsPerInch, scale, points);
    font.lfWeight = format.Holder(TQTextFormat::kBold).bold ? 700 : 400;
    font.lfItalic = format.Holder(TQTextFormat::kItalic).italic;
    font.lfUnderline = format.Holder(TQTextFormat::kUnderline).underline;
    const std::string& face = format.Holder(TQTextFormat::kFace).face;
    // Counts for finding the record and for its metrics; GetDrawFont chooses the character set of
    // the drawing font itself.
    font.lfCharSet = face == "Marlett" ? DEFAULT_CHARSET : ANSI_CHARSET;
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);  // longer names are cut
    return TQFontRecord::Find(font);
}

void TQRichText::DeriveFonts() {
    for (TQTextRun& run : m_layoutRuns)
        if (!run.font) run.font = FontFor(*run.format, 1.0);
}

void TQRichText::Layout() {
    // Holds the context open for the whole layout; otherwise the Open and Close in each MeasureRun
    // would make and delete one per run.
    m_measuring.Open();
    m_lines.clear();
    CopyRunsForLayout(m_layoutRuns);
    SplitForLayout();
    DeriveFonts();
    int64_t y = 0;
    bool firstOfParagraph = true;
    for (size_t first = 0; first < m_layoutRuns.size();) {
        // Refers to the stored format, not to the run, so it stays valid when FillLine inserts
        // runs and the vector moves.
        const TQTextFormat& format = *m_layoutRuns[first].format;
        // The first indent replaces the left indent rather than adding to it. A bullet then moves
        // every line of its paragraph by the font's ascent plus descent.
        int64_t start = firstOfParagraph ? format.Holder(TQTextFormat::kFirstIndent).firstIndent
                                         : format.Holder(TQTextFormat::kLeftIndent).leftIndent;
        if (format.Holder(TQTextFormat::kBullet).bullet)
            start += m_layoutRuns[first].font->metrics.tmAscent + m_layoutRuns[first].font->metrics.tmDescent;
        const int64_t rightIndent = format.Holder(TQTextFormat::kRightIndent).rightIndent;
        // Negative indents must not overflow the width that is left.
        const int32_t lineStart = Clamped(std::clamp<int64_t>(start, -(int64_t(1) << 30), int64_t(1) << 30));
        const int32_t available = Clamped(std::max<int64_t>(0, int64_t(m_layoutWidth) - rightIndent - lineStart));
        TQTextLine line;
        line.firstRun = first;
        const size_t next = FillLine(first, lineStart, available);
        line.runCount = next - first;
        line.y = Clamped(y);
        // FillLine takes at least one run even when nothing fits, so next - 1 is a run of this
        // line and the loop moves on.
        const bool endsParagraph = m_layoutRuns[next - 1].EndsParagraph();
        PlaceLine(line, lineStart, available, endsParagraph);
        const int32_t spacing = format.Holder(TQTextFormat::kLineSpacing).lineSpacing;
        y += spacing <= 0 ? -int64_t(spacing) : int64_t(spacing) * (line.ascent + line.descent) / 1024;
        m_lines.push_back(line);
        firstOfParagraph = endsParagraph;
        first = next;
    }
    m_laidOut = true;
    m_measuring.Close();
}
