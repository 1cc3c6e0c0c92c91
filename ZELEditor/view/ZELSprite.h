// One moving picture on the screen: a buffer surface showing one frame of
// its actor straight from the actor's strip in the frame buffer, placed at
// a position with a scale and an angle. Unrotated sprites are blitted,
// stretched, from the frame's cell to their place; rotated ones are drawn
// by the texture mapper. The view creates and deletes them for the
// behaviours.
#pragma once

#include <cstdint>

#include "GfxLib/TQDXBufferSurface.h"
#include "platform/Win32.h"

class TQTexMapBlitter;
class ZELActor;
class ZELScreenSaverView;

class ZELSprite : public TQDXBufferSurface {
public:
    static constexpr uint32_t kColourKey = 0x00FF00FF;

    // Unparented until Initialise.
    ZELSprite(ZELScreenSaverView* view, ZELActor* actor, TQGfxSession* session);
    // Gives back its place on the parent first.
    ~ZELSprite() override;

    // The surface's own forms stay callable beside the sprite's.
    using TQDXBufferSurface::GetPosition;
    using TQDXBufferSurface::Initialise;

    // Puts the sprite on `parent` showing frame 0 of its actor. Without a
    // strip for the actor the sprite stays unparented and draws nothing.
    void Initialise(TQGfxSurface* parent);
    void StartAnimation(int32_t time, bool update);
    // Shows the frame the actor plays `time` ms of show time in.
    void SetFrameForTime(int32_t time, bool update);

    void SetPosition(int32_t x, int32_t y, bool update);
    POINT GetPosition() const { return POINT{m_x, m_y}; }
    void SetScale(float scale, bool update);
    // Both factors through the sprite's own geometry, so that the surface's
    // rectangle stays its frame's cell.
    void SetScale(float xScale, float yScale, bool invalidate) override;
    void GetScale(float& x, float& y) const {
        x = m_scaleX;
        y = m_scaleY;
    }
    // Degrees, the remainder of 360 with the argument's sign; ignored while
    // the sprite is degenerate.
    void SetAngle(int32_t degrees, bool update);
    int32_t GetAngle() const { return m_angle; }

    // The key: the sort group in the upper 16 bits, the depth in the lower.
    void SetSortDepth(int32_t depth);
    void SetSortGroup(int32_t group);
    int32_t GetSortKey() const { return m_sortKey; }

    // The bounding box on the screen, computed anew.
    RECT GetBounds();
    void GetCentre(POINT& centre, int32_t& radius);
    // The screen corners of frame `frameIndex` (-1: the current one) and
    // their bounding box, as the geometry places them.
    void GetFrameCorners(RECT& box, POINT* corners, int32_t frameIndex);

    ZELActor* GetActor() const { return m_actor; }
    ZELScreenSaverView* GetView() const { return m_view; }
    int32_t GetLifetime() const { return m_lifetime; }
    int32_t GetAnimationStart() const { return m_animationStart; }
    int32_t GetFrameIndex() const { return m_frameIndex; }
    bool IsDegenerate() const { return m_degenerate; }
    const RECT& GetGeometry() const { return m_geometry; }

    void UpdateGeometry();

private:
    // The frame's rectangle relative to the actor's centre.
    RECT CentredFrame(int32_t frameIndex) const;
    // The four screen corners of a turned frame rectangle.
    void TurnedCorners(const RECT& frame, POINT corners[4]) const;
    // An unturned frame rectangle scaled, widened to 2 pixels and moved.
    RECT PlacedRect(const RECT& frame) const;
    TQTexMapBlitter* InstallTexMapper();
    void RevealUnder();

    ZELScreenSaverView* m_view;  // not owned
    ZELActor* m_actor;           // not owned
    int32_t m_frameIndex = 0;
    int32_t m_animationStart = 0;
    int32_t m_lifetime = -1;
    RECT m_geometry{0, 0, -1, -1};
    int32_t m_x = 0;
    int32_t m_y = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int32_t m_angle = 0;
    int32_t m_sortKey = 0;
    bool m_degenerate = false;
};
