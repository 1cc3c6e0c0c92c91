// Placing a filled line: heights, alignment and justification.
#include <algorithm>

#include "richtext/TQFontRecord.h"
#include "richtext/TQRichText.h"

namespace {

// The limit for measuring runs that already belong to a line; the returned fit is ignored there.
constexpr int32_t kPlacingExtent = 30000;

int32_t Clamped(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The run's ascent and descent, moved for sub- and superscripts.
void ShiftedMetrics(const TQTextRun& run, int32_t& ascent, int32_t& descent) {
    const TEXTMETRIC& metrics = run.font->metrics;
    ascent = metrics.tmAscent;
    descent = metrics.tmDescent;
    // With a height of 20, ascent 16 and descent 4, a subscript gets 10 and 10, a superscript 30
    // and -10. The sum stays the same; the smaller ascent puts the subscript lower on the line.
    if (run.format->Holder(TQTextFormat::kSubscript).subscript) {
        ascent -= metrics.tmHeight * 30 / 100;
        descent += metrics.tmHeight * 30 / 100;
    } else if (run.format->Holder(TQTextFormat::kSuperscript).superscript) {
        ascent += metrics.tmHeight * 70 / 100;
        descent -= metrics.tmHeight * 70 / 100;
    }
}

}  // namespace

void TQRichText::PlaceLine(TQTextLine& line, int32_t start, int32_t available, bool lastOfParagraph) {
    const size_t end = line.firstRun + line.runCount;
    int64_t total = 0;
    int32_t spaces = 0;
    for (size_t i = line.firstRun; i < end; ++i) {
        TQTextRun& run = m_layoutRuns[i];
        // Measured again because only now is the line's last run known, whose final space must
        // count neither as width nor as a break.
        MeasureRun(run, kPlacingExtent, i + 1 == end);
        total += run.width;
        spaces += run.breaks;
        int32_t ascent = 0;
        int32_t descent = 0;
        ShiftedMetrics(run, ascent, descent);
        line.ascent = std::max(line.ascent, ascent);
        line.descent = std::max(line.descent, descent);
    }
    const int32_t alignment = m_layoutRuns[line.firstRun].format->Holder(TQTextFormat::kAlignment).alignment;
    // With 100 available and 60 used, right alignment moves the line by 40 and centring by 20.
    // Other alignments keep the x positions set by FillLine, tab stops included.
    const int64_t spare = int64_t(available) - total;
    int64_t x = start;
    if (alignment == TQTextFormat::kRight) x += spare;
    if (alignment == TQTextFormat::kCentre) x += spare / 2;
    if (alignment == TQTextFormat::kRight || alignment == TQTextFormat::kCentre)
        for (size_t i = line.firstRun; i < end; ++i) {
            m_layoutRuns[i].x = Clamped(x);
            x += m_layoutRuns[i].width;
        }
    // A justified line without spaces has nothing to stretch and stays left.
    if (alignment == TQTextFormat::kJustify && !lastOfParagraph && spaces > 0)
        Justify(line, start, available, Clamped(total), spaces);
    // A second pass, as line.ascent is final only after all runs are seen. Subtracting each run's
    // own ascent puts them on one baseline.
    for (size_t i = line.firstRun; i < end; ++i) {
        int32_t ascent = 0;
        int32_t descent = 0;
        ShiftedMetrics(m_layoutRuns[i], ascent, descent);
        m_layoutRuns[i].y = Clamped(int64_t(line.y) + line.ascent - ascent);
    }
}

// The spare width is shared among the runs by their spaces.
void TQRichText::Justify(const TQTextLine& line, int32_t start, int32_t available, int32_t total, int32_t spaces) {
    const size_t end = line.firstRun + line.runCount;
    int64_t spare = std::max<int64_t>(0, int64_t(available) - total);
    int64_t remaining = spaces;
    int64_t x = start;
    for (size_t i = line.firstRun; i < end; ++i) {
        TQTextRun& run = m_layoutRuns[i];
        // Taken before the run is measured again with its extra, which may change run.width; x
        // adds the extra separately below, so it must not be in here too.
        const int32_t width = run.width;
        const int64_t own = run.breaks;
        // Each run gets its part of what is still left, rounded. With 10 to spare and runs of 1
        // and 2 spaces, the first gets (10 + 1) / 3 = 3 and the second (14 + 1) / 2 = 7. The last
        // run with spaces takes the whole remainder, so rounding loses nothing.
        const int64_t extra = own > 0 && remaining > 0 ? (spare * own + remaining / 2) / remaining : 0;
        run.justificationExtra = Clamped(extra);
        MeasureRun(run, kPlacingExtent, i + 1 == end);
        run.x = Clamped(x);
        x += width + extra;
        spare -= extra;
        remaining -= own;
    }
}
