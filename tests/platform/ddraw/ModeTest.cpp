// The emulated display: mode enumeration, mode changes, cooperative levels.
#include <tuple>

#include "DDrawTestSupport.h"

namespace {

// The green mask is kept because 15- and 16-bit modes both report 16 bits and differ in their
// masks. The defaulted comparison lets whole lists be checked with one EXPECT_EQ.
struct SeenMode {
    DWORD width, height, bits, flags, greenMask;
    bool operator==(const SeenMode&) const = default;
};

// Enumeration callback: `context` is the vector passed by Enumerate. It copies the fields it needs
// instead of keeping the descriptor's address, and DDENUMRET_OK asks for the next mode.
HRESULT Collect(DDSURFACEDESC* desc, void* context) {
    static_cast<std::vector<SeenMode>*>(context)->push_back(
        {desc->dwWidth, desc->dwHeight, desc->ddpfPixelFormat.dwRGBBitCount, desc->ddpfPixelFormat.dwFlags,
         desc->ddpfPixelFormat.dwGBitMask});
    return DDENUMRET_OK;
}

std::vector<SeenMode> Enumerate(IDirectDraw2* dd) {
    std::vector<SeenMode> modes;
    EXPECT_EQ(dd->EnumDisplayModes(0, nullptr, &modes, Collect), DD_OK);
    return modes;
}

TEST(DisplayModes, DefaultListHasSixSizesAtFourDepths) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    std::vector<SeenMode> modes = Enumerate(dd.get());
    // Six sizes times four depths. This is an ASSERT because front(), back() and [1] below need a
    // filled list.
    ASSERT_EQ(modes.size(), 24u);
    EXPECT_EQ(modes.front(), (SeenMode{640, 480, 8, DDPF_PALETTEINDEXED8 | DDPF_RGB, 0}));
    // The second entry has the same size as the first, so the list goes through the depths before
    // moving to the next size.
    EXPECT_EQ(modes[1], (SeenMode{640, 480, 16, DDPF_RGB, 0x07E0}));
    EXPECT_EQ(modes.back(), (SeenMode{1600, 1200, 32, DDPF_RGB, 0xFF00}));
    int rgbOnly = 0;
    for (const SeenMode& m : modes) rgbOnly += m.flags == DDPF_RGB;
    EXPECT_EQ(rgbOnly, 18);  // the 8-bit ones carry 0x60 and are not collected as RGB
}

TEST(DisplayModes, ListFromSettingWith15BitsReportedAs16) {
    DDrawEnvironment env("640x480x15,800x600x32,1024x768x8");
    DirectDrawPtr dd = CreateDirectDraw();
    // The modes come back in the order of the setting, unsorted. 0x40 is DDPF_RGB, and 0x60 adds
    // the 0x20 of DDPF_PALETTEINDEXED8.
    EXPECT_EQ(Enumerate(dd.get()), (std::vector<SeenMode>{{640, 480, 16, 0x40, 0x03E0},
                                                           {800, 600, 32, 0x40, 0xFF00},
                                                           {1024, 768, 8, 0x60, 0}}));
}

TEST(DisplayModes, MalformedSettingFallsBackToTheDefaultList) {
    // One bad entry discards the whole setting: the good 640x480x16 is not kept as a list of one.
    DDrawEnvironment env("640x480x16,huge");
    EXPECT_EQ(Enumerate(CreateDirectDraw().get()).size(), 24u);
}

TEST(DisplayModes, EnumerationStopsWhenTheCallbackCancels) {
    DDrawEnvironment env;
    int calls = 0;
    // A lambda without captures converts to the plain callback pointer, so the counter has to
    // travel through `context`.
    auto cancelAtOnce = [](DDSURFACEDESC*, void* context) -> HRESULT {
        ++*static_cast<int*>(context);
        return DDENUMRET_CANCEL;
    };
    // Cancelling is not an error: the call still returns DD_OK, after one of the 24 default modes.
    EXPECT_EQ(CreateDirectDraw()->EnumDisplayModes(0, nullptr, &calls, cancelAtOnce), DD_OK);
    EXPECT_EQ(calls, 1);
}

