/*
 * Exercises the growable array, the owning pointers and the linked lists. The pointer tests count
 * destructor runs through a reference to a local integer, so an expected count shows both that a
 * deletion happened and when. The list tests compare contents through Values, which also checks
 * the backward links and the stored count on each call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/TQArray.h"
#include "foundation/TQAutoPtr.h"
#include "foundation/TQList.h"

namespace {

// Growing sets the capacity to index + 1 + increment: index 25 gives 25 + 1 + 10 = 36, and index
// 36, the first one outside, gives 47. The size follows the highest index used, so writing to
// index 3 changes neither.
TEST(Array, GrowsByNeedPlusItsIncrement) {
    TQArray<int, 10> array;
    array[25] = 7;
    EXPECT_EQ(array.GetCapacity(), 36);
    EXPECT_EQ(array.GetSize(), 26);
    array[3] = 1;
    EXPECT_EQ(array.GetCapacity(), 36);
    EXPECT_EQ(array.GetSize(), 26);
    array[36] = 2;
    EXPECT_EQ(array.GetCapacity(), 47);
    EXPECT_EQ(array.GetSize(), 37);
    EXPECT_EQ(array[25], 7);
    EXPECT_EQ(array[3], 1);

    TQArray<unsigned long, 1> single;
    single[0] = 5;
    EXPECT_EQ(single.GetCapacity(), 2);
    EXPECT_EQ(single.GetSize(), 1);
}

TEST(Array, ReadingPastTheSizeExtendsIt) {
    TQArray<int*, 2> array;
    // Capacity becomes 0 + 1 + 2 = 3, so index 2 below fits without growing and index 9 does not.
    array[0] = nullptr;
    EXPECT_EQ(array[2], nullptr);  // inside the capacity
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array.GetCapacity(), 3);
    EXPECT_EQ(array[9], nullptr);  // grown elements hold no garbage
    EXPECT_EQ(array.GetSize(), 10);
}

struct Counted {
    explicit Counted(int& deaths) : deaths(deaths) {}
    virtual ~Counted() { ++deaths; }
    int& deaths;
};

// Deleting a Derived through a Counted pointer adds two deaths, one per destructor. A count of one
// would mean that the derived part was skipped.
struct Derived : Counted {
    using Counted::Counted;
    ~Derived() override { ++deaths; }
};

struct Throwing {
    // Destructors are noexcept by default, so without noexcept(false) the throw would end the
    // process before the pointer could catch it.
    ~Throwing() noexcept(false) { throw 1; }
};

TEST(AutoPtr, DeletesWhatItHoldsThroughTheVirtualDestructor) {
    int deaths = 0;
    {
        TQAutoPtr<Counted> pointer(new Derived(deaths));
        EXPECT_TRUE(bool(pointer));
    }
    EXPECT_EQ(deaths, 2);

    deaths = 0;
    TQAutoPtr<Counted> pointer(new Counted(deaths));
    // Assigning deletes the previously held object at once, hence one death here and the second at
    // Reset.
    pointer = new Counted(deaths);
    EXPECT_EQ(deaths, 1);
    pointer.Reset();
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(bool(pointer));
}

TEST(AutoPtr, ReleaseGivesUpOwnership) {
    int deaths = 0;
    Counted* object = nullptr;
    {
        TQAutoPtr<Counted> pointer(new Counted(deaths));
        object = pointer.Release();
    }
    EXPECT_EQ(deaths, 0);
    // After Release the caller owns the object, so the test must free it. This runs while deaths
    // is still alive, as the destructor writes to it.
    delete object;
}

TEST(AutoPtr, AFailingDeletionDoesNotEscape) {
    EXPECT_NO_THROW({ TQAutoPtr<Throwing> pointer(new Throwing); });
    TQAutoPtr<Throwing> pointer(new Throwing);
    EXPECT_NO_THROW(pointer.Reset());
}

TEST(AutoArrayPtr, FreesArraysAsArrays) {
    // The sanitizer reports a mismatched delete if the array is freed as one
    // object, or freed twice by the base destructor.
    TQAutoArrayPtr<char> text(new char[16]);
    text[0] = 'x';
    text = new char[32];
    TQAutoArrayPtr<int> numbers(new int[4]());
    numbers.Reset();
    EXPECT_EQ(numbers.Get(), nullptr);
}

// Returns the values from head to tail after walking the list both ways. The backward walk inserts
// at the front, so both vectors match when next and prev agree.
std::vector<int> Values(const TQList<int>& list) {
    std::vector<int> values;
    for (auto* node = list.GetFirst(); node != nullptr; node = node->next) values.push_back(node->value);
    std::vector<int> backwards;
    for (auto* node = list.GetLast(); node != nullptr; node = node->prev) backwards.insert(backwards.begin(), node->value);
    EXPECT_EQ(values, backwards) << "links disagree";
    EXPECT_EQ(int(values.size()), list.GetCount());
    return values;
}

TEST(List, AddsAtBothEndsAndInsertsBeforeAValue) {
    TQList<int> list;
    list.AddTail(2);
    list.AddHead(1);
    list.AddTail(4);
    // The address of a local is passed, so the position is found by comparing values, not node
    // addresses. A value that is not in the list, such as 9, or a null pointer puts the new
    // element at the tail.
    const int four = 4;
    list.InsertBefore(3, &four);
    const int one = 1;
    list.InsertBefore(0, &one);
    const int absent = 9;
    list.InsertBefore(5, &absent);
    list.InsertBefore(6, nullptr);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(List, RemovesByValueNodeAndHead) {
    TQList<int> list;
    for (int value : {1, 2, 3, 2, 4}) list.AddTail(value);
    // Takes out just the first of the two 2s; the later one stays behind the 3.
    EXPECT_TRUE(list.Remove(2));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_FALSE(list.Remove(7));
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.RemoveNode(list.GetLast()), 4);
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(Values(list), (std::vector<int>{3, 2}));
    list.RemoveAll();
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(PtrInstanceList, CursorsIterateIndependently) {
    TQPtrInstanceList<int, 2> list;
    for (int value : {10, 20, 30}) list.AddTail(value);
    int first = -1, second = -1;
    EXPECT_EQ(list.AcquireCursor(first), 0);
    EXPECT_EQ(list.AcquireCursor(second), 1);
    EXPECT_EQ(list.GetDepth(), 2);
    int third = -1;
    // Both slots are taken, so the result equals the slot count, 2, and the depth does not move.
    EXPECT_EQ(list.AcquireCursor(third), 2);
    EXPECT_EQ(list.GetDepth(), 2);

    list.Cursor(first) = list.GetFirst();
    list.Cursor(second) = list.GetFirst();
    int value = 0;
    // Next advances before it hands out a value, so the first element has to be read from the
    // cursor itself.
    std::vector<int> seen{list.Cursor(first)->value};
    while (list.Next(value, first)) seen.push_back(value);
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(list.Next(value, second));
    EXPECT_EQ(value, 20);
    EXPECT_FALSE(list.Next(value, first));  // stays at the end

    list.ReleaseCursor(first);
    EXPECT_EQ(list.GetDepth(), 1);
    // The freed slot 0 is handed out again, and its cursor is null rather than left at the old
    // position.
    EXPECT_EQ(list.AcquireCursor(third), 0);
    EXPECT_EQ(list.Cursor(third), nullptr);
}

}  // namespace
