// Stand-ins for the tree's leaves: draw contexts and blitters that log what
// the tree asks of them, a surface with real DIB pixels and a mask plane.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "GfxLib/TQAlphaSurface.h"
#include "GfxLib/TQDIBSection.h"
#include "GfxLib/TQGfxBlitter.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxDrawContext.h"
#include "GfxLib/TQGfxSurface.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQPixelFormat.h"

namespace tree_test {

using Log = std::vector<std::string>;

// Records what the tree asks of it and paints nothing. Several contexts can share one log, which
// then shows their relative order.
class LoggingContext : public TQGfxDrawContext {
public:
    LoggingContext(TQGfxSurface* parent, std::string name, Log* log)
        : TQGfxDrawContext(parent, nullptr), m_name(std::move(name)), m_log(log) {}

    void DrawTo(const RECT& rect) override {
        drawnTo = rect;
        Note("DrawTo");
    }
    // The call is recorded before the exception is thrown, so a test can see that a failing draw
    // was attempted.
    void Draw(const RECT& rect) override {
        drawn = rect;
        Note("Draw");
        if (throwOnDraw) throw std::runtime_error("lost");
    }
    void BeginDraw() override { Note("Begin"); }
    void EndDraw() override { Note("End"); }

    const std::string& Name() const { return m_name; }

    bool throwOnDraw = false;
    // Keeps the latest rectangle; the not-set value tells a test that no call came.
    RECT drawn = kTQRectNotSet;
    RECT drawnTo = kTQRectNotSet;

private:
    void Note(const char* what) {
        if (m_log != nullptr) m_log->push_back(m_name + ":" + what);
    }
    std::string m_name;
    // Borrowed and may be null; when given, it must outlive the context.
    Log* m_log;
};

// Replaces real blitting with a list of the requested rectangles, so a test can check them without
// comparing pixels.
class LoggingBlitter : public TQGfxBlitter {
public:
    using TQGfxBlitter::TQGfxBlitter;

    void BlitRects(const RECT& source, const RECT& destination, const RECT& area) override {
        calls.push_back({source, destination, area});
    }
    bool CanBlit() override { return ready; }

    struct Call {
        RECT source, destination, area;
    };
    std::vector<Call> calls;
    // The answer CanBlit gives; tests clear it to imitate a blitter that cannot draw.
    bool ready = true;
};

// A mask plane of 1 or 8 bits over a top-down DIB section.
class DibMask : public TQAlphaSurface {
public:
    bool Initialise(const RECT& extent, int32_t depth) override {
        // The negated height asks for a top-down section, which keeps the pitch positive and lets
        // Row count from the first byte.
        m_section = std::make_unique<TQDIBSection>(TQRectWidth(extent), -TQRectHeight(extent), depth, nullptr);
        m_extent = extent;
        return m_section->IsValid();
    }
    // Moves the extent's corner to the point and keeps its size; the pixels are not touched.
    void MoveTo(const POINT& point) override {
        m_extent = TQOffsetRect(m_extent, point.x - m_extent.left, point.y - m_extent.top);
    }
    void GetPixelFormat(TQPixelFormat& format) override { format.SetFromDibHeader(*m_section->GetInfo()); }
    HDC GetDeviceContext() override { return m_section->GetDC(); }
    void ReleaseDeviceContext() override {}
    // The first call decides whether the handle goes into the colour or the alpha slot. Later
    // calls return that same object whatever they ask for, until ReleaseDC, which drops it at once
    // without counting.
    TQGfxDC* GetDC(bool asAlpha) override {
        HDC dc = GetDeviceContext();
        if (!m_dc) m_dc = std::make_unique<TQGfxDC>(asAlpha ? nullptr : dc, asAlpha ? dc : nullptr);
        return m_dc.get();
    }
    void ReleaseDC() override { m_dc.reset(); }
    // Ignores the requested rectangle and describes the whole plane. Nested locks share the first
    // record along with its flags, so each Lock needs its own Unlock before the record goes.
    TQGfxSurfaceDib* Lock(const RECT&, uint32_t flags) override {
        ++lockCount;
        if (!m_lock)
            m_lock = std::make_unique<TQGfxSurfaceDib>(*m_section->GetInfo(), m_section->GetBits(), m_extent, flags);
        return m_lock.get();
    }
    void Unlock() override {
        if (--lockCount == 0) m_lock.reset();
    }
    void SetSourceRect(const RECT& source) override { sourceRect = source; }

