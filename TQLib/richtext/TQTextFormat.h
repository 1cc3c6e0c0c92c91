// The character and paragraph format of text runs: eighteen attributes,
// each with a defined flag, a parent to inherit the others from, and a
// style name. Stored formats are deltas over a text's root format, which
// defines everything; an attribute is read from the nearest format of the
// chain that defines it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "richtext/TQTabStop.h"

class TQTextFormat {
public:
    enum Attribute : int {
        kBold,
        kItalic,
        kUnderline,
        kSubscript,
        kSuperscript,
        kFace,
        kSize,
        kTextColour,
        kBackground,
        kShadow,
        kIdentifiers,
        kAlignment,
        kLineSpacing,
        kLeftIndent,
        kRightIndent,
        kFirstIndent,
        kBullet,
        kTabStops,
        kAttributeCount
    };
    enum Alignment : int32_t { kLeft = 0, kRight = 1, kCentre = 2, kJustify = 3 };

    static constexpr uint32_t kAllDefined = (1u << kAttributeCount) - 1;
    static constexpr uint32_t kCharacterMask = (1u << kAlignment) - 1;
    static constexpr uint32_t kParagraphMask = kAllDefined & ~kCharacterMask;
    // With this bit the format's own identifiers replace the inherited ones.
    static constexpr uint32_t kReplaceIdentifiers = 1u << 24;
    static constexpr uint32_t kDefaultBackground = 0xFFFFFF;
    static constexpr uint32_t kDefaultShadow = 0x969696;

    // The root style "<default>": every attribute defined with its default.
    static TQTextFormat Root();

    // The format in the chain (this one first) that defines `attribute`;
    // this one when none does.
    const TQTextFormat& Holder(Attribute attribute) const;
    bool Defines(Attribute attribute) const { return (defined & (1u << attribute)) != 0; }
    void Define(Attribute attribute) { defined |= 1u << attribute; }

    // Every attribute as this format reads it, all defined, no parent.
    TQTextFormat Resolved() const;
    // The delta of this (resolved) format over `root`: only what differs is
    // defined; the parent becomes the root.
    TQTextFormat DeltaOver(const TQTextFormat& root) const;
    // Copies the paragraph attributes of `from` (resolved) into this one.
    void TakeParagraph(const TQTextFormat& from);

    // Equal when the same attributes are defined, those are equal, and both
    // chains end in the same style.
    bool SameAs(const TQTextFormat& other) const;
    bool AttributeEquals(Attribute attribute, const TQTextFormat& other) const;
    const std::string& RootStyleName() const;

    // Inherited identifiers joined by the chain, unless the replace bit.
    std::vector<int32_t> EffectiveIdentifiers() const;
    void AddIdentifier(int32_t identifier);
    void AddTabStop(const TQTabStop& stop);  // before the first at or after it

    std::string styleName;
    const TQTextFormat* parent = nullptr;
    uint32_t defined = 0;

    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool subscript = false;
    bool superscript = false;
    std::string face = "Times New Roman";
    int32_t size = 12;
    uint32_t textColour = 0;
    uint32_t background = kDefaultBackground;
    bool transparentBackground = true;
    uint32_t shadow = kDefaultShadow;
    bool noShadow = true;
    std::vector<int32_t> identifiers;  // sorted, each once
    int32_t alignment = kLeft;
    int32_t lineSpacing = 1024;  // > 0: 1/1024 line heights; <= 0: -pixels
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    int32_t firstIndent = 0;
    bool bullet = false;
    std::vector<TQTabStop> tabStops;  // sorted by position
};
