/*
 * Checks that resource names written in the Windows manner, with either slash and in any case,
 * lead to the real files on a case-sensitive file system. The fixture builds a folder tree for
 * each of its tests, resolves names against a document path inside it and compares the result with
 * the exact path on disk; an empty result means nothing was found. Drive letters are mapped
 * through environment variables, so a test sets or clears them before it resolves. The extension
 * test works on names alone and needs no folders.
 */
#include "ZELResourcePath.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFiles.h"
#include "ZELResourceFormat.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// A document folder and a folder that stands for drive C, with files whose
// names differ from the references only in case.
class ZELResourcePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(dir.Path() / "doc" / "Sounds" / "Loud");
        fs::create_directories(dir.Path() / "drive" / "Art");
        fs::create_directories(dir.Path() / "doc" / "Folder.wav");
        for (const char* name : {"doc/a.wav", "doc/Sounds/Bang.WAV", "doc/Sounds/Loud/Boom.wav",
                                 "doc/Fish.bmp", "drive/Art/Fish.BMP", "drive/Top.mid"})
            testing_support::WriteBytes(dir.File(name), {1, 2, 3});
        // Like the directory Folder.wav, the pipe has a fitting name but is no regular file, so it
        // must resolve to nothing. Opening a pipe to read would normally block until a writer
        // came.
        mkfifo(dir.File("doc/pipe.wav").c_str(), 0600);
    }

    // SetUp never writes show.scr, so the document's path serves only to name the folder to
    // search.
    std::string Resolve(const char* name) const {
        return ZELResolveResourcePath(name, dir.File("doc/show.scr").c_str()).GetText();
    }
    std::string In(const std::string& relative) const { return dir.File(relative); }

    TempDir dir;
};

TEST_F(ZELResourcePathTest, NamesResolveIgnoringCaseWithADriveFolder) {
    ScopedEnv driveC("ZEL_DRIVE_C", In("drive"));
    struct Case {
        const char* name;
        std::string found;
    };
    // The results carry the spelling on disk, not that of the reference. A ".." stays in the path,
    // while a leading ".\" disappears.
    const Case cases[] = {
        {"a.wav", In("doc/a.wav")},
        {"A.WAV", In("doc/a.wav")},
        {"sounds\\bang.wav", In("doc/Sounds/Bang.WAV")},
        {"SOUNDS\\LOUD\\boom.WAV", In("doc/Sounds/Loud/Boom.wav")},
        {"sounds/loud/../bang.wav", In("doc/Sounds/Loud/../Bang.WAV")},
        {".\\a.wav", In("doc/a.wav")},
        {"C:\\ART\\fish.bmp", In("drive/Art/Fish.BMP")},
        {"c:\\top.MID", In("drive/Top.mid")},
        {"c:top.mid", In("drive/Top.mid")},
        // Not under the drive folder: the file's name in the document's folder.
        {"C:\\Windows\\Media\\A.wav", In("doc/a.wav")},
        {"D:\\Art\\fish.bmp", In("doc/Fish.bmp")},
        {"\\\\server\\share\\a.wav", In("doc/a.wav")},
        {"\\Program Files\\Show\\a.wav", In("doc/a.wav")},
        {"elsewhere\\Bang.wav", ""},
        {"missing.wav", ""},
        {"", ""},
        {"sounds\\", ""},
        {"Sounds", ""},
        {"folder.wav", ""},
        {"pipe.wav", ""},
        {"c:\\art", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Resolve(c.name), c.found);
    }
}

TEST_F(ZELResourcePathTest, AnUnmappedDriveFallsBackToTheDocumentFolder) {
    // The variable may be set in the environment the tests run in, which would map the drive after
    // all.
    unsetenv("ZEL_DRIVE_C");
    EXPECT_EQ(Resolve("C:\\Art\\fish.bmp"), In("doc/Fish.bmp"));
    // Top.mid lies only in the drive folder, so the fallback finds nothing either.
    EXPECT_EQ(Resolve("C:\\top.mid"), "");
    ScopedEnv driveE("ZEL_DRIVE_E", In("drive"));
    EXPECT_EQ(Resolve("e:\\top.mid"), In("drive/Top.mid"));
}

// With SetUp's a.wav the folder now holds three names that differ only in case, which needs a
// case-sensitive file system. "A.Wav" matches none exactly, and "A" (0x41) sorts before "a"
// (0x61), so A.wav is chosen.
TEST_F(ZELResourcePathTest, TheNameAsWrittenWinsOverOtherCases) {
    testing_support::WriteBytes(In("doc/A.wav"), {9});
    testing_support::WriteBytes(In("doc/a.WAV"), {9});
    EXPECT_EQ(Resolve("A.wav"), In("doc/A.wav"));
    // No exact match: the first in byte order, whatever the listing order.
    EXPECT_EQ(Resolve("A.Wav"), In("doc/A.wav"));
}

// Both slashes end a folder name, so the dot in "x.v2/noext" does not count. The result is in
// upper case, and a leading dot counts like any other.
TEST(ZELResourceExtension, IsTheTextAfterTheLastDotOfTheFileName) {
    struct Case {
        const char* name;
        const char* extension;
    };
    const Case cases[] = {{"a.wav", "WAV"},           {"C:\\x.y\\song.Mid", "MID"},
                          {"x.v2/noext", ""},         {"dir.d\\noext", ""},
                          {"archive.tar.gz", "GZ"},   {"trailing.", ""},
                          {"", ""},                   {".hidden", "HIDDEN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(ZELResourceExtension(c.name).GetText(), c.extension);
    }
}

}  // namespace
