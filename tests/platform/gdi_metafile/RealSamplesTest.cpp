// Every WMF and EMF of the real-data corpus: it loads (or, when broken, is
// refused), its header reads back as the corpus's independent parser read
// it, its records are walked in the same order, and it plays into a DIB
// section without a fault; the numbers drawn and refused are reported.
#include <gtest/gtest.h>

#include "RealData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "MetafileBuilder.h"

namespace {

struct Sample {
    std::string path;  // relative to the corpus
    bool enhanced = false;
    bool malformed = false;
    bool placeable = false;
    std::vector<long long> header;  // the kind's header fields, in the order of the walks file
    std::vector<DWORD> types;       // the reference walk
};

// Names the sample in failure messages instead of dumping its bytes.
void PrintTo(const Sample& s, std::ostream* out) { *out << s.path; }

std::vector<Sample> LoadSamples() {
    std::vector<Sample> samples;
    std::ifstream in(ZEL_METAFILE_WALKS);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        Sample s;
        s.path = fields[0];
        s.enhanced = fields[1] == "emf";
        s.malformed = s.path.find("/malformed/") != std::string::npos;
        const size_t headerFields = s.enhanced ? 11 : 3;
        for (size_t i = 0; i < headerFields; ++i) s.header.push_back(std::stoll(fields[2 + i]));
        if (!s.enhanced) s.placeable = s.header[0] != 0;
        std::stringstream types(fields.size() > 2 + headerFields ? fields[2 + headerFields] : "");
        for (DWORD t; types >> t;) s.types.push_back(t);
        samples.push_back(s);
    }
    return samples;
}

std::vector<BYTE> ReadFile(const std::string& relative) {
    std::ifstream in(testing_support::RealDataPath(relative), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

int CollectWmf(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) {
    reinterpret_cast<std::vector<DWORD>*>(data)->push_back(record->rdFunction);
    return 1;
}

int CollectEmf(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    reinterpret_cast<std::vector<DWORD>*>(data)->push_back(record->iType);
    return 1;
}

// A good file's walk is the reference's; a broken one may stop earlier
// (this reader also holds records to the header's sizes) but never reads
// another record.
void ExpectWalk(const Sample& s, const std::vector<DWORD>& walked) {
    if (!s.malformed) {
        EXPECT_EQ(walked, s.types);
        return;
    }
    ASSERT_LE(walked.size(), s.types.size());
    EXPECT_TRUE(std::equal(walked.begin(), walked.end(), s.types.begin()));
}

// A file cut short of its header's size is refused, whether it is known
// to be broken or not; a good file that is whole loads.
void ExpectLoadedWhenItShould(const Sample& s, bool whole, bool loaded) {
    if (!whole) {
        EXPECT_FALSE(loaded) << s.path;
    } else if (!s.malformed) {
        EXPECT_TRUE(loaded) << s.path;
    }
}

class RealSample : public testing::TestWithParam<Sample> {};

TEST_P(RealSample, LoadsWalksAndPlays) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const Sample& s = GetParam();
    std::vector<BYTE> bytes = ReadFile(s.path);
    ASSERT_FALSE(bytes.empty()) << s.path;
    metafile_test::DibTarget target(64, 48);
    ASSERT_TRUE(target.IsValid());
    const RECT rect{2, 3, 60, 45};
    std::vector<DWORD> walked;
    if (s.enhanced) {
        HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
        // A header may count more bytes than there are (as one good file's
        // does); its records ending in EMR_EOF make the file whole anyway.
        const bool fits = uint64_t(s.header[10]) <= bytes.size();
        ExpectLoadedWhenItShould(s, fits || (!s.types.empty() && s.types.back() == EMR_EOF), emf != nullptr);
        if (!emf) return;
        ENHMETAHEADER header{};
        ASSERT_GT(GetEnhMetaFileHeader(emf, sizeof header, &header), 0u);
        std::vector<long long> read{header.rclBounds.left,  header.rclBounds.top,   header.rclBounds.right,
                                          header.rclBounds.bottom, header.rclFrame.left,   header.rclFrame.top,
                                          header.rclFrame.right,  header.rclFrame.bottom, header.szlDevice.cx,
                                          header.szlDevice.cy,    header.nBytes};
        if (!fits) {
            // The copy counts the bytes it holds, not what the file claimed.
            EXPECT_LE(header.nBytes, bytes.size()) << "held to the records through EMR_EOF";
            read.back() = s.header[10];
        }
        EXPECT_EQ(read, s.header);
        EXPECT_EQ(GetEnhMetaFileBits(emf, 0, nullptr), header.nBytes);
        EXPECT_TRUE(EnumEnhMetaFile(nullptr, emf, CollectEmf, &walked, nullptr));
        ExpectWalk(s, walked);
        EXPECT_TRUE(PlayEnhMetaFile(target.Dc(), emf, &rect));
        EXPECT_TRUE(DeleteEnhMetaFile(emf));
    } else {
        const size_t skip = s.placeable ? sizeof(PLACEABLEMETAHEADER) : 0;
        HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size() - skip), bytes.data() + skip);
        const bool fits = uint64_t(s.header[1]) * 2 <= bytes.size() - skip;
        ExpectLoadedWhenItShould(s, fits, wmf != nullptr);
        if (!wmf) return;
        EXPECT_EQ(GetMetaFileBitsEx(wmf, 0, nullptr), uint64_t(s.header[1]) * 2);
        EXPECT_TRUE(EnumMetaFile(nullptr, wmf, CollectWmf, reinterpret_cast<LPARAM>(&walked)));
        ExpectWalk(s, walked);
        SetMapMode(target.Dc(), MM_ANISOTROPIC);
        SetViewportExtEx(target.Dc(), 58, 42, nullptr);
        SetViewportOrgEx(target.Dc(), 2, 3, nullptr);
        EXPECT_TRUE(PlayMetaFile(target.Dc(), wmf));
        EXPECT_TRUE(DeleteMetaFile(wmf));
    }
}

