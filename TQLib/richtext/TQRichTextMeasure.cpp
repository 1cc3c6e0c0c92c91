// Measuring one run on the measuring context.
#include <algorithm>

#include "GfxLib/TQGfxDC.h"
#include "richtext/TQFontRecord.h"
#include "richtext/TQRichText.h"

namespace {

int32_t CountSpaces(const std::string& text, size_t from, size_t to) {
    return int32_t(std::count(text.begin() + std::ptrdiff_t(from), text.begin() + std::ptrdiff_t(to), ' '));
}

}  // namespace

int TQRichText::MeasureRun(TQTextRun& run, int32_t maxExtent, bool lastOnLine) {
    m_measuring.Open();
    TQGfxDC& dc = m_measuring.Get();
    dc.SelectFont(run.font->GetDrawFont());
    run.extents.clear();
    run.width = 0;
    run.height = run.font->metrics.tmHeight;
    const std::string& text = run.text;
    if (text.empty()) {
        m_measuring.Close();
        return 0;
    }
    const size_t lead = run.BeginsWithTab() ? 1 : 0;
    // A space that ends a line takes no room and no share of the extra.
    const bool trailingSpace = lastOnLine && text.back() == ' ';
    const bool zeroLast = text.back() == TQTextRun::kParagraphMark || trailingSpace;
    run.breaks = CountSpaces(text, lead, text.size() - (trailingSpace ? 1 : 0));
    // The context keeps the setting of the run measured before, so it is set here even when there
    // is no extra.
    if (run.justificationExtra != 0)
        dc.SetTextJustification(run.justificationExtra, run.breaks);
    else
        dc.SetTextJustification(0, 0);

    const int count = int(text.size() - lead);
    run.extents.assign(text.size(), 0);
    int fit = 0;
    if (count > 0) {
        SIZE size{0, 0};
        dc.GetTextExtentEx(text.data() + lead, count, maxExtent, &fit, run.extents.data() + lead, &size);
        // The size covers the whole text even when only `fit` characters are within maxExtent.
        run.width = size.cx;
        run.height = size.cy;
    }
    // The last character takes the extent before it and so adds no width: "ab¶" with extents 6,
    // 12, 20 becomes 6, 12, 12. If it alone did not fit, it now does, and a limit of 15 gives a
    // fit of 3 instead of 2.
    if (zeroLast && text.size() > lead) {
        const size_t last = text.size() - 1;
        run.extents[last] = last > 0 ? run.extents[last - 1] : 0;
        run.width = run.extents[last];
        if (fit == count - 1) fit = count;
    }
    m_measuring.Close();
    // A leading tab was left out of the measuring but counts as fitting, so callers can compare
    // the result with the text's full length.
    return fit + int(lead);
}
