// Filling lines with runs: tab stops, and where a line breaks.
#include <algorithm>

#include "richtext/TQRichText.h"

namespace {

constexpr size_t kNoTab = size_t(-1);

int32_t Clamped(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

bool RightOrCentre(const TQTextFormat& format) {
    const int32_t alignment = format.Holder(TQTextFormat::kAlignment).alignment;
    return alignment == TQTextFormat::kRight || alignment == TQTextFormat::kCentre;
}

}  // namespace

size_t TQRichText::FillLine(size_t first, int32_t start, int32_t available) {
    const int32_t limit = Clamped(int64_t(start) + available);
    int32_t x = start;
    size_t lastTab = kNoTab;  // the last run whose tab went to a stop
    for (size_t i = first; i < m_layoutRuns.size(); ++i) {
        TQTextRun& run = m_layoutRuns[i];
        run.x = x;
        if (run.text.empty()) continue;
        if (run.BeginsWithTab() && RightOrCentre(*run.format)) {
            run.text[0] = ' ';
        } else if (run.BeginsWithTab()) {
            const TQTabStop stop = NextTabStop(*run.format, x, limit);
            const int32_t segment = SegmentWidth(i, stop.kind == TQTabStop::kDecimal);
            if (stop.kind == TQTabStop::kLeft)
                x = stop.position;
            else if (stop.kind == TQTabStop::kCentre)
                x = std::max(x, Clamped(int64_t(stop.position) - segment / 2));
            else
                x = std::max(x, Clamped(int64_t(stop.position) - segment));
            run.x = x;
            lastTab = i;
        }
        const int fit = MeasureRun(run, Clamped(int64_t(limit) - x), false);
        if (size_t(fit) >= run.text.size()) {
            if (run.EndsParagraph()) return i + 1;
            x = Clamped(int64_t(x) + run.width);
            if (x != limit) continue;
            // Exactly full: a paragraph mark that follows still joins it.
            if (i + 1 < m_layoutRuns.size() && !m_layoutRuns[i + 1].text.empty() &&
                m_layoutRuns[i + 1].text[0] == TQTextRun::kParagraphMark) {
                m_layoutRuns[i + 1].x = x;
                MeasureRun(m_layoutRuns[i + 1], 0, false);
                return i + 2;
            }
            return i + 1;
        }
        if (x >= limit) return i + 1;
        return BreakLine(first, i, fit, lastTab);
    }
    return m_layoutRuns.size();
}

// Breaks at the last space that fits, in this run or, never before a tab
// that went to a stop, in an earlier one; else inside the word.
size_t TQRichText::BreakLine(size_t first, size_t index, int fit, size_t lastTab) {
    const TQTextRun& run = m_layoutRuns[index];
    const size_t lead = run.BeginsWithTab() ? 1 : 0;
    for (size_t p = std::min(size_t(fit), run.text.size() - 1) + 1; p-- > lead;)
        if (run.text[p] == ' ') {
            SplitRun(index, p + 1);
            return index + 1;
        }
    const size_t searchFrom = lastTab == kNoTab ? first : std::max(first, lastTab);
    for (size_t j = index; j-- > searchFrom;) {
        const std::string& text = m_layoutRuns[j].text;
        const size_t space = text.rfind(' ');
        if (text.empty() || space == std::string::npos) continue;
        SplitRun(j, space + 1);
        return j + 1;
    }
    if (fit >= 1 || index == first) {
        SplitRun(index, std::max<size_t>(size_t(std::max(fit, 0)), lead + 1));
        return index + 1;
    }
    return index;
}

// Keeps `keep` characters in the run; the rest becomes the next run. The
// run then ends its line and is as wide as what it keeps.
void TQRichText::SplitRun(size_t index, size_t keep) {
    TQTextRun& run = m_layoutRuns[index];
    keep = std::min(keep, run.text.size());
    if (keep < run.text.size()) {
        TQTextRun rest(run.text.substr(keep), run.format);
        rest.font = run.font;
        run.text.resize(keep);
        m_layoutRuns.insert(m_layoutRuns.begin() + std::ptrdiff_t(index) + 1, std::move(rest));
    }
    TQTextRun& kept = m_layoutRuns[index];
    kept.extents.resize(std::min(kept.extents.size(), keep));
    kept.width = kept.extents.empty() ? 0 : kept.extents.back();
}

TQTabStop TQRichText::NextTabStop(const TQTextFormat& format, int32_t x, int32_t limit) const {
    const std::vector<TQTabStop>& stops = format.Holder(TQTextFormat::kTabStops).tabStops;
    TQTabStop stop{TQTabStop::kLeft, x};
    if (stops.empty()) {
        stop.position = Clamped((int64_t(x) + m_defaultTabSpacing) / m_defaultTabSpacing * m_defaultTabSpacing);
    } else {
        const auto next = std::find_if(stops.begin(), stops.end(), [x](const TQTabStop& s) { return s.position > x; });
        if (next == stops.end()) return TQTabStop{TQTabStop::kLeft, x};
        stop = *next;
    }
    if (stop.position > limit) return TQTabStop{TQTabStop::kLeft, x};
    return stop;
}

// From the tab's run to the next tab or the paragraph's end; for a decimal
// stop only up to and including the first point.
int32_t TQRichText::SegmentWidth(size_t tabRun, bool toDecimalPoint) {
    int64_t width = 0;
    for (size_t i = tabRun; i < m_layoutRuns.size(); ++i) {
        TQTextRun& run = m_layoutRuns[i];
        if (i > tabRun && run.BeginsWithTab()) break;
        MeasureRun(run, kUnbounded, false);
        const size_t point = toDecimalPoint ? run.text.find('.') : std::string::npos;
        if (point != std::string::npos && point < run.extents.size()) return Clamped(width + run.extents[point]);
        width += run.width;
        if (run.EndsParagraph()) break;
    }
    return Clamped(width);
}
