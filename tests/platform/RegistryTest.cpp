// The read-only registry read from REGEDIT4 text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "ScopedSettings.h"

namespace {

// Feeds REGEDIT4 text to the registry and reads it back through RegOpenKeyEx and RegQueryValueEx.
// The fixture loads this sample before each of its tests; the last two tests bring their own
// input, one as malformed text and one as a file named by ZEL_REGISTRY. A key is opened from a
// root or from another open key, queried by value name, and closed. The sample covers the forms
// the tests ask for: numbers, an escaped string, binary data continued on a second line, an empty
// value, a default value and an odd key name.
const char kRegistry[] = R"(REGEDIT4

; the player's per-document settings
[HKEY_CURRENT_USER\Software\Corvellan\Sorvanel 2\Savers]
"Mute"=dword:00000000
@="default text"

[HKEY_CURRENT_USER\Software\Corvellan\Sorvanel 2\Savers\My Show]
"Mute"=dword:0000001f
"Title"="C:\\shows\\\"best\""
"Blob"=hex:01,02,03,\
  04,ff
"Empty"=hex:

[HKEY_CURRENT_USER\Software\Corvellan\Sorvanel 2\Savers\../etc]
"Mute"=dword:1

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Windows]
"CSDVersion"=dword:00000300
)";

// Loads the sample text for each test and closes the keys that were opened through Open.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::test::SetRegistryText(kRegistry); }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the keys are closed while settings_
        // is still in force.
        for (HKEY key : opened_) RegCloseKey(key);
    }

    // Opens a key and hands its closing over to TearDown. On failure it returns null, so callers
    // can use the result directly as a condition; a key that a test closes itself must not come
    // from here, or it would be closed twice.
    HKEY Open(HKEY parent, const char* path) {
        HKEY key = nullptr;
        LONG result = RegOpenKeyEx(parent, path, 0, KEY_READ, &key);
        if (result != ERROR_SUCCESS) {
            EXPECT_EQ(key, nullptr);
            return nullptr;
        }
        opened_.push_back(key);
        return key;
    }

    static DWORD ReadDword(HKEY key, const char* name) {
        // size goes in as the room available and comes back as the bytes stored, which must be 4
        // for a REG_DWORD.
        DWORD value = 0, type = 0, size = sizeof value;
        EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_DWORD);
        EXPECT_EQ(size, 4u);
        return value;
    }

    // Being a member, this is constructed before SetUp runs, so the sample text is loaded after
    // the settings have taken effect.
    ScopedSettings settings_;
    std::vector<HKEY> opened_;
};

