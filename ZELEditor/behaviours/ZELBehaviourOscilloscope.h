// Strings its sprites along a moving curve, like the trace of an
// oscilloscope: each sprite has a place on the curve given by its index,
// and the curve's x and y are each the sum of two sine waves of time and
// place. The sprites fly in from the screen's edges (or from where the
// previous set left its sprites) onto the curve, and fly out again before
// the set's end.
#pragma once

#include <cstdint>
#include <vector>

#include "ZELBehaviour.h"
#include "foundation/TQList.h"

class ZELBehaviourOscilloscope : public ZELBehaviour {
public:
    static const ZELBehaviourId kId;
    static constexpr int32_t kIntroSound = 319;
    static constexpr int32_t kOutroSound = 320;
    // More sprites than this are never made, whatever the record says.
    static constexpr int32_t kMaxSprites = 10000;

    // Stored in this order.
    struct Settings {
        int32_t spriteCount = 29;
        int32_t xTime2 = 0;
        int32_t yTime2 = 0;
        int32_t xPlace2 = 30;
        int32_t yPlace2 = -30;
        int32_t xTime1 = -30;
        int32_t yTime1 = -30;
        int32_t xPlace1 = 30;
        int32_t yPlace1 = 30;
        int32_t introTime = 0;  // fly-in, in units of 100 ms
        int32_t outroTime = 0;  // fly-out, in units of 100 ms
    };

    explicit ZELBehaviourOscilloscope(const ZELBehaviourId& id);
    ~ZELBehaviourOscilloscope() override;

    void SetDefaults() override;
    void Start(ZELScreenSaverView* view, int32_t startTime, int32_t endTime, int32_t now,
               const ZELHandover* handover) override;
    ZELHandover* Stop(ZELScreenSaverView* view, int32_t stopTime, int32_t now, bool keepPositions) override;
    void Update(ZELScreenSaverView* view, int32_t now) override;
    void ViewResized(ZELScreenSaverView* view) override;
    ZELBehaviour* Clone() const override;
    bool SupportsHandover() const override { return true; }
    // The fields lie in a sub-folder of their own.
    void Load(TQFolderFile& reader) override;

    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }
    // The point of the curve for place `index` at `f` ms of the curve's time.
    POINT CurvePoint(int32_t index, int32_t f, int32_t width, int32_t height) const;

private:
    class SpriteInfo : public ZELBehaviour::SpriteInfo {
    public:
        SpriteInfo(ZELSprite* sprite, int32_t created, int32_t index)
            : ZELBehaviour::SpriteInfo(sprite), created(created), index(index) {}
        int32_t startX = 0;
        int32_t startY = 0;
        int32_t created;
        int32_t index;
    };

    // Where the curve is now and how far along a fly-in or fly-out is.
    struct Phase {
        int32_t f = 0;  // the curve's time
        double w = 1.0;  // 0 at the far point, 1 on the curve
        bool moving = false;
    };

    int32_t SpriteLimit() const;
    // False when there is no actor or no sprite for it.
    bool AddSprite(ZELScreenSaverView* view, int32_t time, const POINT* at);
    Phase PhaseAt(int32_t now);
    void PlaceSprite(ZELScreenSaverView* view, SpriteInfo& s, int32_t now);
    POINT FarPoint(const SpriteInfo& s, POINT onCurve, int32_t width, int32_t height) const;
    void DeleteSprites();

    Settings m_settings;
    int32_t m_startTime = 0;
    int32_t m_endTime = -1;
    int32_t m_lastUpdate = 0;
    bool m_fromHandover = false;
    bool m_introSoundPending = false;
    bool m_outroSoundPending = false;
    TQList<SpriteInfo*> m_sprites;  // owned, newest first
};
