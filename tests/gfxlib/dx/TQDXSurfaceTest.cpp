/*
 * Tests what surfaces with DirectDraw pixels have in common: format and colour conversion, counted
 * locks and device contexts, source-rectangle offsets and recovery after loss. SurfaceTest opens a
 * session, a root and a 32x16 layer on it. LostSurfaceTest adds a flip that loses every surface,
 * after which the next access must restore the surface, mark it for redrawing and throw so that
 * the frame is abandoned.
 */
#include <gtest/gtest.h>

#include "DxTestSupport.h"
#include "GfxLib/TQDXSurfaceLostException.h"
#include "GfxLib/TQDXSurfaceRestoreFailedException.h"
#include "GfxLib/TQGfxDC.h"
#include "GfxLib/TQGfxSurfaceDib.h"
#include "GfxLib/TQPixelFormat.h"

namespace dx_test {
namespace {

class SurfaceTest : public DxFixture {
protected:
    // The faults are set before the session opens. The layer comes last because it needs the root,
    // which in turn needs the session.
    void Open(int depth, const std::string& faults = "") {
        Use(Display("1024x768x32", kSmallModes, faults));
        session_ = OpenSession(64, 48, depth);
        ASSERT_TRUE(session_);
        root_ = OpenRoot(*session_, 64, 48);
        ASSERT_TRUE(root_);
        layer_ = OpenLayer(*root_, RECT{0, 0, 32, 16});
        ASSERT_TRUE(layer_);
    }
    // The layer's DirectDraw pixels as a direct lock sees them.
    uint8_t* LockedAddress(LONG* pitch) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(layer_->GetDDSurface()->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        layer_->GetDDSurface()->Unlock(desc.lpSurface);
        *pitch = desc.lPitch;
        // The address is returned after Unlock, so it serves only for comparison with a later lock
        // and not for access.
        return static_cast<uint8_t*>(desc.lpSurface);
    }

