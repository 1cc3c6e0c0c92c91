// The patterns whose every pixel has a ramp entry of its own: the radial
// gradient and the sine-wave swirls and rings.
#include <cmath>

#include "GfxLib/TQPatternTarget.h"

namespace {

// Where a pixel lies from the fill rectangle's centre.
struct Polar {
    double r;      // distance
    double theta;  // angle, 0 straight down
    double d2;     // distance squared
};

Polar PolarOf(int x, int y, int width, int height) {
    const double dx = x - width / 2;
    const double dy = y - height / 2;
    const double d2 = dx * dx + dy * dy;
    return Polar{std::sqrt(d2), std::atan2(dx, dy + 0.00001), d2};
}

int Truncated(double value) {
    const int index = int(value);
    return index < 0 ? 0 : index >= kTQPatternRampSize ? kTQPatternRampSize - 1 : index;
}

// The phase of each sine pattern; `scale` is 100 / width.
double Phase(int fillType, const Polar& p, double scale) {
    switch (fillType) {
        case kTQFillSwirl:
            return p.theta + (scale * 0.6) * (p.r + 10);
        case kTQFillSwirlRoot:
            return std::sqrt((scale * 9) * (p.r + 5)) + p.theta;
        case kTQFillSwirlInverse:
            return p.theta + 1 / ((p.r + 10) * 0.004);
        case kTQFillThreeArms:
            return 3 * p.theta + (scale * 0.7) * (p.r + 20);
        case kTQFillThreeArmsRoot:
            return std::sqrt((scale * 14) * p.r) + 3 * p.theta;
        case kTQFillThreeArmsInverse:
            return (p.theta + 1) * 3 + 1 / ((p.r + 20) * 0.001);
        case kTQFillRings:
            return (scale * 0.8) * (p.r + 28);
        default: {
            const double widening = (p.r + 50) * 0.3;
            return scale * (widening * widening);
        }
    }
}

int EntryIndex(int fillType, int x, int y, int width, int height) {
    const Polar p = PolarOf(x, y, width, height);
    if (fillType == kTQFillRadial) {
        const double quarterDiagonal = (double(width) * width + double(height) * height) * 0.25;
        return Truncated((1 - std::sqrt(p.d2 / quarterDiagonal)) * 999);
    }
    return Truncated((std::sin(Phase(fillType, p, 100.0 / width)) + 1) * 0.5 * 999);
}

// These three are drawn with their y running upwards.
bool RunsUpwards(int fillType) {
    return fillType == kTQFillSwirlInverse || fillType == kTQFillThreeArms || fillType == kTQFillThreeArmsRoot;
}

// At 15 and 16 bits these patterns dither with random starting errors;
// the others take the top bits of each channel as they are.
bool DithersRows(int fillType) {
    return fillType == kTQFillRadial || fillType == kTQFillSwirlInverse || fillType == kTQFillThreeArmsInverse ||
           fillType == kTQFillRings || fillType == kTQFillRingsNarrowing;
}

uint32_t Undithered(const TQPatternRampEntry& entry, int redShift) {
    return uint32_t(entry.red >> 3) << redShift | uint32_t(entry.green >> 3) << (redShift - 5) |
           uint32_t(entry.blue >> 3);
}

// Writes one pixel at a time in the target's depth. The 8-bit error runs
// on through the whole fill; the random errors start again on every row.
class PixelWriter {
   public:
    PixelWriter(const TQPatternTarget& target, bool dither)
        : m_target(target),
          m_paletteError(target.palette),
          m_dither(dither),
          m_redShift(target.depth == 16 ? 11 : 10) {}

    void StartRow(uint8_t* row) {
        m_row = row;
        if (m_dither && (m_target.depth == 15 || m_target.depth == 16)) m_randomError.Start();
    }

    void Put(int x, const TQPatternRampEntry& entry) {
        switch (m_target.depth) {
            case 8:
                m_row[x] = m_paletteError.Next(entry);
                break;
            case 15:
            case 16:
                TQWritePixel16(m_row + 2 * x, Pixel16(entry));
                break;
            case 24:
                TQWritePixel24(m_row + 3 * x, entry);
                break;
            default:
                TQWritePixel32(m_row + 4 * x, entry);
                break;
        }
    }

   private:
    uint32_t Pixel16(const TQPatternRampEntry& entry) {
        return m_dither ? m_randomError.Next(entry, m_redShift, 5) : Undithered(entry, m_redShift);
    }

    const TQPatternTarget& m_target;
    TQPatternPaletteError m_paletteError;
    TQPatternRandomError m_randomError;
    bool m_dither;
    int m_redShift;
    uint8_t* m_row = nullptr;
};

}  // namespace

void TQFillPerPixel(const TQPatternTarget& target, int fillType) {
    PixelWriter writer(target, DithersRows(fillType));
    const bool upwards = RunsUpwards(fillType);
    for (int y = target.clip.top; y < target.clip.bottom; ++y) {
        const int patternY = upwards ? target.height - 1 - y : y;
        writer.StartRow(target.Row(y));
        for (int x = target.clip.left; x < target.clip.right; ++x)
            writer.Put(x, target.ramp[EntryIndex(fillType, x, patternY, target.width, target.height)]);
    }
}
