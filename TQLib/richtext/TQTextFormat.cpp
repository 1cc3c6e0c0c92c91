/*
 * Implements formats that inherit from one another through parent pointers. Holder walks the chain
 * to find who supplies an attribute, and Resolved uses it to flatten a chain into one
 * self-contained format. DeltaOver goes the other way and keeps only the differences from a root.
 * The comparing and copying helpers read a format's own fields without following parents, so
 * callers choose between a resolved format and a link of a chain. Parents are plain pointers and
 * must outlive the formats that point to them.
 */
#include "richtext/TQTextFormat.h"

#include <algorithm>

namespace {


// Copies one attribute's value (not its defined flag).
void CopyValue(TQTextFormat::Attribute attribute, const TQTextFormat& from, TQTextFormat& to) {
    switch (attribute) {
    case TQTextFormat::kBold: to.bold = from.bold; break;
    case TQTextFormat::kItalic: to.italic = from.italic; break;
    case TQTextFormat::kUnderline: to.underline = from.underline; break;
    case TQTextFormat::kSubscript: to.subscript = from.subscript; break;
    case TQTextFormat::kSuperscript: to.superscript = from.superscript; break;
    case TQTextFormat::kFace: to.face = from.face; break;
    case TQTextFormat::kSize: to.size = from.size; break;
    case TQTextFormat::kTextColour: to.textColour = from.textColour; break;
    // The colour and its flag form one attribute and travel together; copying one alone could show
    // a colour that was meant to be off.
    case TQTextFormat::kBackground:
        to.background = from.background;
        to.transparentBackground = from.transparentBackground;
        break;
    case TQTextFormat::kShadow:
        to.shadow = from.shadow;
        to.noShadow = from.noShadow;
        break;
    case TQTextFormat::kIdentifiers: to.identifiers = from.identifiers; break;
    case TQTextFormat::kAlignment: to.alignment = from.alignment; break;
    case TQTextFormat::kLineSpacing: to.lineSpacing = from.lineSpacing; break;
    case TQTextFormat::kLeftIndent: to.leftIndent = from.leftIndent; break;
    case TQTextFormat::kRightIndent: to.rightIndent = from.rightIndent; break;
    case TQTextFormat::kFirstIndent: to.firstIndent = from.firstIndent; break;
    case TQTextFormat::kBullet: to.bullet = from.bullet; break;
    case TQTextFormat::kTabStops: to.tabStops = from.tabStops; break;
    case TQTextFormat::kAttributeCount: break;
    }
}

// A colour with a flag: the colour only counts when the flag is off.
bool SameFlaggedColour(bool offA, uint32_t a, bool offB, uint32_t b) { return offA == offB && (offA || a == b); }

}  // namespace

TQTextFormat TQTextFormat::Root() {
    TQTextFormat root;
    // The values come from the member initialisers in the header; only the name and the flags are
    // set here. With no parent, a chain ends at this format.
    root.styleName = "<default>";
    root.defined = kAllDefined;
    return root;
}

const TQTextFormat& TQTextFormat::Holder(Attribute attribute) const {
    // The nearest format wins, so a delta's own value hides that of its root. The result refers to
    // a format in the chain, not to a copy.
    for (const TQTextFormat* format = this; format; format = format->parent)
        if (format->Defines(attribute)) return *format;
    return *this;
}

TQTextFormat TQTextFormat::Resolved() const {
    TQTextFormat resolved;
    resolved.styleName = RootStyleName();
    for (int a = 0; a < kAttributeCount; ++a) {
        const Attribute attribute = Attribute(a);
        CopyValue(attribute, Holder(attribute), resolved);
    }
    // The loop copied the identifiers of the nearest holder only; this replaces them with the list
    // joined over the chain. The parent stays null, so the result no longer depends on the chain.
    resolved.identifiers = EffectiveIdentifiers();
    resolved.defined = kAllDefined;
    return resolved;
}

TQTextFormat TQTextFormat::DeltaOver(const TQTextFormat& root) const {
    TQTextFormat delta;
    delta.parent = &root;
    for (int a = 0; a < kAttributeCount; ++a) {
        const Attribute attribute = Attribute(a);
        // Both sides are compared by their own fields, hence the need for a resolved format and a
        // root that defines everything. If only bold differs, the delta defines kBold alone and
        // reads the rest through its parent.
        if (AttributeEquals(attribute, root)) continue;
        CopyValue(attribute, *this, delta);
        delta.Define(attribute);
    }
    return delta;
}

