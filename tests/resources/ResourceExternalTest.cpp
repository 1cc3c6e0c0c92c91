// Resources in files of their own and in folders of other containers.
#include "ZELResourceManager.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "ResourceFixtures.h"
#include "ZELResourceFormat.h"

using docwriter::Container;
using docwriter::StoredResource;
using resource_test::Bytes;
using resource_test::ContainerFolder;
using resource_test::DataOf;
using resource_test::ExternalFile;
using resource_test::ResourceTest;
using resource_test::Wave;

namespace {

// The document itself is not written by these tests. Its path still matters, because names without
// a folder are looked up beside it.
class ExternalResources : public ResourceTest {
protected:
    void SetUp() override { manager.SetDocumentFile(File("doc.scr").c_str(), 0, -1); }

    // A container whose folders 6 and 7 hold `size` and `size` + 1 bytes.
    std::string WriteContainer(const std::string& name, size_t size) {
        // The two sizes differ by one byte so that a test can tell which folder was loaded.
        Container container;
        AddResourceFolder(container, 6, Wave(Bytes(size)));
        AddResourceFolder(container, 7, Wave(Bytes(size + 1)));
        return Write(name, container);
    }
};

TEST_F(ExternalResources, AFileLoadsByItsExtension) {
    struct Case {
        const char* name;
        bool loads;
        int32_t format;
        bool enhanced;
    };
    // The format follows from the extension, in upper or lower case, because every file gets the
    // same filler bytes. Bitmaps and PNG files report the DIB format although they are refused,
    // while unknown extensions report that they are not loadable.
    const Case cases[] = {
        {"x.wav", true, kZELFormatWave, false},  {"x.WAV", true, kZELFormatWave, false},
        {"x.mid", true, kZELFormatMidi, false},  {"x.Rmi", true, kZELFormatMidi, false},
        {"x.EMF", true, kZELFormatMetaFile, true}, {"y.emf", true, kZELFormatMetaFile, true},
        {"x.wmf", true, kZELFormatMetaFile, false},
        {"x.BMP", false, kZELFormatDib, false},  {"x.png", false, kZELFormatDib, false},
        {"x.txt", false, kZELFormatNotLoadable, false},
        {"x.mp3", false, kZELFormatNotLoadable, false},
        {"noextension", false, kZELFormatNotLoadable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file exists in each case, so a refusal comes from its name and not from a missing
        // file.
        Write(c.name, Bytes(1234));
        const ZELResourceRef id = ExternalFile(c.name);
        EXPECT_EQ(manager.AddRef(id), c.loads);
        EXPECT_EQ(manager.GetFormat(id), c.format);
        EXPECT_EQ(manager.IsEnhancedMetafile(id), c.enhanced);
        EXPECT_EQ(manager.GetSize(id), c.loads ? 1234 : 0);
        EXPECT_EQ(DataOf(manager, id), c.loads ? Bytes(1234) : std::vector<uint8_t>{});
    }
}

TEST_F(ExternalResources, AFileIsReadOnce) {
    Write("a.wav", Bytes(300));
    ASSERT_TRUE(manager.AddRef(ExternalFile("a.wav")));
    // This drops the last reference, yet the bytes stay in memory: the next AddRef succeeds
    // without a second open.
    manager.Release(ExternalFile("a.wav"));
    ASSERT_TRUE(manager.AddRef(ExternalFile("a.wav")));
    ASSERT_TRUE(manager.AddRef(ExternalFile("a.wav")));
    EXPECT_EQ(log.Created(File("a.wav")), 1);
}

TEST_F(ExternalResources, AFileThatArrivesInPiecesIsReadWhole) {
    Write("slow.mid", Bytes(100));
    log.readLimit = 7;
    ASSERT_TRUE(manager.AddRef(ExternalFile("slow.mid")));
    EXPECT_EQ(DataOf(manager, ExternalFile("slow.mid")), Bytes(100));
    // 100 bytes at no more than 7 a read take 14 full reads and one of 2 bytes, so at least 15.
    // More are allowed, such as a last read that finds the end.
    EXPECT_GE(log.reads, 15);
}

TEST_F(ExternalResources, AWindowsNameIsFoundOnThisSystem) {
    std::filesystem::create_directories(dir.Path() / "drive" / "Sounds");
    Write("drive/Sounds/Bang.wav", Bytes(20));
    // Stands in for drive C:, so the name below becomes Sounds/Bang.wav under this folder once the
    // backslashes are turned and the case of each part is matched.
    testing_support::ScopedEnv drive("ZEL_DRIVE_C", File("drive"));
    ASSERT_TRUE(manager.AddRef(ExternalFile("c:\\SOUNDS\\bang.WAV")));
    EXPECT_EQ(DataOf(manager, ExternalFile("c:\\SOUNDS\\bang.WAV")), Bytes(20));
}

TEST_F(ExternalResources, AFailedLoadIsTriedAgain) {
    // The failure must not be remembered for this id, or the file written next would not be picked
    // up.
    EXPECT_FALSE(manager.AddRef(ExternalFile("later.wav")));
    Write("later.wav", Bytes(10));
    ASSERT_TRUE(manager.AddRef(ExternalFile("later.wav")));
    EXPECT_EQ(manager.GetSize(ExternalFile("later.wav")), 10);
}

TEST_F(ExternalResources, ReleasesWithoutAReferenceAreIgnored) {
    EXPECT_FALSE(manager.AddRef(ExternalFile("b.wav")));
    // Two releases follow one failed AddRef, so at least one of them has no reference to give
    // back. If the count went below zero, the AddRef further down would not be taken for the first
    // and would not load the file.
    manager.Release(ExternalFile("b.wav"));
    manager.Release(ExternalFile("b.wav"));
    Write("b.wav", Bytes(12));
    // Still the first reference, so the file is loaded now.
    ASSERT_TRUE(manager.AddRef(ExternalFile("b.wav")));
    EXPECT_EQ(DataOf(manager, ExternalFile("b.wav")), Bytes(12));
}

TEST_F(ExternalResources, FilesThatAreNotRegularAreNeverOpened) {
    std::filesystem::create_directory(dir.Path() / "folder.wav");
    // Opening a pipe for reading normally waits for a writer, so a manager that tried it would
    // hang the test. The file type has to be checked before a file object is made, which the empty
    // log at the end proves.
    ASSERT_EQ(mkfifo(File("pipe.wav").c_str(), 0600), 0);
    for (const char* name : {"folder.wav", "pipe.wav", "/dev/null.wav", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(manager.AddRef(ExternalFile(name)));
    }
    EXPECT_EQ(log.created.size(), 0u);
}

TEST_F(ExternalResources, ContainerFoldersLoadFromTheNamedFile) {
    WriteContainer("Art.ZEL", 40);
    // The name differs in case from the file on disk. The log at the end is asked for the real
    // name, which is the path the manager has to open.
    ASSERT_TRUE(manager.AddRef(ContainerFolder("art.zel", 6)));
    EXPECT_EQ(DataOf(manager, ContainerFolder("art.zel", 6)), Bytes(40));
    ASSERT_TRUE(manager.AddRef(ContainerFolder("art.zel", 7)));
    EXPECT_EQ(manager.GetSize(ContainerFolder("art.zel", 7)), 41);
    EXPECT_FALSE(manager.AddRef(ContainerFolder("art.zel", 8)));
    // One open served all three.
    EXPECT_EQ(log.Created(File("Art.ZEL")), 1);
}

TEST_F(ExternalResources, AnimationFilesAreNotContainers) {
    // Each holds a good container, yet only the last two may be read as one.
    for (const char* name : {"a.GIF", "b.avi", "c.Flc", "d.FLI", "e.act", "f.ACT"})
        WriteContainer(name, 8);
    // The extension .act does not decide by itself: e.act and f.ACT hold containers and load,
    // while a file starting with these two bytes, or one too short to have two, is refused.
    std::vector<uint8_t> animation = {0x34, 0x12};
    animation.resize(64);
    Write("anim.ACT", animation);
    Write("tiny.act", {0x34});
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {{"a.GIF", false}, {"b.avi", false}, {"c.Flc", false},
                          {"d.FLI", false}, {"anim.ACT", false}, {"tiny.act", false},
                          {"e.act", true},  {"f.ACT", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager.AddRef(ContainerFolder(c.name, 6)), c.loads);
    }
}

TEST_F(ExternalResources, SwitchingContainersReopensThem) {
    const std::string a = WriteContainer("a.zel", 10);
    const std::string b = WriteContainer("b.zel", 20);
    ASSERT_TRUE(manager.AddRef(ContainerFolder("a.zel", 6)));
    ASSERT_TRUE(manager.AddRef(ContainerFolder("b.zel", 6)));
    // One container is kept open at a time, so loading from b.zel closed a.zel and this call opens
    // it again: two opens of a.zel, one of b.zel.
    ASSERT_TRUE(manager.AddRef(ContainerFolder("a.zel", 7)));
    EXPECT_EQ(log.Created(a), 2);
    EXPECT_EQ(log.Created(b), 1);
    EXPECT_EQ(manager.GetSize(ContainerFolder("a.zel", 7)), 11);
    // Resources that are already loaded do not depend on their container still being open.
    EXPECT_EQ(manager.GetSize(ContainerFolder("b.zel", 6)), 20);
}

TEST_F(ExternalResources, AContainerThatFailsToOpenIsForgotten) {
    const std::string a = WriteContainer("a.zel", 10);
    // This file exists but holds filler, so it fails while being read as a container, whereas
    // missing.zel fails because there is no such file.
    Write("broken.zel", Bytes(50));
    ASSERT_TRUE(manager.AddRef(ContainerFolder("a.zel", 6)));
    EXPECT_FALSE(manager.AddRef(ContainerFolder("missing.zel", 6)));
    EXPECT_FALSE(manager.AddRef(ContainerFolder("broken.zel", 6)));
    // The container of a.zel was closed for the others and opens again.
    ASSERT_TRUE(manager.AddRef(ContainerFolder("a.zel", 7)));
    EXPECT_EQ(manager.GetSize(ContainerFolder("a.zel", 7)), 11);
    EXPECT_EQ(log.Created(a), 2);
}

}  // namespace