std::string SampleName(const testing::TestParamInfo<Sample>& info) {
    std::string name = info.param.path;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, RealSample, testing::ValuesIn(LoadSamples()), SampleName);

TEST(RealSamples, CorpusIsThere) {
    ZEL_SKIP_WITHOUT_REALDATA();
    EXPECT_GE(LoadSamples().size(), 70u);
}

// Whether the GDI stand-in loads and plays the sample. (The player's own
// metafile loader is more lenient with placeable headers; its tests cover that.)
bool Draws(const Sample& s) {
    std::vector<BYTE> bytes = ReadFile(s.path);
    metafile_test::DibTarget target(64, 48);
    const RECT rect{2, 3, 60, 45};
    if (s.enhanced) {
        HENHMETAFILE emf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
        const bool drawn = emf && PlayEnhMetaFile(target.Dc(), emf, &rect);
        if (emf) DeleteEnhMetaFile(emf);
        return drawn;
    }
    const size_t skip = s.placeable && bytes.size() >= sizeof(PLACEABLEMETAHEADER) ? sizeof(PLACEABLEMETAHEADER) : 0;
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size() - skip), bytes.data() + skip);
    SetMapMode(target.Dc(), MM_ANISOTROPIC);
    SetViewportExtEx(target.Dc(), 58, 42, nullptr);
    const bool drawn = wmf && PlayMetaFile(target.Dc(), wmf);
    if (wmf) DeleteMetaFile(wmf);
    return drawn;
}

struct Figures {
    int drawn = 0;
    int refused = 0;
    int skipped = 0;  // in the folder but not in the walks, so never run
    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Figures& f) {
    return out << "drawn " << f.drawn << ", refused " << f.refused << ", skipped " << f.skipped;
}

Figures FiguresOf(const std::string& folder, const std::vector<Sample>& samples) {
    Figures figures;
    std::set<std::string> walked;
    for (const Sample& s : samples) {
        if (std::filesystem::path(s.path).parent_path() != folder) continue;
        walked.insert(s.path);
        ++(Draws(s) ? figures.drawn : figures.refused);
    }
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::RealDataPath(folder)))
        if (entry.is_regular_file() && !walked.contains(folder + "/" + entry.path().filename().string()))
            ++figures.skipped;
    return figures;
}

// The numbers of each folder drawn, refused and left out are pinned: a mend
// that draws more files, or a fault that refuses more, shows here, and the
// figures are updated with the change that meant it.
TEST(RealSamples, FiguresOfTheCorpus) {
    ZEL_SKIP_WITHOUT_REALDATA();
    const std::vector<Sample> samples = LoadSamples();
    const std::pair<const char*, Figures> expected[] = {
        {"wmf", {19, 2, 0}},
        {"wmf/malformed", {3, 2, 0}},
        {"emf", {44, 0, 0}},
        {"emf/malformed", {4, 2, 0}},
    };
    for (const auto& [folder, figures] : expected) {
        const Figures counted = FiguresOf(folder, samples);
        std::cout << folder << ": " << counted << "\n";
        std::string key = folder;
        std::replace(key.begin(), key.end(), '/', '_');
        RecordProperty(key, testing::PrintToString(counted));
        EXPECT_EQ(counted, figures) << folder;
    }
}

}  // namespace
