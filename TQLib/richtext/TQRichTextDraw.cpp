// Drawing the laid-out text, optionally scaled.
#include <algorithm>
#include <cmath>

#include "GfxLib/TQGfxDC.h"
#include "richtext/TQFontRecord.h"
#include "richtext/TQRichText.h"

namespace {

int32_t Clamped(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// scale x value, truncated toward zero, within 32 bits.
int32_t Scaled(double scale, int32_t value) {
    const double scaled = std::trunc(scale * value);
    // Converting a NaN or an out-of-range double to an integer is undefined. An infinite scale
    // times 0 gives NaN, which becomes 0 here; other values stop at the 32-bit limits.
    return std::isnan(scaled) ? 0 : int32_t(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

}  // namespace

void TQRichText::Draw(TQGfxDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, double scale) {
    if (!dc) return;
    TQGfxDC* previous = m_measuring.Borrow(dc);
    // Comes after Borrow, so that a layout made now measures on `dc`. It may leave a font and
    // justification selected there, which is why the loop below assumes neither.
    LayoutIfNeeded();
    dc->SetBkMode(TRANSPARENT);
    HFONT selected = nullptr;
    bool colourSet = false;
    uint32_t colour = 0;
    for (const TQTextLine& line : m_lines) {
        dc->SetTextJustification(0, 0);
        for (size_t i = line.firstRun; i < line.firstRun + line.runCount; ++i) {
            const TQTextRun& run = m_layoutRuns[i];
            // A run without width shows nothing.
            if (run.width <= 0) continue;
            // Position and size are truncated separately: at scale 1.5 with left 10, a run at x 5
            // and 7 wide starts at 10 + 7 = 17 and ends at 17 + 10 = 27.
            const int32_t x = Clamped(int64_t(left) + Scaled(scale, run.x));
            const int32_t y = Clamped(int64_t(top) + Scaled(scale, run.y));
            const int32_t x2 = Clamped(int64_t(x) + Scaled(scale, run.width));
            const int32_t y2 = Clamped(int64_t(y) + Scaled(scale, run.height));
            const RECT box{std::max(left, x), std::max(top, y), std::min(right, x2), std::min(bottom, y2)};
            // Gives up the rest of this line only; the lines after it are still tried.
            if (IsEmpty(box)) break;
            UINT options = 0;
            const TQTextFormat& background = run.format->Holder(TQTextFormat::kBackground);
            if (!background.transparentBackground) {
                dc->SetBkColor(background.background);
                options = ETO_OPAQUE;
            }
            // Scaling picks a font of the scaled size instead of transforming the context. At
            // scale 1 this is the record the layout used.
            HFONT font = FontFor(*run.format, scale)->GetDrawFont();
            if (font != selected) dc->SelectFont(font);
            selected = font;
            if (run.justificationExtra != 0) dc->SetTextJustification(Scaled(scale, run.justificationExtra), run.breaks);
            const uint32_t runColour = run.format->Holder(TQTextFormat::kTextColour).textColour;
            // Black is 0, the same as the starting value of `colour`, so colourSet makes the first
            // run set its colour regardless.
            if (!colourSet || runColour != colour) dc->SetTextColor(runColour);
            colourSet = true;
            colour = runColour;
            DrawRun(*dc, run, i + 1 == line.firstRun + line.runCount, options, box, POINT{x, y}, x2);
        }
    }
    // The fonts belong to their records, not to the caller's context.
    dc->ReleaseFont();
    m_measuring.EndBorrow(previous);
}

// The characters' advances are spread so that the run keeps its scaled
// laid-out width whatever the scaled font measures.
void TQRichText::DrawRun(TQGfxDC& dc, const TQTextRun& run, bool lastOnLine, UINT options, const RECT& box,
                         POINT at, int32_t right) {
    // The tab itself is not drawn; the gap it stands for is already in the run's x.
    size_t begin = run.BeginsWithTab() ? 1 : 0;
    size_t end = run.text.size();
    if (lastOnLine && end > begin && run.text[end - 1] == TQTextRun::kParagraphMark) --end;
    const char* text = run.text.data() + begin;
    const int count = int(end - begin);
    const int32_t wanted = Clamped(int64_t(right) - at.x);
    std::vector<int> extents(static_cast<size_t>(count) + 1, 0);
    int fit = 0;
    SIZE size{0, 0};
    dc.GetTextExtentEx(text, count, Clamped(int64_t(wanted) * 2), &fit, extents.data(), &size);
    if (count == 0 || size.cx == wanted) {
        dc.ExtTextOut(at.x, at.y, options, &box, text, count, nullptr);
        return;
    }
    std::vector<int> advances(static_cast<size_t>(count), 0);
    // Extents are running totals, so 5, 11, 18 become advances of 5, 6 and 7.
    for (int i = 0; i < count; ++i) advances[size_t(i)] = extents[size_t(i)] - (i > 0 ? extents[size_t(i) - 1] : 0);
    int64_t difference = int64_t(wanted) - size.cx;
    // The last character gets no share, as widening it would move no glyph. With four characters
    // and 7 to spread, the shares from the third back to the first are 7/3 = 2, 5/2 = 2 and 3/1 =
    // 3; the final division by 1 takes whatever is left, so the sum is exact. A negative
    // difference narrows the run in the same way.
    for (int i = count - 2; i >= 0; --i) {
        const int64_t share = difference / (i + 1);
        advances[size_t(i)] = Clamped(advances[size_t(i)] + share);
        difference -= share;
    }
    dc.ExtTextOut(at.x, at.y, options, &box, text, count, advances.data());
}
