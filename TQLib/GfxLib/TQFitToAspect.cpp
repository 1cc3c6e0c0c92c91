/*
 * Works out the width that suits the rectangle's height and the height that suits its width, then
 * cuts down whichever side is too long.
 */
#include "GfxLib/TQFitToAspect.h"

#include <algorithm>
#include <cstdint>

namespace {

LONG ClampToLong(int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int64_t Fit(int64_t otherSide, int64_t numerator, int64_t denominator) {
    return denominator == 0 ? 0 : otherSide * numerator / denominator;
}

}  // namespace

void FitToAspect(RECT& rect, int contentWidth, int contentHeight, bool centre) {
    const int64_t w = int64_t(rect.right) - rect.left;
    const int64_t h = int64_t(rect.bottom) - rect.top;
    const int64_t fitWidth = Fit(h, contentWidth, contentHeight);
    const int64_t fitHeight = Fit(w, contentHeight, contentWidth);
    // With positive sizes at most one side shrinks. A 400 by 300 rectangle and 16:9 content give a
    // fitting width of 533, left alone, and a height of 225; centring moves the top down by 37.
    if (fitWidth < w) {
        int64_t left = rect.left;
        if (centre) left += (w - fitWidth) / 2;
        rect.left = ClampToLong(left);
        rect.right = ClampToLong(left + fitWidth);
    }
    if (fitHeight < h) {
        int64_t top = rect.top;
        if (centre) top += (h - fitHeight) / 2;
        rect.top = ClampToLong(top);
        rect.bottom = ClampToLong(top + fitHeight);
    }
}
