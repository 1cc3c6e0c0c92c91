/*
 * Checks how the string class owns, copies, compares and formats its text, and how it loads text
 * from a string table. Many cases pass a string its own buffer, where freeing or overwriting
 * before copying would destroy the source. The StringTable fixture installs a small table before
 * each of its tests; LoadString reaches it through a live TestApp or through an explicitly given
 * module.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestApp.h"
#include "foundation/TQString.h"
#include "platform/Platform.h"

namespace {

TEST(String, EmptyFormsHaveLengthZeroAndEmptyText) {
    // Covers null with and without a count, an empty literal and a count of zero. Each must give a
    // readable empty text, so callers need no null check on GetText.
    const TQString forms[] = {TQString(), TQString(nullptr), TQString(""), TQString("abc", 0),
                              TQString(nullptr, 5)};
    for (const TQString& text : forms) {
        EXPECT_EQ(text.GetLength(), 0);
        ASSERT_NE(text.GetText(), nullptr);
        EXPECT_STREQ(text.GetText(), "");
    }
}

TEST(String, CountedAssignStopsAtTheFirstZero) {
    TQString text;
    // The zero at index 2 ends the copy although the count is 5, so the length is 2.
    text.Assign("ab\0cd", 5);
    EXPECT_STREQ(text.GetText(), "ab");
    EXPECT_EQ(text.GetLength(), 2);
    text.Assign("abcdef", 3);
    EXPECT_STREQ(text.GetText(), "abc");
    text.Assign("xy", 10);  // a shorter source is not read past its end
    EXPECT_STREQ(text.GetText(), "xy");
}

TEST(String, AssignFromItselfKeepsTheText) {
    TQString text("hello");
    text.Assign(text);
    text.Assign(text.GetText());
    // A source that starts at the string's own buffer counts as self-assignment, so the count of 3
    // is ignored and all of "hello" stays.
    text.Assign(text.GetText(), 3);
    text = text;
    EXPECT_STREQ(text.GetText(), "hello");
    TQString copy(text);
    copy.Assign(text);
    EXPECT_STREQ(copy.GetText(), "hello");
    EXPECT_NE(copy.GetText(), text.GetText());
}

TEST(String, AssignFromInsideItsOwnBufferCopiesFirst) {
    TQString text("prefix:rest");
    // Skips the seven characters of "prefix:". The source lies inside the buffer being replaced,
    // so it must be copied before that buffer is released.
    text.Assign(text.GetText() + 7);
    EXPECT_STREQ(text.GetText(), "rest");
    EXPECT_EQ(text.GetLength(), 4);
    text.Assign(text.GetText() + 1, 2);
    EXPECT_STREQ(text.GetText(), "es");
}

TEST(String, AdoptTakesTheBuffer) {
    // Allocated with new[] and room for five characters and the terminator. Adopt takes ownership,
    // so the test does not free it; the equal address below shows that nothing was copied.
    char* buffer = new char[6];
    std::strcpy(buffer, "owned");
    TQString text("old");
    text.Adopt(buffer);
    EXPECT_EQ(text.GetText(), buffer);
    EXPECT_EQ(text.GetLength(), 5);
}

TEST(String, AppendJoinsTexts) {
    TQString text("ab");
    text.Append(TQString("cd"));
    EXPECT_STREQ(text.GetText(), "abcd");
    // Source and destination are the same object, so the old text must still be readable while the
    // doubled one is built.
    text.Append(text);
    EXPECT_STREQ(text.GetText(), "abcdabcd");
    EXPECT_EQ(text.GetLength(), 8);
    TQString empty;
    empty.Append(TQString());
    EXPECT_STREQ(empty.GetText(), "");
}

struct EqualsCase {
    const char* text;
    const char* other;
    bool equal;
    friend std::ostream& operator<<(std::ostream& out, const EqualsCase& c) {
        // A null char pointer must not be streamed, so it is printed as a word.
        return out << '"' << c.text << "\" vs " << (c.other ? c.other : "null");
    }
};

class StringEquals : public ::testing::TestWithParam<EqualsCase> {};

TEST_P(StringEquals, ComparesBytes) {
    EXPECT_EQ(TQString(GetParam().text).Equals(GetParam().other), GetParam().equal);
}

// A null argument equals the empty string and nothing longer. Case matters, and a common prefix is
// not enough.
INSTANTIATE_TEST_SUITE_P(Cases, StringEquals,
                         ::testing::Values(EqualsCase{"", "", true}, EqualsCase{"", "x", false},
                                           EqualsCase{"x", "", false},
                                           EqualsCase{"abc", "abc", true},
                                           EqualsCase{"abc", "ABC", false},
                                           EqualsCase{"abc", "abcd", false},
                                           EqualsCase{"", nullptr, true},
                                           EqualsCase{"a", nullptr, false}));

TEST(String, MakeUpperConvertsAsciiAndLeavesHighBytes) {
    TQString text("mIxed 9 \xE9\xFF");
    text.MakeUpper();
    EXPECT_STREQ(text.GetText(), "MIXED 9 \xE9\xFF");
}

TEST(String, FormatTakesResultsThatFitWithTheirTerminator) {
    TQString text("old");
    EXPECT_TRUE(text.Format("%s=%d", "x", 42));
    EXPECT_STREQ(text.GetText(), "x=42");

    // 999 characters and the terminator fill 1000 bytes, the largest result accepted. At 1000
    // characters Format returns false and keeps the previous text.
    const std::string fits(999, 'a');
    EXPECT_TRUE(text.Format("%s", fits.c_str()));
    EXPECT_EQ(text.GetLength(), 999);

    for (size_t size : {1000u, 1200u}) {
        const std::string tooLong(size, 'b');
        EXPECT_FALSE(text.Format("%s", tooLong.c_str()));
        EXPECT_EQ(std::string(text.GetText()), fits) << size;
    }
}

const platform::StringResource kTexts[] = {
    {110, "Not a valid SCR file"},
    {200, ""},
};

class StringTable : public ::testing::Test {
protected:
    void SetUp() override {
        m_long.assign(300, 'L');
        m_texts.assign(std::begin(kTexts), std::end(kTexts));
        // The entry points into m_long, so m_long must be filled first and not changed afterwards.
        m_texts.push_back({300, m_long.c_str()});
        platform::SetStringTable(m_texts.data(), m_texts.size());
    }
    std::string m_long;
    std::vector<platform::StringResource> m_texts;
};

TEST_F(StringTable, LoadsThroughTheApplication) {
    TestApp app;
    TQString text;
    EXPECT_TRUE(text.LoadString(110));
    EXPECT_STREQ(text.GetText(), "Not a valid SCR file");
    EXPECT_STREQ(TQString(110u).GetText(), "Not a valid SCR file");
}

TEST_F(StringTable, TextsArriveCutTo255Characters) {
    TestApp app;
    TQString text;
    EXPECT_TRUE(text.LoadString(300));
    EXPECT_EQ(text.GetLength(), 255);
    EXPECT_EQ(std::string(text.GetText()), m_long.substr(0, 255));
}

TEST_F(StringTable, MissingOrEmptyTextsReportFalse) {
    TestApp app;
    TQString text("old");
    // An unknown id and an empty entry both report false. With an application present the old text
    // is lost, unlike in the test without one, where it stays.
    EXPECT_FALSE(text.LoadString(999));
    EXPECT_FALSE(text.LoadString(200));
    EXPECT_STREQ(text.GetText(), "");
}

TEST_F(StringTable, WithoutApplicationNothingIsLoaded) {
    TQString text("old");
    EXPECT_FALSE(text.LoadString(110));
    EXPECT_STREQ(text.GetText(), "old");
    EXPECT_TRUE(text.LoadString(nullptr, 110));  // an explicit module needs no application
    EXPECT_STREQ(text.GetText(), "Not a valid SCR file");
}

}  // namespace