TEST_F(RegistryTest, KeysNestAndCompareWithoutCase) {
    HKEY savers = Open(HKEY_CURRENT_USER, "software\\CORVELLAN\\sorvanel 2\\Savers");
    ASSERT_TRUE(savers);
    EXPECT_EQ(ReadDword(savers, "mute"), 0u);
    // The name is looked up below the key passed in, not below the root.
    HKEY show = Open(savers, "MY SHOW");
    ASSERT_TRUE(show);
    EXPECT_EQ(ReadDword(show, "MUTE"), 0x1Fu);

    HKEY direct = Open(HKEY_CURRENT_USER, "Software\\Corvellan\\Sorvanel 2\\Savers\\My Show");
    ASSERT_TRUE(direct) << "a backslash in the subkey name descends";
    EXPECT_EQ(ReadDword(direct, "Mute"), 0x1Fu);

    HKEY itself = Open(savers, "");
    ASSERT_TRUE(itself) << "an empty name opens the key itself";
    EXPECT_EQ(ReadDword(itself, "Mute"), 0u);
    // A null name acts like the empty one and opens the parent key itself.
    ASSERT_TRUE(Open(savers, nullptr));

    // Only the backslash separates keys, so the slash and the dots are plain characters of one
    // name below Savers. Its value is written as dword:1, which shows that fewer than 8 digits are
    // accepted.
    HKEY odd = Open(savers, "../etc");
    ASSERT_TRUE(odd) << "a name is a key, never a path";
    EXPECT_EQ(ReadDword(odd, "Mute"), 1u);

    HKEY machine = Open(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Windows");
    ASSERT_TRUE(machine);
    EXPECT_EQ(ReadDword(machine, "CSDVersion"), 0x300u);
    // SYSTEM exists in the sample only below HKEY_LOCAL_MACHINE.
    EXPECT_FALSE(Open(HKEY_CURRENT_USER, "SYSTEM")) << "each root is its own tree";
}

TEST_F(RegistryTest, StringBinaryAndDefaultValues) {
    HKEY show = Open(HKEY_CURRENT_USER, "Software\\Corvellan\\Sorvanel 2\\Savers\\My Show");
    ASSERT_TRUE(show);
    char text[64];
    DWORD type = 0, size = sizeof text;
    ASSERT_EQ(RegQueryValueEx(show, "Title", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // In the text each backslash and quote inside the value is escaped by a backslash; reading
    // removes one level, which leaves 15 characters.
    EXPECT_STREQ(text, "C:\\shows\\\"best\"");
    EXPECT_EQ(size, std::strlen(text) + 1) << "the size counts the terminator";

    BYTE blob[8] = {};
    // The call before overwrote size with the length of the string, so it must be set to the
    // buffer's room again before each query.
    size = sizeof blob;
    ASSERT_EQ(RegQueryValueEx(show, "blob", nullptr, &type, blob, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, 5u);
    // The last two bytes stand on the continuation line, so the trailing backslash in the text has
    // joined both lines into one value.
    EXPECT_EQ(std::vector<BYTE>(blob, blob + 5), (std::vector<BYTE>{1, 2, 3, 4, 0xFF}));
    size = sizeof blob;
    ASSERT_EQ(RegQueryValueEx(show, "Empty", nullptr, &type, blob, &size), ERROR_SUCCESS);
    // A hex value without any bytes exists and is read successfully; it is not the same as a
    // missing value.
    EXPECT_EQ(size, 0u);

    HKEY savers = Open(HKEY_CURRENT_USER, "Software\\Corvellan\\Sorvanel 2\\Savers");
    // Null and the empty name both mean the value written as @ in the text. The cast gives the two
    // list elements one type, without which the loop would not compile.
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        size = sizeof text;
        ASSERT_EQ(RegQueryValueEx(savers, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
        EXPECT_STREQ(text, "default text");
    }
}

TEST_F(RegistryTest, QueryReportsSizesAndRefusesSmallBuffers) {
    HKEY show = Open(HKEY_CURRENT_USER, "Software\\Corvellan\\Sorvanel 2\\Savers\\My Show");
    ASSERT_TRUE(show);
    DWORD type = 0, size = 0;
    // Without a data buffer the query only reports type and size: 15 characters and the terminator
    // make 16.
    ASSERT_EQ(RegQueryValueEx(show, "Title", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(type, REG_SZ);

    char small[4] = {'x', 'x', 'x', 'x'};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(show, "Title", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), LONG(ERROR_MORE_DATA));
    EXPECT_EQ(size, 16u) << "the size needed";
    EXPECT_EQ(small[0], 'x') << "nothing is copied";

    BYTE two[2];
    size = sizeof two;
    // The same rule holds for numbers: two bytes are not filled with half a value, and size
    // reports the 4 that are needed.
    EXPECT_EQ(RegQueryValueEx(show, "Mute", nullptr, &type, two, &size), LONG(ERROR_MORE_DATA));
    EXPECT_EQ(size, 4u);
}

TEST_F(RegistryTest, MissingKeysValuesAndHandles) {
    // The handle starts as a value other than null, so the null found afterwards must have been
    // written by the failing call.
    HKEY key = reinterpret_cast<HKEY>(uintptr_t(1));
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &key), LONG(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(key, nullptr);
    // A trailing, doubled or leading backslash leaves an empty part in the path, which is refused,
    // although a wholly empty name is accepted.
    for (const char* bad : {"Software\\", "Software\\\\Corvellan", "\\Software"})
        EXPECT_FALSE(Open(HKEY_CURRENT_USER, bad)) << bad;

    HKEY savers = Open(HKEY_CURRENT_USER, "Software\\Corvellan\\Sorvanel 2\\Savers");
    DWORD size = 4;
    BYTE data[4];
    EXPECT_EQ(RegQueryValueEx(savers, "Volume", nullptr, nullptr, data, &size), LONG(ERROR_FILE_NOT_FOUND));

    HKEY closed = nullptr;
    // Opened directly and not through Open, because the test closes this key itself.
    ASSERT_EQ(RegOpenKeyEx(savers, "My Show", 0, KEY_READ, &closed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(closed), LONG(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegQueryValueEx(closed, "Mute", nullptr, nullptr, data, &size), LONG(ERROR_INVALID_HANDLE));
    // An empty name normally opens the parent itself, but the parent handle is checked first or at
    // least as strictly, so a closed one still fails.
    EXPECT_EQ(RegOpenKeyEx(closed, "", 0, KEY_READ, &key), LONG(ERROR_INVALID_HANDLE));
}

TEST(RegistryText, MalformedLinesAreSkippedWithOneLineEach) {
    ScopedSettings settings;
    // Capture has to start before the text is set, since the complaints are written while it is
    // being read.
    testing::internal::CaptureStderr();
    platform::test::SetRegistryText(
        "REGEDIT4\n"
        "[HKEY_CURRENT_USER\\Good]\n"
        "\"A\"=dword:00000001\n"
        "\"B\"=dword:123456789\n"    // 9 digits
        "\"C\"=hex:1,zz\n"           // not a byte
        "\"D\"=\"unterminated\n"
        "just some words\n"
        "\"E\"=dword:00000005\n"
        "[HKEY_NOWHERE\\Bad]\n"      // unknown root: the values below have no key
        "\"F\"=dword:00000006\n");
    std::string err = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = err.find("line skipped"); at != std::string::npos; at = err.find("line skipped", at + 1)) ++lines;
    // The six are B, C, D, the line of plain words, the section with the unknown root, and F,
    // which has no key to belong to.
    EXPECT_EQ(lines, 6u) << err;
    EXPECT_NE(err.find("line 4"), std::string::npos) << err;

    HKEY good = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Good", 0, KEY_READ, &good), ERROR_SUCCESS);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueEx(good, "A", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    // E follows four bad lines and is still found in Good: a skipped value line does not end the
    // section. It also replaces the 1 read from A, so the check below sees 5.
    EXPECT_EQ(RegQueryValueEx(good, "E", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 5u);
    // The bad section header does end the section before it, so F must not land in Good.
    EXPECT_EQ(RegQueryValueEx(good, "F", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              LONG(ERROR_FILE_NOT_FOUND));
    RegCloseKey(good);
}

TEST(RegistryFile, IsReadFromZelRegistryAndAMissingFileIsEmpty) {
    std::string path = testing::TempDir() + "/platform-registry-test.reg";
    {
        std::ofstream file(path);
        // The line ends are CR LF, as in files written on Windows, and must not become part of
        // names or values.
        file << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Test]\r\n\"Mute\"=dword:00000001\r\n";
    }
    {
        ScopedSettings settings({{"ZEL_REGISTRY", path.c_str()}});
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD value = 0, size = 4;
        EXPECT_EQ(RegQueryValueEx(key, "Mute", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
        EXPECT_EQ(value, 1u);
        RegCloseKey(key);
    }
    // The next settings name the same path, now without a file. Keys left over from the earlier
    // read would therefore show up as a successful open.
    std::remove(path.c_str());
    ScopedSettings settings({{"ZEL_REGISTRY", path.c_str()}});
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &key), LONG(ERROR_FILE_NOT_FOUND));
    // The root can be opened even when the registry holds nothing.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a missing file is simply an empty registry";
}

}  // namespace
