/*
 * Renders the frames of actors into shared strips and finds their cells again. Registering looks
 * for a slot that holds the actor or one like it; failing that, it measures the frames, makes a
 * strip, records the slot and draws, in that order, so a refused size or a failed creation leaves
 * no slot behind. The sizes measured first decide the cells drawn later. m_buffers owns the
 * strips, while each slot owns its cell records, which point to them.
 */
#include "view/ZELFrameBuffer.h"

#include <algorithm>
#include <vector>

#include "GfxLib/TQDXBuffer.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxPalette.h"
#include "GfxLib/TQGfxSession.h"
#include "foundation/TQAutoPtr.h"
#include "scene/ZELActor.h"
#include "scene/ZELActorFrame.h"
#include "view/TQBufferGfxDCMan.h"

// Deletes the cell records but not the strips they point to. The listed actors are called here, so
// they must still exist when the slot goes.
ZELFrameBuffer::ActorInfo::~ActorInfo() {
    for (int32_t i = 0; i < frames.GetSize(); ++i) delete frames.Get(i);
    for (auto* node = actors.GetFirst(); node != nullptr; node = node->next) node->value->ResetFrameBufferSlot();
}

ZELFrameBuffer::ZELFrameBuffer(TQGfxSession* session, TQDXSurface* formatSource)
    : m_session(session), m_formatSource(formatSource) {}

ZELFrameBuffer::~ZELFrameBuffer() {
    while (!m_buffers.IsEmpty()) delete m_buffers.RemoveHead();
    for (int32_t i = 0; i < m_actors.GetSize(); ++i) delete m_actors.Get(i);
}

const ZELFrameBuffer::ActorInfo* ZELFrameBuffer::GetActorInfo(int32_t slot) const { return m_actors.Get(slot); }

// Looks for the actor itself in a slot first, then compares it with the slot's first actor alone,
// since the others joined by that same comparison. `exact` is written only when a slot is found.
int32_t ZELFrameBuffer::FindActor(const ZELActor* actor, bool& exact) const {
    for (int32_t slot = 0; slot < m_actors.GetSize(); ++slot) {
        ActorInfo* info = m_actors.Get(slot);
        if (info->actors.Find(const_cast<ZELActor*>(actor)) != nullptr) {
            exact = true;
            return slot;
        }
        auto* first = info->actors.GetFirst();
        if (first != nullptr && first->value->IsSameActor(*actor)) {
            exact = false;
            return slot;
        }
    }
    return -1;
}

int32_t ZELFrameBuffer::RegisterActor(ZELActor* actor) {
    if (actor == nullptr) return -1;
    bool exact = false;
    const int32_t found = FindActor(actor, exact);
    if (found != -1) {
        // An actor that is merely alike joins the list, so the next search finds it by pointer and
        // the slot's destructor resets it too.
        if (!exact) m_actors[found]->actors.AddTail(actor);
        return found;
    }
    std::vector<SIZE> sizes;
    SIZE stripSize{0, 0};
    if (!MeasureStrip(actor, sizes, stripSize)) return -1;
    TQDXBuffer* strip = CreateStrip(stripSize);
    if (strip == nullptr) return -1;
    const int32_t slot = m_actors.GetSize();
    auto* info = new ActorInfo;
    info->actors.AddTail(actor);
    m_actors[slot] = info;
    RenderFrames(actor, sizes, strip, stripSize, *info);
    return slot;
}

// A strip no display driver would make is refused here, as it would be
// there.
bool ZELFrameBuffer::MeasureStrip(ZELActor* actor, std::vector<SIZE>& sizes, SIZE& stripSize) const {
    // Widths of 100 and 50 with heights of 40 and 60 give a strip of 150 by 60. The sum is checked
    // after each frame, so it fits 32 bits when it is stored.
    int64_t sum = 0;
    int32_t tallest = 0;
    for (auto* node = actor->GetFrames().GetFirst(); node != nullptr; node = node->next) {
        SIZE size{0, 0};
        node->value->GetSize(size, nullptr);
        // Sizes are never negative; this keeps cells apart whatever a frame
        // kind reports.
        size.cx = std::max<LONG>(size.cx, 0);
        size.cy = std::max<LONG>(size.cy, 0);
        sizes.push_back(size);
        sum += size.cx;
        tallest = std::max<int32_t>(tallest, size.cy);
        if (sum > kMaxStripSide) return false;
    }
    stripSize.cx = sum == 0 ? kEmptyStripSide : int32_t(sum);
    stripSize.cy = tallest == 0 ? kEmptyStripSide : tallest;
    return stripSize.cy <= kMaxStripSide && int64_t(stripSize.cx) * stripSize.cy <= kMaxStripPixels;
}

TQDXBuffer* ZELFrameBuffer::CreateStrip(SIZE size) {
    TQAutoPtr<TQDXBuffer> strip(new TQDXBuffer(m_session));
    strip->SetColourKey(kKeyColour);
    // On failure the auto pointer deletes the buffer; on success m_buffers takes it over.
    if (!strip->Create(m_formatSource, 0, 0, size.cx, size.cy)) return nullptr;
    TQDXBuffer* made = strip.Release();
    m_buffers.AddTail(made);
    return made;
}

// The strip is filled with the key first, so that whatever a frame leaves
// undrawn in its cell, and the cells of frames that draw nothing, are
// transparent.
void ZELFrameBuffer::RenderFrames(ZELActor* actor, const std::vector<SIZE>& sizes, TQDXBuffer* strip,
                                  SIZE stripSize, ActorInfo& info) {
    TQBufferGfxDCMan dc(strip);
    if (dc.Get()) dc.Get()->FillRect(RECT{0, 0, stripSize.cx, stripSize.cy}, kKeyColour);
    TQPalette* palette = m_session ? m_session->GetPalette() : nullptr;
    int32_t x = 0;
    size_t index = 0;
    for (auto* node = actor->GetFrames().GetFirst(); node != nullptr && index < sizes.size();
         node = node->next, ++index) {
        ZELActorFrame* frame = node->value;
        const SIZE size = sizes[index];
        const RECT cell{x, 0, x + size.cx, size.cy};
        if (dc.Get()) frame->Draw(*dc.Get(), 1.0, x, 0, cell, kKeyColour, 0, palette);
        // A cell is recorded even when there was no context to draw with, so cell numbers keep
        // matching frame numbers. Widths of 100 and 50 give cells from 0 to 100 and from 100 to
        // 150.
        auto* frameInfo = new FrameInfo;
        frameInfo->buffer = strip;
        frameInfo->rect = cell;
        info.frames[info.frames.GetSize()] = frameInfo;
        x += size.cx;
    }
}

// Frames outside the actor's, and actors never registered, have no cell.
bool ZELFrameBuffer::GetFrame(int32_t, ZELActor* actor, int32_t frameIndex, TQDXBuffer*& buffer, RECT& rect) {
    if (actor == nullptr) return false;
    bool exact = false;
    const int32_t slot = FindActor(actor, exact);
    if (slot == -1) return false;
    const ActorInfo* info = m_actors.Get(slot);
    if (frameIndex < 0 || frameIndex >= info->frames.GetSize()) return false;
    const FrameInfo* frame = info->frames.Get(frameIndex);
    buffer = frame->buffer;
    rect = frame->rect;
    return true;
}
