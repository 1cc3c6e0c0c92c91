// Playing a WMF leaves the DC as it found it: whatever the records saved,
// selected or deleted, the DC's own objects and attributes come back, no
// saved state is left over, and every object the records made is freed.
// The records can restore only the states they saved themselves.
#include <gtest/gtest.h>

#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::WmfBuilder;

namespace {

// A pen, a brush and a font selected, with saved states between them that
// are never restored; the brush is deleted while the DC and a saved state
// still hold it, and still draws; the restore record asks for more than
// the metafile saved.
std::vector<BYTE> SavesAndSelectsWithoutRestoring() {
    return WmfBuilder(3)
        .Record(META_CREATEPENINDIRECT, {PS_SOLID, 3, 0, 0x00FF, 0})
        .Record(META_SELECTOBJECT, {0})
        .Record(META_SAVEDC, {})
        .Record(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0xFF00, 0, 0})
        .Record(META_SELECTOBJECT, {1})
        .Record(META_SAVEDC, {})
        .Record(META_CREATEFONTINDIRECT, {-12, 0, 0, 0, 400, 0, 0, 0, 0, 0})
        .Record(META_SELECTOBJECT, {2})
        .Record(META_DELETEOBJECT, {1})
        .Record(META_RECTANGLE, {8, 8, 1, 1})  // bottom, right, top, left
        .Record(META_SAVEDC, {})
        .Record(META_SETMAPMODE, {MM_LOMETRIC})
        .Record(META_SETTEXTCOLOR, {0x00FF, 0})
        .Record(META_RESTOREDC, {-5})
        .Eof()
        .Bytes();
}

TEST(WmfPlaybackState, NothingIsLeftSavedSelectedOrAlive) {
    const unsigned long before = platform::test::LiveGdiObjects();
    {
        DibTarget target(10, 10);
        ASSERT_TRUE(target.IsValid());
        HDC dc = target.Dc();
        SetTextColor(dc, RGB(1, 2, 3));
        const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
        const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
        const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
        const std::vector<BYTE> bytes = SavesAndSelectsWithoutRestoring();
        HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
        ASSERT_NE(wmf, nullptr);
        const unsigned long beforePlaying = platform::test::LiveGdiObjects();
        EXPECT_TRUE(PlayMetaFile(dc, wmf));
        EXPECT_EQ(platform::test::LiveGdiObjects(), beforePlaying);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
        EXPECT_EQ(GetMapMode(dc), MM_TEXT);
        EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
        EXPECT_EQ(SaveDC(dc), 1);  // no state of the playback left below it
        EXPECT_TRUE(RestoreDC(dc, -1));
        // It did draw: the green brush inside the red outline.
        EXPECT_EQ(target.Pixel(4, 4), 0x00FF00u);
        DeleteMetaFile(wmf);
    }
    EXPECT_EQ(platform::test::LiveGdiObjects(), before);
}

// As a caller that saves around playing (as the fuzz target and the
// drawing context do) and then deletes its bitmap and DC.
TEST(WmfPlaybackState, TheCallersBitmapCanBeDeletedAfterPlaying) {
    const unsigned long before = platform::test::LiveGdiObjects();
    const std::vector<BYTE> bytes = SavesAndSelectsWithoutRestoring();
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    ASSERT_NE(wmf, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(10, 10, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    ASSERT_TRUE(previous);
    SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    EXPECT_TRUE(PlayMetaFile(dc, wmf));
    EXPECT_TRUE(RestoreDC(dc, -1));
    SelectObject(dc, previous);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
    DeleteMetaFile(wmf);
    EXPECT_EQ(platform::test::LiveGdiObjects(), before);
}

int PlayAndNoteMapMode(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) {
    PlayMetaFileRecord(dc, table, record, UINT(objects));
    reinterpret_cast<std::vector<int>*>(data)->push_back(GetMapMode(dc));
    return 1;
}

TEST(WmfPlaybackState, RecordsRestoreOnlyTheStatesTheySaved) {
    DibTarget target(4, 4);
    ASSERT_TRUE(target.IsValid());
    HDC dc = target.Dc();
    ASSERT_EQ(SaveDC(dc), 1);  // the caller's state, in MM_TEXT
    SetMapMode(dc, MM_ANISOTROPIC);
    const std::vector<BYTE> bytes = WmfBuilder(1)
                                        .Record(META_RESTOREDC, {1})   // the caller's level
                                        .Record(META_RESTOREDC, {-1})  // nothing of its own yet
                                        .Record(META_SAVEDC, {})
                                        .Record(META_SETMAPMODE, {MM_LOMETRIC})
                                        .Record(META_SAVEDC, {})
                                        .Record(META_SETMAPMODE, {MM_TWIPS})
                                        .Record(META_RESTOREDC, {-2})  // both of its own
                                        .Record(META_RESTOREDC, {-1})  // none left
                                        .Eof()
                                        .Bytes();
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    ASSERT_NE(wmf, nullptr);
    std::vector<int> modes;
    EXPECT_TRUE(EnumMetaFile(dc, wmf, PlayAndNoteMapMode, reinterpret_cast<LPARAM>(&modes)));
    const std::vector<int> expected{MM_ANISOTROPIC, MM_ANISOTROPIC, MM_ANISOTROPIC, MM_LOMETRIC, MM_LOMETRIC,
                                    MM_TWIPS,       MM_ANISOTROPIC, MM_ANISOTROPIC, MM_ANISOTROPIC};
    EXPECT_EQ(modes, expected);
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    EXPECT_TRUE(RestoreDC(dc, 1));  // the caller's state is still there
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    DeleteMetaFile(wmf);
}

}  // namespace