void TQTextFormat::TakeParagraph(const TQTextFormat& from) {
    // This relies on the enum order, in which the paragraph attributes run from kAlignment to the
    // end. A new character attribute must go before kAlignment. The defined flags are left as they
    // are.
    for (int a = kAlignment; a < kAttributeCount; ++a) CopyValue(Attribute(a), from, *this);
}

bool TQTextFormat::AttributeEquals(Attribute attribute, const TQTextFormat& other) const {
    switch (attribute) {
    case kBold: return bold == other.bold;
    case kItalic: return italic == other.italic;
    case kUnderline: return underline == other.underline;
    case kSubscript: return subscript == other.subscript;
    case kSuperscript: return superscript == other.superscript;
    case kFace: return face == other.face;
    case kSize: return size == other.size;
    case kTextColour: return textColour == other.textColour;
    case kBackground:
        // Two transparent backgrounds are equal whatever colours they hold.
        return SameFlaggedColour(transparentBackground, background, other.transparentBackground, other.background);
    case kShadow: return SameFlaggedColour(noShadow, shadow, other.noShadow, other.shadow);
    case kIdentifiers: return identifiers == other.identifiers;  // kept sorted
    case kAlignment: return alignment == other.alignment;
    case kLineSpacing: return lineSpacing == other.lineSpacing;
    case kLeftIndent: return leftIndent == other.leftIndent;
    case kRightIndent: return rightIndent == other.rightIndent;
    case kFirstIndent: return firstIndent == other.firstIndent;
    case kBullet: return bullet == other.bullet;
    case kTabStops: return tabStops == other.tabStops;
    case kAttributeCount: break;
    }
    return true;
}

// Deltas whose defined sets differ are different formats even where they
// agree on what both define: {bold} and {italic} must not be shared.
bool TQTextFormat::SameAs(const TQTextFormat& other) const {
    // The whole of defined is compared, so a difference in kReplaceIdentifiers also makes two
    // formats different.
    if (defined != other.defined || RootStyleName() != other.RootStyleName()) return false;
    // Attributes that neither format defines are not compared; for those, only the name of the
    // root style has to agree.
    for (int a = 0; a < kAttributeCount; ++a)
        if (Defines(Attribute(a)) && !AttributeEquals(Attribute(a), other)) return false;
    return true;
}

const std::string& TQTextFormat::RootStyleName() const {
    // The style name is taken from the end of the chain, so a delta's own styleName does not count
    // while it has a parent.
    const TQTextFormat* format = this;
    while (format->parent) format = format->parent;
    return format->styleName;
}

std::vector<int32_t> TQTextFormat::EffectiveIdentifiers() const {
    if (defined & kReplaceIdentifiers) return identifiers;
    std::vector<int32_t> all;
    for (const TQTextFormat* format = this; format; format = format->parent)
        if (format->Defines(kIdentifiers)) all.insert(all.end(), format->identifiers.begin(), format->identifiers.end());
    // unique removes only neighbouring duplicates, so the sort must come first. Own identifiers 2
    // and 5 with inherited 1 and 2 become 1, 2, 2, 5 and then 1, 2, 5.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

void TQTextFormat::AddIdentifier(int32_t identifier) {
    // The inherited identifiers are taken in first, so that this format's own list is complete
    // once it defines the attribute.
    identifiers = EffectiveIdentifiers();
    // The search needs the sorted order and the insertion keeps it: adding 3 to 1, 4 gives 1, 3,
    // 4, while adding 4 changes nothing.
    const auto at = std::lower_bound(identifiers.begin(), identifiers.end(), identifier);
    if (at == identifiers.end() || *at != identifier) identifiers.insert(at, identifier);
    Define(kIdentifiers);
}

void TQTextFormat::AddTabStop(const TQTabStop& stop) {
    const auto at = std::find_if(tabStops.begin(), tabStops.end(),
                                 [&](const TQTabStop& s) { return s.position >= stop.position; });
    // Stops at the same position are both kept, the newer one first: with stops at 48 and 96,
    // another at 96 goes between them. A stop beyond the rest goes to the end.
    tabStops.insert(at, stop);
    Define(kTabStops);
}