TEST(DisplayModes, DesktopModeIsTheScreenAt32BitsAndComesBackOnRelease) {
    // The one listed mode differs from the desktop in size and depth, so the first check shows
    // that the starting mode comes from the screen and not from this list.
    DDrawEnvironment env("800x600x16");
    DirectDrawPtr dd = CreateDirectDraw();
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(dd->GetDisplayMode(&desc), DD_OK);
    EXPECT_EQ(std::tie(desc.dwWidth, desc.dwHeight, desc.ddpfPixelFormat.dwRGBBitCount),
              std::make_tuple(1024u, 768u, 32u));
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    ASSERT_EQ(dd->GetDisplayMode(&desc), DD_OK);
    EXPECT_EQ(std::tie(desc.dwWidth, desc.ddpfPixelFormat.dwRGBBitCount), std::make_tuple(800u, 16u));
    // Released before the next object is made, so the check that follows sees the state after
    // release and not two objects side by side.
    dd.reset();
    // A new object starts from the desktop again: nothing was changed for real.
    ASSERT_EQ(CreateDirectDraw()->GetDisplayMode(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 1024u);
}

struct ModeCase {
    const char* faults;
    DWORD width, height, bpp;
    HRESULT expected;
};

class SetDisplayModeCases : public testing::TestWithParam<ModeCase> {};

TEST_P(SetDisplayModeCases, AcceptsListedModesOnly) {
    const ModeCase& c = GetParam();
    // Depths 15 and 16 are listed separately for 800x600, and SetDisplayMode is asked for 15 by
    // that number although enumeration reports it as 16.
    DDrawEnvironment env("640x480x16,800x600x16,800x600x15", c.faults);
    // No cooperative level is set first, so the result depends on the mode list and the fault
    // alone.
    EXPECT_EQ(CreateDirectDraw()->SetDisplayMode(c.width, c.height, c.bpp, 0, 0), c.expected);
}

// A mode missing from the list gives DDERR_INVALIDMODE, even 1024x768, the desktop's own size; a
// listed one hit by the fault gives DDERR_GENERIC. The last row shows that the fault leaves other
// modes alone.
INSTANTIATE_TEST_SUITE_P(Modes, SetDisplayModeCases,
                         testing::Values(ModeCase{"", 640, 480, 16, DD_OK}, ModeCase{"", 800, 600, 15, DD_OK},
                                         ModeCase{"", 640, 480, 32, DDERR_INVALIDMODE},
                                         ModeCase{"", 1024, 768, 16, DDERR_INVALIDMODE},
                                         ModeCase{"refuse-mode:800x600x16", 800, 600, 16, DDERR_GENERIC},
                                         ModeCase{"refuse-mode:800x600x16", 640, 480, 16, DD_OK}));

TEST(DirectDrawObject, FailsToCreateUnderTheNoDirectDrawFault) {
    DDrawEnvironment env("", "no-directdraw");
    // A non-null start value proves that the failing call itself cleared the pointer.
    IDirectDraw* dd = reinterpret_cast<IDirectDraw*>(1);
    EXPECT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DDERR_NODIRECTDRAWHW);
    EXPECT_EQ(dd, nullptr);
}

TEST(DirectDrawObject, CooperativeLevelsAndInterfaces) {
    DDrawEnvironment env;
    DirectDrawPtr dd = CreateDirectDraw();
    EXPECT_EQ(dd->SetCooperativeLevel(FakeWindow(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    // Exclusive is refused without full screen, and in the next line without a window, while the
    // normal level above accepts a null window.
    EXPECT_EQ(dd->SetCooperativeLevel(FakeWindow(), DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(dd->QueryInterface(IID_IDirectDrawSurface2, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_TRUE(FAILED(DDERR_SURFACELOST));
    // Bit 31 marks failure, 0x876 is the DirectDraw facility and 0x1C2 is code 450. The cast is
    // needed because HRESULT is signed.
    EXPECT_EQ(uint32_t(DDERR_SURFACELOST), 0x887601C2u);
    EXPECT_TRUE(SUCCEEDED(DD_OK));
}

}  // namespace
