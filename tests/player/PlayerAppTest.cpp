/*
 * Drives the player's application object inside the test process and checks when input ends the
 * show, what stops a start, how the mute setting is looked up and how a document is loaded. Each
 * test creates a HeadlessPlayer before its ZELPlayerApp, because that constructor sets the
 * environment and clears what earlier tests captured. The input tests then initialise the app, set
 * the test clock, arm the rules and send messages, reading the outcome from IsCloseDisabled, which
 * turns false once the show may end. Refusals are read back from the captured message boxes and
 * debug output.
 */
#include "ZELPlayerApp.h"

#include <gtest/gtest.h>

#include "GetDXVersion.h"
#include "PlayerEnv.h"
#include "ZELResourceManager.h"
#include "ZELScreenSaver.h"
#include "docwriter/Document.h"

using player_test::HeadlessPlayer;

namespace {

// Expects handled to stay false even for a message that ends the show: the app takes note of input
// without claiming it.
void SendInput(ZELPlayerApp& app, UINT message) {
    bool handled = false;
    app.HandleMessage(nullptr, message, 0, 0, &handled);
    EXPECT_FALSE(handled);
}

// The file name is fixed, so a second call with the same directory overwrites the first document.
std::string WriteNamedDocument(const testing_support::TempDir& dir, const std::string& name) {
    docwriter::Document doc;
    doc.settings->Name = name;
    std::string path = dir.File("doc.scr");
    testing_support::WriteBytes(path, docwriter::BuildDocument(doc).Encode());
    return path;
}

}  // namespace

TEST(PlayerInputRules, MovesCountOnlyAfterTheGracePeriod) {
    HeadlessPlayer env;
    ZELPlayerApp app;
    ASSERT_TRUE(app.Initialise(GetDXVersion));
    platform::test::SetTime(1000);
    app.ArmInputRules();
    // 299 ms after arming, the last millisecond of the grace period. Twenty moves must leave the
    // allowance at 5, not merely keep the show running.
    platform::test::SetTime(1299);
    for (int i = 0; i < 20; ++i) SendInput(app, WM_MOUSEMOVE);
    EXPECT_TRUE(app.IsCloseDisabled()) << "moves within 300 ms never end the show";
    EXPECT_EQ(app.GetMouseMoveAllowance(), 5);

    // Exactly 300 ms after arming, so the boundary itself already counts. Five moves use up the
    // allowance of 5 and the next one finds nothing left.
    platform::test::SetTime(1300);
    for (int i = 0; i < 5; ++i) SendInput(app, WM_MOUSEMOVE);
    EXPECT_TRUE(app.IsCloseDisabled()) << "the first five moves are ignored";
    SendInput(app, WM_MOUSEMOVE);
    EXPECT_FALSE(app.IsCloseDisabled()) << "the sixth ends the show";
}

TEST(PlayerInputRules, DisplayChangeGrantsOneMoreMove) {
    HeadlessPlayer env;
    ZELPlayerApp app;
    ASSERT_TRUE(app.Initialise(GetDXVersion));
    platform::test::SetTime(0);
    app.ArmInputRules();
    // The display change arrives 0 ms after arming and still adds to the allowance, so the grace
    // period holds back moves but not this. 5 + 1 = 6 moves are absorbed and the seventh ends the
    // show.
    SendInput(app, WM_DISPLAYCHANGE);
    platform::test::SetTime(500);
    for (int i = 0; i < 6; ++i) SendInput(app, WM_MOUSEMOVE);
    EXPECT_TRUE(app.IsCloseDisabled());
    SendInput(app, WM_MOUSEMOVE);
    EXPECT_FALSE(app.IsCloseDisabled());
}

TEST(PlayerInputRules, KeysAndButtonsEndAtOnceButAltDoesNot) {
    HeadlessPlayer env;
    for (UINT message : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        // A new app for each message, since closing stays enabled once one message has caused it
        // and later ones would prove nothing.
        ZELPlayerApp app;
        ASSERT_TRUE(app.Initialise(GetDXVersion));
        // The clock does not advance after arming, which shows that keys and buttons get no grace
        // period.
        platform::test::SetTime(0);
        app.ArmInputRules();
        SendInput(app, message);
        EXPECT_FALSE(app.IsCloseDisabled()) << message;
    }
    for (UINT message : {WM_SYSKEYDOWN, WM_XBUTTONDOWN, WM_MOUSEWHEEL, WM_KEYUP}) {
        ZELPlayerApp app;
        ASSERT_TRUE(app.Initialise(GetDXVersion));
        app.ArmInputRules();
        SendInput(app, message);
        EXPECT_TRUE(app.IsCloseDisabled()) << message;
    }
}