    // Members are destroyed in reverse order: layer, root, session. Each is gone before the one it
    // was made on.
    std::unique_ptr<TQGfxSession> session_;
    std::unique_ptr<TQDXFlipSurface> root_;
    std::unique_ptr<TQDXObjectSurface> layer_;
};

TEST_F(SurfaceTest, FormatComesFromTheSurfaceDescription) {
    Open(16);
    TQPixelFormat format;
    layer_->GetPixelFormat(format);
    EXPECT_EQ(format.bitsPerPixel, 16);
    EXPECT_EQ(format.redMask, 0xF800u);
    // 32 pixels of 2 bytes give a pitch of 64.
    EXPECT_EQ(format.pitch, 64);
    // Only the green byte of this COLORREF is set, so it fills the six green bits, 0x07E0.
    EXPECT_EQ(layer_->ColourToPixel(0x0000FF00), 0x07E0u);
}

TEST_F(SurfaceTest, EightBitColoursAreIndicesOfTheSessionPalette) {
    Open(8);
    EXPECT_EQ(layer_->ColourToPixel(0x00FF00FF), 253u);
    // A high byte of 1 marks a palette index, so 7 comes through without a colour search.
    EXPECT_EQ(layer_->ColourToPixel(0x01000007), 7u);
}

TEST_F(SurfaceTest, SurfaceWithoutPixelsAnswersNothing) {
    Open(16);
    // Initialise is never called, so there is no DirectDraw surface. CheckLost and Restore must
    // return quietly, as an exception would fail the test.
    TQDXObjectSurface bare(root_.get(), session_.get());
    EXPECT_EQ(bare.ColourToPixel(0x00FFFFFF), 0u);
    EXPECT_EQ(bare.GetDC(), nullptr);
    EXPECT_EQ(bare.Lock(0), nullptr);
    bare.CheckLost();
    bare.Restore();
}

TEST_F(SurfaceTest, LockIsCountedAndOffsetBySourceRect) {
    Open(16);
    LONG pitch = 0;
    uint8_t* address = LockedAddress(&pitch);
    layer_->SetSourceRect(RECT{16, 8, 32, 16}, false);
    TQGfxSurfaceDib* bits = layer_->Lock(0);
    ASSERT_NE(bits, nullptr);
    // The source rectangle starts 16 pixels of 2 bytes along, which makes 32 bytes, and 8 rows
    // down. The reported rectangle is nevertheless the full extent.
    EXPECT_EQ(bits->bits, address + 32 + 8 * pitch);
    EXPECT_TRUE(TQRectsEqual(bits->rect, layer_->GetExtent()));
    // A nested lock returns the same description and only raises the count, so two Unlock calls
    // are needed.
    EXPECT_EQ(layer_->Lock(0), bits);
    layer_->Unlock();
    // DirectDraw refuses a device context while a surface is locked, so this request shows when
    // the real lock ends.
    HDC direct = nullptr;
    EXPECT_EQ(layer_->GetDDSurface()->GetDC(&direct), DDERR_SURFACEBUSY);  // still locked
    layer_->Unlock();
    ASSERT_EQ(layer_->GetDDSurface()->GetDC(&direct), DD_OK);
    layer_->GetDDSurface()->ReleaseDC(direct);
}

TEST_F(SurfaceTest, ContextIsCountedAndItsOriginFollowsTheSourceRect) {
    Open(16);
    layer_->SetSourceRect(RECT{16, 8, 32, 16}, false);
    TQGfxDC* dc = layer_->GetDC();
    ASSERT_NE(dc, nullptr);
    // The origin is the negated source corner, so drawing at (0, 0) reaches surface pixel (16, 8).
    EXPECT_EQ(dc->GetOrigin().x, -16);
    EXPECT_EQ(dc->GetOrigin().y, -8);
    EXPECT_EQ(layer_->GetDC(), dc);
    HDC direct = nullptr;
    layer_->ReleaseDC();
    // One of the two references is still held, so DirectDraw will not give out a second context.
    EXPECT_NE(layer_->GetDDSurface()->GetDC(&direct), DD_OK);
    layer_->ReleaseDC();
    ASSERT_EQ(layer_->GetDDSurface()->GetDC(&direct), DD_OK);
    layer_->GetDDSurface()->ReleaseDC(direct);
}

TEST_F(SurfaceTest, ContextDrawsAtTheSourceRect) {
    Open(16);
    layer_->SetSourceRect(RECT{16, 8, 32, 16}, false);
    TQGfxDC* dc = layer_->GetDC();
    ASSERT_NE(dc, nullptr);
    dc->FillRect(RECT{0, 0, 1, 1}, 0x00FFFFFF);
    layer_->ReleaseDC();
    EXPECT_EQ(ReadPixel(layer_->GetDDSurface(), 16, 8), 0xFFFFu);
    // The surface's own corner must stay black; a context that ignored the source rectangle would
    // have painted it.
    EXPECT_EQ(ReadPixel(layer_->GetDDSurface(), 0, 0), 0u);
}

// Every surface is lost at the first flip.
class LostSurfaceTest : public SurfaceTest {
protected:
    void Lose(const std::string& faults = "lose-surfaces-at-frame:1") {
        Open(16, faults);
        // EndDraw makes the first flip and so sets off the loss. It must not throw itself, since
        // the tests expect the exception from the access that follows.
        root_->EndDraw();
        ASSERT_EQ(layer_->GetDDSurface()->IsLost(), DDERR_SURFACELOST);
    }
};

// Each way a layer meets its loss: restored, all of it marked for
// redrawing, the frame abandoned; usable afterwards.
enum class Meeting { kGetDC, kLock, kCheckLost };

class LayerLossTest : public LostSurfaceTest, public ::testing::WithParamInterface<Meeting> {
protected:
    // Each way is a plain call whose result is dropped, because on a lost surface it should throw
    // and not return anything.
    void Meet() {
        switch (GetParam()) {
        case Meeting::kGetDC: layer_->GetDC(); break;
        case Meeting::kLock: layer_->Lock(0); break;
        case Meeting::kCheckLost: layer_->CheckLost(); break;
        }
    }
};

TEST_P(LayerLossTest, RestoresInvalidatesAndThrows) {
    Lose();
    EXPECT_THROW(Meet(), TQDXSurfaceLostException);
    EXPECT_EQ(layer_->GetDDSurface()->IsLost(), DD_OK);
    // The restored pixels can no longer be relied on, so the whole layer must be dirty and not
    // just a part.
    EXPECT_TRUE(TQRectsEqual(layer_->GetDirtyRect(), layer_->GetRect()));
    EXPECT_NE(layer_->GetDC(), nullptr);
    layer_->ReleaseDC();
    // The loss is reported once; a second exception here would abandon the next frame as well.
    layer_->CheckLost();  // nothing more to report
}

INSTANTIATE_TEST_SUITE_P(Meetings, LayerLossTest,
                         ::testing::Values(Meeting::kGetDC, Meeting::kLock, Meeting::kCheckLost));

TEST_F(LostSurfaceTest, RootRestoresItsWholeChain) {
    Lose();
    // A single call restores the front and back surfaces together, because the chain is restored
    // as a whole.
    EXPECT_THROW(root_->CheckLost(), TQDXSurfaceLostException);
    EXPECT_EQ(root_->GetFrontSurface()->IsLost(), DD_OK);
    EXPECT_EQ(root_->GetDDSurface()->IsLost(), DD_OK);
    EXPECT_TRUE(TQRectsEqual(root_->GetDirtyRect(), root_->GetRect()));
}

TEST_F(LostSurfaceTest, FailedRestoreCarriesTheResult) {
    Lose("lose-surfaces-at-frame:1,restore-fails");
    // The catch is written out because the test reads the result code from the exception, which
    // EXPECT_THROW does not give access to.
    try {
        layer_->GetDC();
        FAIL() << "no exception";
    } catch (const TQDXSurfaceRestoreFailedException& failure) {
        EXPECT_EQ(failure.GetResult(), DDERR_GENERIC);
    }
    // The root was lost in the same flip and fails to restore in the same way, so it must not
    // report an ordinary loss.
    EXPECT_THROW(root_->CheckLost(), TQDXSurfaceRestoreFailedException);
}

}  // namespace
}  // namespace dx_test
