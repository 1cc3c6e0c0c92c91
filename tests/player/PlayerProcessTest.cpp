// The player as a program: headless runs of the built binary on documents
// written for the test, checking how and when the show ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "PngFile.h"
#include "TestFiles.h"
#include "docwriter/Container.h"
#include "docwriter/Document.h"
#include "docwriter/Embed.h"
#include "docwriter/Layers.h"

using testing_support::TempDir;

extern char** environ;

namespace {

struct RunResult {
    int exitCode = -1;
    bool timedOut = false;
    std::string errors;
    int frames = 0;  // frames presented
    testing_support::RgbImage lastFrame;
};

std::string SmallDocument(const TempDir& dir, const std::string& name = "doc.scr") {
    docwriter::Document doc;
    doc.settings->Width = 640;  // the smallest display mode
    doc.settings->Height = 480;
    std::string path = dir.File(name);
    testing_support::WriteBytes(path, docwriter::BuildDocument(doc).Encode());
    return path;
}

// Runs `program` with `args`; the environment is the test's own without
// any ZEL_ setting and without the variables in `unset`, plus `settings`.
// Frames are dumped to count them.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     std::map<std::string, std::string> settings, const std::vector<std::string>& unset = {}) {
    TempDir scratch;
    std::string dump = scratch.File("frames");
    std::string errorsPath = scratch.File("stderr.txt");
    settings.emplace("ZEL_VIDEO", "headless");
    settings.emplace("ZEL_DUMP", dump);
    settings.emplace("ZEL_REGISTRY", scratch.File("none.reg"));
    settings.emplace("ZEL_FRAMES", "400");  // a backstop: no test needs as many

    std::vector<std::string> env;
    auto kept = [&](const std::string& entry) {
        if (entry.rfind("ZEL_", 0) == 0) return false;
        for (const std::string& name : unset)
            if (entry.rfind(name + "=", 0) == 0) return false;
        return true;
    };
    for (char** e = environ; *e; ++e)
        if (kept(*e)) env.emplace_back(*e);
    for (const auto& [name, value] : settings) env.push_back(name + "=" + value);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    RunResult run;
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::vector<uint8_t> errors = testing_support::ReadBytes(errorsPath);
    run.errors.assign(errors.begin(), errors.end());
    std::error_code ec;
    std::string last;
    for (const auto& entry : std::filesystem::directory_iterator(dump, ec)) {
        ++run.frames;
        last = std::max(last, entry.path().string());
    }
    if (!last.empty()) testing_support::ReadPng(last, run.lastFrame);
    return run;
}

RunResult RunPlayer(const std::vector<std::string>& args, std::map<std::string, std::string> settings = {},
                    const std::vector<std::string>& unset = {}) {
    return RunProgram(ZELPLAYER_BINARY, args, std::move(settings), unset);
}

// The line of `text` that starts with `start`, or "" when none does.
std::string LineStartingWith(const std::string& text, const std::string& start) {
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        if (text.compare(at, start.size(), start) == 0) return text.substr(at, end - at);
        at = end + 1;
    }
    return "";
}

}  // namespace

// With the step clock at 40 ms, frame k is drawn at k * 40 ms. Input due at
// t arrives after the first frame drawn at t or later (input due at 0 comes
// before the first frame).
TEST(PlayerProcess, InputRulesEndTheShow) {
    TempDir dir;
    std::string doc = SmallDocument(dir);
    struct Case {
        const char* name;
        const char* input;
        int frames;
    };
    const Case cases[] = {
        {"nothing: the frame limit ends it", "", 30},
        {"moves within 300 ms never end it", "100:move,100:move,100:move,100:move,100:move,100:move,"
                                             "200:move,200:move,200:move,200:move,200:move,200:move",
         30},
        {"the sixth move after 300 ms ends it", "400:move,440:move,480:move,520:move,560:move,600:move", 16},
        {"a display change grants a seventh", "100:displaychange,400:move,440:move,480:move,520:move,560:move,"
                                              "600:move,640:move",
         17},
        {"a key before the first frame", "0:key", 0},
        {"a key later", "200:key", 6},
        {"a button", "80:lbutton", 3},
        {"the right button", "80:rbutton", 3},
        {"the middle button", "80:mbutton", 3},
        {"Alt is no close", "0:syskey,40:syskey", 30},
        {"the system close always", "120:close", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run = RunPlayer({doc}, {{"ZEL_CLOCK", "step:40"}, {"ZEL_FRAMES", "30"}, {"ZEL_INPUT", c.input}});
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.frames, c.frames) << run.errors;
    }
}