TEST(PlayerInputRules, GracePeriodSurvivesTheClockWrap) {
    HeadlessPlayer env;
    ZELPlayerApp app;
    ASSERT_TRUE(app.Initialise(GetDXVersion));
    // The clock wraps between arming and the first move, so it then reads less than at the start.
    // The unsigned 32-bit difference still holds: 0x10 - 0xFFFFFF00 = 0x110, which is 272.
    platform::test::SetTime(0xFFFFFF00u);
    app.ArmInputRules();
    platform::test::SetTime(0x10);  // 272 ms later
    SendInput(app, WM_MOUSEMOVE);
    EXPECT_EQ(app.GetMouseMoveAllowance(), 5);
    platform::test::SetTime(0x30);  // 304 ms later
    SendInput(app, WM_MOUSEMOVE);
    EXPECT_EQ(app.GetMouseMoveAllowance(), 4);
}

TEST(PlayerStart, OldDirectXIsRefusedBeforeAnyWindow) {
    HeadlessPlayer env;
    ZELPlayerApp app;
    auto probe = [](DWORD* version, DWORD* platformId) {
        *version = 0x200;
        *platformId = 1;
    };
    EXPECT_FALSE(app.Initialise(probe));
    const auto& boxes = platform::test::MessageBoxCalls();
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks a prefix and leaves the rest
    // of the text free.
    EXPECT_EQ(boxes[0].text.rfind("DirectX 3 (or better) is not installed on this system.\n", 0), 0u);
    EXPECT_EQ(boxes[0].caption, "Sorvanel 2");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONWARNING));
    EXPECT_NE(platform::test::DebugOutput().find("DirectX version = 0x200"), std::string::npos);
    // No resource manager exists, so the refusal came before that part of the start.
    EXPECT_EQ(app.GetResourceManager(), nullptr);
}

TEST(PlayerStart, WindowsNt4NeedsServicePack4) {
    // debugLine is read only when the start is refused, so a refusing case must supply one; the
    // others leave it null.
    struct Case {
        const char* name;
        DWORD major;
        const char* registry;
        bool starts;
        const char* debugLine;
    };
    const char* key = "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Windows]\n";
    std::string sp3 = std::string("REGEDIT4\n\n") + key + "\"CSDVersion\"=dword:00000300\n";
    std::string sp4 = std::string("REGEDIT4\n\n") + key + "\"CSDVersion\"=dword:00000400\n";
    std::string noValue = std::string("REGEDIT4\n\n") + key;
    // A missing value counts as service pack 0 and is refused, while a missing key lets the start
    // go on. The rows point into the strings above, which must outlive them.
    const Case cases[] = {
        {"service pack 3", 4, sp3.c_str(), false, "Service Pack = 0x300"},
        {"no service pack value", 4, noValue.c_str(), false, "Service Pack = 0x000"},
        {"service pack 4", 4, sp4.c_str(), true, nullptr},
        {"no key", 4, "REGEDIT4\n", true, nullptr},
        {"not NT 4", 5, sp3.c_str(), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPlayer env("800x600x32", c.registry);
        // Must follow the HeadlessPlayer, whose constructor resets the version.
        platform::test::SetVersion(VER_PLATFORM_WIN32_NT, c.major, 0);
        ZELPlayerApp app;
        // 0x300 passes the DirectX check, so the outcome depends on the service pack alone.
        auto probe = [](DWORD* version, DWORD* platformId) {
            *version = 0x300;
            *platformId = 2;
        };
        EXPECT_EQ(app.Initialise(probe), c.starts);
        const auto& boxes = platform::test::MessageBoxCalls();
        if (c.starts) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_NE(app.GetResourceManager(), nullptr);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text.rfind("This Windows NT 4 system is running Service pack 3 (or older).", 0), 0u);
            EXPECT_EQ(boxes[0].caption, "Sorvanel 2");
            EXPECT_NE(platform::test::DebugOutput().find(c.debugLine), std::string::npos);
        }
    }
}

TEST(PlayerStart, NoDisplayMeansNoShow) {
    // The 9x platform skips the service-pack test even at major version 4.
    HeadlessPlayer env;
    platform::test::SetVersion(VER_PLATFORM_WIN32_WINDOWS, 4, 10);
    ZELPlayerApp app;
    auto probe = [](DWORD* version, DWORD* platformId) {
        *version = 0;
        *platformId = 0;
    };
    EXPECT_FALSE(app.Initialise(probe));
    EXPECT_NE(platform::test::DebugOutput().find("DirectX version = 0x000"), std::string::npos);
}

