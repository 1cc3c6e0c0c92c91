// Objects that records create live in the handle table the callbacks see:
// WMF in the first free slot, EMF at the record's index; they are deleted
// when playing ends, even when the metafile deleted them while selected.
#include <gtest/gtest.h>

#include <vector>

#include "MetafileBuilder.h"
#include "gdi/metafile/RecordTypes.h"

using namespace platform::gdi::metafile;
using metafile_test::DibTarget;
using metafile_test::EmfBuilder;
using metafile_test::WmfBuilder;

namespace {

// The table's object types after each record has been played.
struct Snapshots {
    // One entry for each callback call, in playing order; inside it one type for each table slot,
    // 0 where the slot is empty.
    std::vector<std::vector<DWORD>> afterRecord;
};

// Keeps types instead of handles, because the objects are deleted when playing ends and the
// comparison happens after that.
std::vector<DWORD> TypesOf(HANDLETABLE* table, int objects) {
    std::vector<DWORD> types;
    for (int i = 0; i < objects; ++i)
        types.push_back(table->objectHandle[i] ? GetObjectType(table->objectHandle[i]) : 0);
    return types;
}

// The record is played before the table is read, so entry n shows the effect of record n. The
// Snapshots pointer travels through the LPARAM, and returning 1 keeps the enumeration going.
int PlayAndSnapshotWmf(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) {
    PlayMetaFileRecord(dc, table, record, UINT(objects));
    reinterpret_cast<Snapshots*>(data)->afterRecord.push_back(TypesOf(table, objects));
    return 1;
}

// The same order as for WMF. Here the handle count includes slot 0, so a table of 4 gives four
// types for each record.
int PlayAndSnapshotEmf(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data) {
    PlayEnhMetaFileRecord(dc, table, record, UINT(handles));
    reinterpret_cast<Snapshots*>(data)->afterRecord.push_back(TypesOf(table, handles));
    return 1;
}

TEST(WmfHandleTable, CreationTakesTheFirstFreeSlot) {
    DibTarget target(8, 8);
    ASSERT_TRUE(target.IsValid());
    // Two slots for four creations: the third finds no room and must change nothing, while the
    // fourth reuses the slot that the delete has freed.
    const std::vector<BYTE> bytes = WmfBuilder(2)
                                        .Record(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0xFF, 0, 0})
                                        .Record(META_CREATEPENINDIRECT, {PS_SOLID, 1, 0, 0, 0})
                                        .Record(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0, 0, 0})  // table full
                                        .Record(META_SELECTOBJECT, {0})
                                        .Record(META_DELETEOBJECT, {0})  // still selected
                                        .Record(META_CREATEPENINDIRECT, {PS_SOLID, 1, 0, 0, 0})
                                        .Eof()
                                        .Bytes();
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    ASSERT_NE(wmf, nullptr);
    Snapshots seen;
    EXPECT_TRUE(EnumMetaFile(target.Dc(), wmf, PlayAndSnapshotWmf, reinterpret_cast<LPARAM>(&seen)));
    // Seven rows for seven records, the end record included. In the fifth, slot 0 is empty
    // although its brush is still selected in the DC; in the sixth, the new pen has taken that
    // slot.
    const std::vector<std::vector<DWORD>> expected{
        {OBJ_BRUSH, 0},       {OBJ_BRUSH, OBJ_PEN}, {OBJ_BRUSH, OBJ_PEN}, {OBJ_BRUSH, OBJ_PEN},
        {0, OBJ_PEN},         {OBJ_PEN, OBJ_PEN},   {OBJ_PEN, OBJ_PEN},
    };
    EXPECT_EQ(seen.afterRecord, expected);
    // The DC has its own brush back, so the metafile's could be deleted.
    EXPECT_EQ(GetCurrentObject(target.Dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    DeleteMetaFile(wmf);
}

TEST(EmfHandleTable, ObjectsLiveAtTheRecordsIndex) {
    DibTarget target(8, 8);
    ASSERT_TRUE(target.IsValid());
    // With 4 handles the usable indices are 1 to 3. The creations at 9 and at 0 must leave the
    // table as it was, and the brush is deselected before it is deleted, unlike in the WMF test.
    const std::vector<BYTE> bytes = EmfBuilder({0, 0, 7, 7}, {0, 0, 800, 800}, 4)
                                        .Record(EMR_CREATEPEN, {2, PS_SOLID, 1, 0, 0})
                                        .Record(EMR_CREATEBRUSHINDIRECT, {3, BS_SOLID, 0xFF, 0})
                                        .Record(EMR_CREATEBRUSHINDIRECT, {9, BS_SOLID, 0xFF, 0})  // no such index
                                        .Record(EMR_CREATEBRUSHINDIRECT, {0, BS_SOLID, 0xFF, 0})  // the metafile's own
                                        .Record(EMR_SELECTOBJECT, {3})
                                        .Record(EMR_SELECTOBJECT, {int64_t(ENHMETA_STOCK_OBJECT | NULL_BRUSH)})
                                        .Record(EMR_DELETEOBJECT, {3})
                                        .Bytes();
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr);
    Snapshots seen;
    const RECT rect{0, 0, 8, 8};
    EXPECT_TRUE(EnumEnhMetaFile(target.Dc(), emf, PlayAndSnapshotEmf, &seen, &rect));
    const std::vector<DWORD> none{0, 0, 0, 0}, pen{0, 0, OBJ_PEN, 0}, both{0, 0, OBJ_PEN, OBJ_BRUSH};
    // Nine rows: the header, the seven records above and the EOF that the builder adds. The table
    // first holds both objects after the third row and loses the brush at the delete, which is the
    // eighth.
    const std::vector<std::vector<DWORD>> expected{none, pen, both, both, both, both, both, pen, pen};
    EXPECT_EQ(seen.afterRecord, expected);
    // The last brush selected was the stock NULL_BRUSH, so this shows that stock selections are
    // undone too.
    EXPECT_EQ(GetCurrentObject(target.Dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    DeleteEnhMetaFile(emf);
}

// Enumeration callback: the stock brush selected by index after the record.
int RecordSelectedBrush(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data) {
    PlayEnhMetaFileRecord(dc, table, record, UINT(handles));
    // The callback also sees the header and the EOF; without this test they would add entries, and
    // the list would no longer match the two select records.
    if (record->iType == EMR_SELECTOBJECT)
        reinterpret_cast<std::vector<HGDIOBJ>*>(data)->push_back(GetCurrentObject(dc, OBJ_BRUSH));
    return 1;
}

TEST(EmfHandleTable, StockObjectsAreSelectedByIndex) {
    DibTarget target(8, 8);
    ASSERT_TRUE(target.IsValid());
    // The stock bit marks the rest of the value as a stock object's number instead of a table
    // slot, so no create record is needed.
    const std::vector<BYTE> bytes = EmfBuilder({0, 0, 7, 7}, {0, 0, 800, 800})
                                        .Record(EMR_SELECTOBJECT, {int64_t(ENHMETA_STOCK_OBJECT | BLACK_BRUSH)})
                                        .Record(EMR_SELECTOBJECT, {int64_t(ENHMETA_STOCK_OBJECT | NULL_BRUSH)})
                                        .Bytes();
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr);
    std::vector<HGDIOBJ> brushes;
    EXPECT_TRUE(EnumEnhMetaFile(target.Dc(), emf, RecordSelectedBrush, &brushes, nullptr));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(brushes, (std::vector<HGDIOBJ>{GetStockObject(BLACK_BRUSH), GetStockObject(NULL_BRUSH)}));
    DeleteEnhMetaFile(emf);
}

// Counts its calls in the int behind data and returns 1 for the first call, 0 for the second.
int StopAtSecond(HDC, HANDLETABLE*, const ENHMETARECORD*, int, LPARAM data) {
    return ++*reinterpret_cast<int*>(data) < 2;
}

TEST(EmfEnumeration, CallbackReturningZeroStops) {
    const std::vector<BYTE> bytes =
        EmfBuilder({0, 0, 7, 7}, {0, 0, 800, 800}).Record(EMR_SETBKMODE, {1}).Record(EMR_SETBKMODE, {2}).Bytes();
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(emf, nullptr);
    int calls = 0;
    // The callback never plays a record, so no DC is needed. The header is the first call and the
    // first EMR_SETBKMODE the second; the records after it are not reached, and the early stop
    // makes the result false.
    EXPECT_FALSE(EnumEnhMetaFile(nullptr, emf, StopAtSecond, &calls, nullptr));
    EXPECT_EQ(calls, 2);
    DeleteEnhMetaFile(emf);
}

}  // namespace
