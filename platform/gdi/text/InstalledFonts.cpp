// The faces EnumFontFamiliesEx lists: fontconfig's scalable fonts, under
// the names face matching answers to.
#include "gdi/text/Fontconfig.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "gdi/text/SymbolFaces.h"

namespace platform::gdi::text {
namespace {

// The scalable fonts of a family, or all of them for the empty name.
FontSet ListFonts(const std::string& family) {
    Pattern request(FcPatternCreate());
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    const std::string name = Utf8Of(family);
    // Without a family in the request, the pattern matches the scalable fonts of every family.
    if (!family.empty()) FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // Listed patterns carry only the properties named here. Describe reads the family, file and
    // index, and DistanceFromRegular the weight and slant; a property dropped from this list would
    // silently turn into its fallback.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
    FontSet listed(FcFontList(nullptr, request.get(), objects));
    FcObjectSetDestroy(objects);
    return listed;
}

// How far a style is from the upright regular one, to pick a family's
// representative.
int DistanceFromRegular(FcPattern* font) {
    // An upright bold scores 200 - 80 = 120 and a regular italic 1000, so the slant outweighs the
    // weight and an upright face is preferred.
    return std::abs(IntegerOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR) +
           (IntegerOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN ? 1000 : 0);
}

// A face the test hook hides is not installed.
bool CountsAsHidden(const FontMatch& file) { return SymbolFacesHidden() && HoldsSymbolCodes(file.path, file.index); }

// Keeps the best candidate per family while walking the list once. The map makes the result come
// out sorted by family name.
std::vector<InstalledStyle> OneStyleOfEachFamily() {
    struct Candidate {
        InstalledStyle style;
        int distance;
    };
    std::map<std::string, Candidate> byFamily;  // ordered by name
    const FontSet listed = ListFonts({});
    for (int i = 0; listed && i < listed->nfont; ++i) {
        const FontMatch file = Describe(listed->fonts[i]);
        if (file.path.empty() || file.family.empty()) continue;
        if (CountsAsHidden(file)) continue;
        const Candidate candidate{{file.path, file.index, file.family}, DistanceFromRegular(listed->fonts[i])};
        auto [at, added] = byFamily.emplace(file.family, candidate);
        // Equal distances go to the smaller path, so the choice between files does not depend on
        // the order fontconfig lists them in. A newly added entry is compared with itself and is
        // never better.
        const bool better = candidate.distance < at->second.distance ||
                            (candidate.distance == at->second.distance && candidate.style.path < at->second.style.path);
        if (!added && better) at->second = candidate;
    }
    std::vector<InstalledStyle> styles;
    for (const auto& [family, candidate] : byFamily) styles.push_back(candidate.style);
    return styles;
}

}  // namespace

std::vector<InstalledStyle> InstalledStyles(const std::string& faceName) {
    if (!FontconfigReady()) return {};
    if (faceName.empty()) return OneStyleOfEachFamily();
    const std::string compatible = CompatibleFamily(faceName);
    const std::string family = compatible.empty() ? faceName : compatible;
    std::vector<InstalledStyle> styles;
    const FontSet listed = ListFonts(family);
    for (int i = 0; listed && i < listed->nfont; ++i) {
        const FontMatch file = Describe(listed->fonts[i]);
        if (file.path.empty() || CountsAsHidden(file)) continue;
        // Without a substitute the font's own spelling is reported, so "dejavu sans" comes back as
        // "DejaVu Sans". A font with no family name equal to the request, ignoring case, gives an
        // empty name and is left out.
        const std::string name = compatible.empty() ? FamilyNamed(listed->fonts[i], faceName) : faceName;
        if (!name.empty()) styles.push_back({file.path, file.index, name});
    }
    // Gives callers a repeatable order. Faces of one collection file share a path, so the index
    // separates them.
    std::sort(styles.begin(), styles.end(), [](const InstalledStyle& a, const InstalledStyle& b) {
        return std::tie(a.path, a.index) < std::tie(b.path, b.index);
    });
    return styles;
}

}  // namespace platform::gdi::text