TEST(PlayerMute, RegistryValueOfTheDocumentsName) {
    struct Case {
        const char* name;
        const char* documentName;
        const char* values;  // under Savers
        bool muted;
    };
    // The closing bracket is left out on purpose: each row's values continue this line, either
    // with a subkey or with the bracket alone.
    const char* savers = "[HKEY_CURRENT_USER\\Software\\Corvellan\\Sorvanel 2\\Savers";
    // Any nonzero number mutes, as the 2 shows, and key and value names ignore case. A string or a
    // one-byte value does not count as a number.
    const Case cases[] = {
        {"muted", "Aquarium", "\\Aquarium]\n\"Mute\"=dword:00000001\n", true},
        {"other case", "Aquarium", "\\AQUARIUM]\n\"mute\"=dword:00000002\n", true},
        {"not muted", "Aquarium", "\\Aquarium]\n\"Mute\"=dword:00000000\n", false},
        {"no value", "Aquarium", "\\Aquarium]\n\"Other\"=dword:00000001\n", false},
        {"no subkey", "Aquarium", "\\Other]\n\"Mute\"=dword:00000001\n", false},
        {"not a number", "Aquarium", "\\Aquarium]\n\"Mute\"=\"1\"\n", false},
        {"too short", "Aquarium", "\\Aquarium]\n\"Mute\"=hex:01\n", false},
        {"empty name reads the key itself", "", "]\n\"Mute\"=dword:00000001\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPlayer env("800x600x32", std::string("REGEDIT4\n\n") + savers + c.values);
        ZELPlayerApp app;
        ASSERT_TRUE(app.Initialise(GetDXVersion));
        // In the last row the Savers key itself holds Mute=1, so this also shows that having no
        // document differs from having one with an empty name.
        EXPECT_FALSE(app.IsMuted()) << "no document yet";
        ASSERT_TRUE(app.LoadScreenSaver(WriteNamedDocument(env.Dir(), c.documentName).c_str()));
        EXPECT_EQ(app.IsMuted(), c.muted);
    }
    HeadlessPlayer env("800x600x32", "REGEDIT4\n");
    ZELPlayerApp app;
    ASSERT_TRUE(app.Initialise(GetDXVersion));
    ASSERT_TRUE(app.LoadScreenSaver(WriteNamedDocument(env.Dir(), "Aquarium").c_str()));
    EXPECT_FALSE(app.IsMuted()) << "no Savers key";
}

TEST(PlayerStart, TheApplicationPaletteIsTheBuiltInOne) {
    HeadlessPlayer env;
    ZELPlayerApp app;
    // Initialise is not called here: the palette is available without it.
    TQGfxPalette* palette = app.GetPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->IsValid());
    EXPECT_EQ(palette->GetCount(), 256);
    EXPECT_EQ(palette->MapColour(0x00FF00FF), 253) << "magenta, the key colour";
}

TEST(PlayerLoad, DocumentAndResourceFile) {
    HeadlessPlayer env;
    ZELPlayerApp app;
    ASSERT_TRUE(app.Initialise(GetDXVersion));
    // A failed load leaves no screen saver behind and does not prevent the next load from
    // succeeding.
    EXPECT_FALSE(app.LoadScreenSaver(env.Dir().File("missing.scr").c_str()));
    EXPECT_EQ(app.GetScreenSaver(), nullptr);
    std::string path = WriteNamedDocument(env.Dir(), "Named");
    ASSERT_TRUE(app.LoadScreenSaver(path.c_str()));
    ASSERT_NE(app.GetScreenSaver(), nullptr);
    EXPECT_STREQ(app.GetResourceManager()->GetDocumentPath().GetText(), path.c_str());
    // A plain document starts at the beginning of its file, and -1 takes the place of a byte
    // count.
    EXPECT_EQ(app.GetResourceManager()->GetDocumentOffset(), 0);
    EXPECT_EQ(app.GetResourceManager()->GetDocumentSize(), -1);
    app.TidyUp();
    EXPECT_EQ(app.GetScreenSaver(), nullptr);
}

TEST(PlayerLoad, NotAValidDocumentIsReportedAndEndsTheShow) {
    HeadlessPlayer env;
    ZELPlayerApp app;
    ASSERT_TRUE(app.Initialise(GetDXVersion));
    app.Go(nullptr, env.Dir().File("missing.scr").c_str(), nullptr);
    const auto& boxes = platform::test::MessageBoxCalls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Not a valid SCR file");
    EXPECT_EQ(boxes[0].caption, "Sorvanel");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(app.GetView(), nullptr);
    MSG msg{};
    // PeekMessage returns at once when the queue is empty, so a missing quit message fails the
    // test instead of hanging it.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
}