TEST(PlayerProcess, ThingsThatAreNoDocument) {
    TempDir dir;
    std::string doc = SmallDocument(dir);
    std::string text = dir.File("notes.txt");
    testing_support::WriteBytes(text, std::vector<uint8_t>(300, 'x'));
    std::string truncated = dir.File("cut.scr");
    std::vector<uint8_t> bytes = testing_support::ReadBytes(doc);
    bytes.resize(40);
    testing_support::WriteBytes(truncated, bytes);
    const std::vector<std::vector<std::string>> commandLines = {
        {dir.File("missing.scr")},
        {text},
        {dir.Path().string()},
        {"\"" + doc + "\""},  // quotes are part of the path
        {"/s"},
        {"/s", doc},
        {},  // the player's own file holds no document
    };
    for (const auto& args : commandLines) {
        SCOPED_TRACE(args.empty() ? std::string("(none)") : args[0]);
        RunResult run = RunPlayer(args);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.errors.find("Sorvanel: Not a valid SCR file"), std::string::npos) << run.errors;
        EXPECT_EQ(run.frames, 0);
    }
    RunResult cut = RunPlayer({truncated});
    EXPECT_FALSE(cut.timedOut);
    EXPECT_EQ(cut.exitCode, 0);
}

TEST(PlayerProcess, ArgumentsJoinIntoOnePath) {
    TempDir dir;
    std::string doc = SmallDocument(dir, "my  show.scr");
    // "my", "", "show.scr" join as "my  show.scr".
    RunResult run = RunPlayer({dir.File("my"), "show.scr"}, {{"ZEL_FRAMES", "3"}});
    EXPECT_NE(run.errors.find("Not a valid SCR file"), std::string::npos) << "one space is not two";
    run = RunPlayer({dir.File("my"), "", "show.scr"}, {{"ZEL_FRAMES", "3"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.frames, 3) << run.errors;
}

TEST(PlayerProcess, SelfPlayingCopy) {
    TempDir dir;
    std::string doc = SmallDocument(dir);
    std::string copy = dir.File("show.bin");
    // zel finds the player beside itself.
    RunResult embed = RunProgram(ZEL_TOOL_BINARY, {"embed", doc, copy}, {});
    ASSERT_EQ(embed.exitCode, 0) << embed.errors;
    struct stat info{};
    ASSERT_EQ(stat(copy.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    RunResult run = RunProgram(copy, {}, {{"ZEL_FRAMES", "3"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.frames, 3) << run.errors;
}

// A frame that throws (here the display's surfaces are lost at the fifth
// flip) ends the show; the player tidies up and exits with code 0.
TEST(PlayerProcess, AFrameThatThrowsEndsTheShow) {
    TempDir dir;
    RunResult run = RunPlayer({SmallDocument(dir)}, {{"ZEL_FRAMES", "30"}, {"ZEL_FAULTS", "lose-surfaces-at-frame:5"}});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.frames, 4) << run.errors;
}

TEST(PlayerProcess, MalformedSettingIsReported) {
    TempDir dir;
    RunResult run = RunPlayer({SmallDocument(dir)}, {{"ZEL_FRAMES", "2"}, {"ZEL_CLOCK", "sometimes"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("ZEL_CLOCK"), std::string::npos) << run.errors;
    EXPECT_EQ(run.frames, 2);
}

// A document that keeps the desktop's mode, on a screen of no standard size:
// the picture of the largest mode that fits lies at the top left and the
// rest of the screen stays black.
TEST(PlayerProcess, BlackBarsWhereTheScreenIsLargerThanThePicture) {
    TempDir dir;
    docwriter::Document doc;
    doc.settings->UseDesktopMode = true;
    docwriter::Background green;
    green.colour = 0x00FF00;
    doc.background = docwriter::BackgroundLayer(green);
    std::string path = dir.File("doc.scr");
    testing_support::WriteBytes(path, docwriter::BuildDocument(doc).Encode());
    RunResult run = RunPlayer({path}, {{"ZEL_FRAMES", "3"}, {"ZEL_SCREEN", "800x700x32"}});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.frames, 3) << run.errors;
    const testing_support::RgbImage& frame = run.lastFrame;
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 700);
    auto at = [&](int x, int y) {
        const uint8_t* p = &frame.rgb[(size_t(y) * 800 + size_t(x)) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    EXPECT_EQ(at(0, 0), 0x00FF00u);
    EXPECT_EQ(at(799, 599), 0x00FF00u);
    EXPECT_EQ(at(0, 600), 0u);
    EXPECT_EQ(at(799, 699), 0u);
}

// Every start that ends in "Not a valid SCR file" first says, on one line of
// standard error, which path it tried and why; the exit code stays 0.
TEST(PlayerProcess, StartsThatFindNoDocumentSayWhy) {
    TempDir dir;
    std::string empty = dir.File("empty.scr");
    testing_support::WriteBytes(empty, {});
    std::string json = dir.File("show.json");
    std::string description = "{\n  \"settings\": {\"width\": 640, \"height\": 480}\n}\n";
    testing_support::WriteBytes(json, std::vector<uint8_t>(description.begin(), description.end()));
    docwriter::Document broken;
    broken.settings.reset();
    docwriter::Container container = docwriter::BuildDocument(broken);
    // A settings record whose data claims more bytes than its folder holds.
    container.AddFolder(docwriter::kSettingsFolder).Data({1, 2, 3}).OverrideHeader(0x80000000 | 1000);
    std::string corrupt = dir.File("corrupt.scr");
    testing_support::WriteBytes(corrupt, container.Encode());
    std::vector<uint8_t> corruptBytes = container.Encode();
    std::string copy = dir.File("copy.bin");
    testing_support::WriteBytes(copy, docwriter::Embed(std::vector<uint8_t>(100, 0x90), corruptBytes));
    std::string self = std::filesystem::canonical(ZELPLAYER_BINARY).string();

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string line;  // the reason line, or its start
    };
    const Case cases[] = {
        {"missing file", {dir.File("missing.scr")}, "zelplayer: " + dir.File("missing.scr") + ": does not exist"},
        {"folder", {dir.Path().string()}, "zelplayer: " + dir.Path().string() + ": is a folder"},
        {"empty file", {empty}, "zelplayer: " + empty + ": is empty"},
        {"JSON file", {json},
         "zelplayer: " + json + ": holds no document behind a trailer and is not a document itself: it starts with "
         "7B 0A 20 20 22 73 65 74 74 69 6E 67 73 22 3A 20 (\"{.  \"settings\": \"), which is not a container "
         "identifier; it looks like a JSON description, which zel pack"},
        {"a record that fails", {corrupt},
         "zelplayer: " + corrupt + ": is a document whose folder 3 (settings) failed: sizes recorded in the file "
         "contradict each other"},
        {"a trailer whose document fails", {copy},
         "zelplayer: " + copy + ": holds " + std::to_string(corruptBytes.size()) +
             " bytes behind its trailer, at offset 100, that is a document whose folder 3 (settings) failed: "},
        {"quotes are part of the path", {"\"" + empty + "\""},
         "zelplayer: \"" + empty + "\": does not exist (the whole command line is the path"},
        {"no argument", {},
         "zelplayer: no path was given, so the player looked for a document appended to its own program file " +
             self + " and found none: give the path of a document (zelplayer SHOW.scr), or make a self-playing "
             "copy with zel embed SHOW.scr COPY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run = RunPlayer(c.args);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.frames, 0);
        std::string line = LineStartingWith(run.errors, "zelplayer: ");
        EXPECT_EQ(line.substr(0, c.line.size()), c.line) << run.errors;
        size_t reason = run.errors.find(line), box = run.errors.find("Sorvanel: Not a valid SCR file\n");
        ASSERT_NE(box, std::string::npos) << run.errors;
        EXPECT_LT(reason, box) << "the reason comes before the box, which waits for the user";
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
    }
}

// The trailer is looked for at the end of the file, and the container's
// folders say where they are: what follows the last folder is never read.
TEST(PlayerProcess, APlainDocumentFollowedByGarbagePlays) {
    TempDir dir;
    std::vector<uint8_t> bytes = testing_support::ReadBytes(SmallDocument(dir));
    for (int i = 0; i < 5000; ++i) bytes.push_back(uint8_t(i * 37 + 11));
    std::string path = dir.File("followed.scr");
    testing_support::WriteBytes(path, bytes);
    RunResult run = RunPlayer({path}, {{"ZEL_FRAMES", "3"}});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.frames, 3) << run.errors;
    EXPECT_EQ(run.errors, "");
}

// No display: the probe says so, with SDL's reason and the way to play
// without one, before the specified refusal. Neither the Wayland client's
// complaint about XDG_RUNTIME_DIR nor the debugger's "DirectX version"
// line shows unless ZEL_DEBUG asks for diagnostics.
TEST(PlayerProcess, WithoutADisplayItSaysSoAndHowToPlayHeadless) {
    TempDir dir;
    std::string doc = SmallDocument(dir);
    const std::vector<std::string> unset = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"};
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "ZEL_DEBUG=1" : "no ZEL_DEBUG");
        std::map<std::string, std::string> settings{{"ZEL_VIDEO", "sdl"}};
        if (debug) settings["ZEL_DEBUG"] = "1";
        RunResult run = RunPlayer({doc}, settings, unset);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.frames, 0);
        size_t display = run.errors.find(
            "zelplayer: no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set (SDL: ");
        size_t headless = run.errors.find("zelplayer: ZEL_VIDEO=headless plays without a display; with ZEL_DUMP=");
        size_t refusal = run.errors.find("Sorvanel 2: DirectX 3 (or better) is not installed on this system.");
        ASSERT_NE(display, std::string::npos) << run.errors;
        ASSERT_NE(headless, std::string::npos) << run.errors;
        ASSERT_NE(refusal, std::string::npos) << run.errors;
        EXPECT_LT(display, headless);
        EXPECT_LT(headless, refusal);
        EXPECT_EQ(run.errors.find("XDG_RUNTIME_DIR"), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("DirectX version = 0x000") != std::string::npos, debug) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), debug ? 4 : 3) << run.errors;
    }
}