    // Takes y from the top of the plane, not in extent coordinates.
    uint8_t* Row(LONG y) const { return static_cast<uint8_t*>(m_section->GetBits()) + y * Pitch(); }
    int32_t Pitch() const {
        TQPixelFormat format;
        format.SetFromDibHeader(*m_section->GetInfo());
        return format.pitch;
    }

    int lockCount = 0;
    RECT sourceRect = kTQRectNotSet;

private:
    // Declared before the lock record and the device context built on it, so it is destroyed after
    // them.
    std::unique_ptr<TQDIBSection> m_section;
    std::unique_ptr<TQGfxSurfaceDib> m_lock;
    std::unique_ptr<TQGfxDC> m_dc;
    RECT m_extent = kTQRectNotSet;
};

// A surface whose pixels are a top-down DIB section of the requested depth,
// counted through the surface's own helpers.
class DibSurface : public TQGfxSurface {
public:
    explicit DibSurface(TQGfxSurface* parent, int32_t bitsPerPixel = 24) : TQGfxSurface(parent, nullptr) {
        // Has to happen before Initialise, which reads the depth back to create the section.
        SetBitsPerPixel(bitsPerPixel);
    }
    // Gives back what is still out while the overrides and the section exist; in the base
    // destructor, virtual calls would no longer reach this class. The loops end because each
    // release lowers the count.
    ~DibSurface() override {
        while (m_dcCount > 0) ReleaseDC();
        while (m_lockCount > 0) Unlock();
    }

    // A failed section returns false and leaves the extent as it was, though the previous pixels
    // are already gone.
    bool Initialise(const RECT& extent) override {
        const LONG width = TQRectWidth(extent), height = TQRectHeight(extent);
        m_section = std::make_unique<TQDIBSection>(width, -height, GetBitsPerPixel(), nullptr);
        if (!m_section->IsValid()) return false;
        m_extent = extent;
        return true;
    }
    // Uses the parent of this moment as the destination, so a later SetParent has to update the
    // blitter.
    void CreateBlitter() override { SetBlitter(new LoggingBlitter(this, m_parent)); }
    void GetPixelFormat(TQPixelFormat& format) override { format.SetFromDibHeader(*m_section->GetInfo()); }
    uint32_t ColourToPixel(COLORREF colour) override {
        TQPixelFormat format;
        GetPixelFormat(format);
        return format.PixelFromColour(colour);
    }
    // ShareDC returns the context already out and counts the new user. Otherwise a new one is
    // made, given the extent's corner as its origin, and handed to AdoptDC to start the count.
    TQGfxDC* GetDC() override {
        if (TQGfxDC* shared = ShareDC()) return shared;
        auto* dc = new TQGfxDC(m_section->GetDC(), nullptr);
        dc->SetOrigin(m_extent.left, m_extent.top);
        return AdoptDC(dc);
    }
    // DropDC reports true when the last user has gone, so the counter shows real returns and not
    // calls.
    void ReleaseDC() override {
        if (DropDC()) ++contextsGivenBack;
    }
    // Follows the same share-or-adopt pattern as GetDC. The flags matter for the first lock only,
    // since later ones receive the existing record.
    TQGfxSurfaceDib* Lock(uint32_t flags) override {
        if (TQGfxSurfaceDib* shared = ShareLock()) return shared;
        return AdoptLock(new TQGfxSurfaceDib(*m_section->GetInfo(), m_section->GetBits(), m_extent, flags));
    }
    void Unlock() override {
        if (DropLock()) ++locksGivenBack;
    }

    // Installs a fresh mask of the given depth over the extent.
    DibMask* AddMask(int32_t depth) {
        auto* mask = new DibMask;
        // Needs the extent, so the surface must be initialised first.
        mask->Initialise(m_extent, depth);
        SetMask(mask);
        return mask;
    }
    // The cast is unchecked and holds for a blitter installed by CreateBlitter.
    LoggingBlitter* Blitter() const { return static_cast<LoggingBlitter*>(GetBlitter()); }
    uint8_t* Bits() const { return static_cast<uint8_t*>(m_section->GetBits()); }

    int contextsGivenBack = 0;
    int locksGivenBack = 0;

private:
    std::unique_ptr<TQDIBSection> m_section;
};

}  // namespace tree_test

// Rectangles compared and printed in assertions.
inline bool operator==(const RECT& a, const RECT& b) { return TQRectsEqual(a, b); }
// Stays in the global namespace, like the comparison, because RECT lives there and the test
// library finds both through argument-dependent lookup.
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
