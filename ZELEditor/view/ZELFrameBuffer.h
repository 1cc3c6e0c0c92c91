// Every frame of an actor rendered once, at scale 1, side by side in one
// strip on the key colour magenta, in an off-screen buffer whose source
// colour key is magenta. Sprites show a frame by attaching to the strip and
// selecting the frame's cell. Actors that count as the same actor share a
// strip.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/TQArray.h"
#include "foundation/TQList.h"
#include "platform/WinGdi.h"

class TQDXBuffer;
class TQDXSurface;
class TQGfxSession;
class ZELActor;

class ZELFrameBuffer {
public:
    // The strips' transparent colour.
    static constexpr uint32_t kKeyColour = 0x00FF00FF;
    // An actor without frames, or whose frames measure nothing, still gets
    // a strip of this side.
    static constexpr int32_t kEmptyStripSide = 30;
    // Strips larger than this are refused, as a display driver would.
    static constexpr int32_t kMaxStripSide = 16384;
    static constexpr int64_t kMaxStripPixels = int64_t(64) * 1024 * 1024;

    struct FrameInfo {
        TQDXBuffer* buffer = nullptr;  // the strip, not owned
        RECT rect{0, 0, -1, -1};       // the frame's cell in the strip
    };

    // The actors registered to one slot and the cells of their frames.
    class ActorInfo {
    public:
        ActorInfo() = default;
        // Tells every actor of the slot to forget it.
        virtual ~ActorInfo();
        ActorInfo(const ActorInfo&) = delete;
        ActorInfo& operator=(const ActorInfo&) = delete;

        TQList<ZELActor*> actors;  // not owned
        TQArray<FrameInfo*, 2> frames;
    };

    ZELFrameBuffer(TQGfxSession* session, TQDXSurface* formatSource);
    virtual ~ZELFrameBuffer();
    ZELFrameBuffer(const ZELFrameBuffer&) = delete;
    ZELFrameBuffer& operator=(const ZELFrameBuffer&) = delete;

    // The actor's slot, rendering its strip the first time an actor like it
    // comes; -1 when the strip cannot be made.
    int32_t RegisterActor(ZELActor* actor);
    // The strip and cell of one frame of a registered actor; false for an
    // actor that is not registered or a frame it does not have. The actor is
    // found again, so `slot` is not used.
    bool GetFrame(int32_t slot, ZELActor* actor, int32_t frameIndex, TQDXBuffer*& buffer, RECT& rect);
    void SetFormatSource(TQDXSurface* surface) { m_formatSource = surface; }

    int32_t GetSlotCount() const { return m_actors.GetSize(); }
    int32_t GetStripCount() const { return m_buffers.GetCount(); }
    // Null for a slot that does not exist.
    const ActorInfo* GetActorInfo(int32_t slot) const;

private:
    // The slot holding the actor itself (exact) or an actor like it.
    int32_t FindActor(const ZELActor* actor, bool& exact) const;
    // Each frame's size at scale 1 and the strip's, the frames side by
    // side; false when the strip would be too large.
    bool MeasureStrip(ZELActor* actor, std::vector<SIZE>& sizes, SIZE& stripSize) const;
    TQDXBuffer* CreateStrip(SIZE size);
    void RenderFrames(ZELActor* actor, const std::vector<SIZE>& sizes, TQDXBuffer* strip, SIZE stripSize,
                      ActorInfo& info);

    TQArray<ActorInfo*, 5> m_actors;
    TQGfxSession* m_session;  // not owned
    TQList<TQDXBuffer*> m_buffers;
    TQDXSurface* m_formatSource;  // not owned
};
