// The reader on small fragments: each control word it handles, the tables,
// the destinations it skips, and input that ends or nests where it should
// not.
#include <gtest/gtest.h>

#include "RichTextTestSupport.h"

namespace richtext_test {
namespace {

// Font 0 is Arial and font 1 Courier New. The colour table's first entry is empty, so colour 1 is
// red and colour 2 blue. Colours hold red in the low byte, which makes red print as ff and blue as
// ff0000.
constexpr const char* kTables =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\froman\\fcharset0 Courier New;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

struct Fragment {
    const char* words;     // between the tables and the text "A"
    const char* expected;  // the first run's format
};

// The space before "A" ends the last control word and is not text. Without it "\b" would run on
// into "\bA", another word.
std::string FirstRunFormat(const std::string& words) {
    TQRichText text;
    EXPECT_TRUE(Load(text, std::string(kTables) + words + " A\\par}"));
    return Describe(*text.GetRuns().front().format);
}

class ReaderWords : public testing::TestWithParam<Fragment> {};

TEST_P(ReaderWords, SetTheFormatOfTheText) { EXPECT_EQ(FirstRunFormat(GetParam().words), GetParam().expected); }

// What text gets when no word sets anything: Times New Roman rather than the table's font 0, and
// 1024 for single line spacing.
constexpr const char* kPlain = "Times New Roman 12pt cf0 q0 sl1024 li0 ri0 fi0";

// Sizes are in half points and round down, so 21 gives 10. Font and colour numbers outside the
// tables leave the plain format. Identifiers come out sorted and without duplicates: 7, 3, 7 gives
// 3 and 7. "\plain" clears bold, italic, colours and identifiers but keeps the font and size.
INSTANTIATE_TEST_SUITE_P(
    CharacterWords, ReaderWords,
    testing::Values(Fragment{"", kPlain}, Fragment{"\\b", "b Times New Roman 12pt cf0 q0 sl1024 li0 ri0 fi0"},
                    Fragment{"\\b1", "b Times New Roman 12pt cf0 q0 sl1024 li0 ri0 fi0"},
                    Fragment{"\\b\\b0", kPlain}, Fragment{"\\i\\ul", "i ul Times New Roman 12pt cf0 q0 sl1024 li0 ri0 fi0"},
                    Fragment{"\\dn6", "dn Times New Roman 12pt cf0 q0 sl1024 li0 ri0 fi0"},
                    Fragment{"\\up6\\up0", kPlain}, Fragment{"\\f1", "Courier New 12pt cf0 q0 sl1024 li0 ri0 fi0"},
                    Fragment{"\\f7", kPlain}, Fragment{"\\fs21", "Times New Roman 10pt cf0 q0 sl1024 li0 ri0 fi0"},
                    Fragment{"\\cf1", "Times New Roman 12pt cfff q0 sl1024 li0 ri0 fi0"},
                    Fragment{"\\cf3", kPlain}, Fragment{"\\cf-1", kPlain},
                    Fragment{"\\cb2", "Times New Roman 12pt cf0 cbff0000 q0 sl1024 li0 ri0 fi0"},
                    Fragment{"\\shad1", "Times New Roman 12pt cf0 shadff q0 sl1024 li0 ri0 fi0"},
                    Fragment{"\\id7\\id3\\id7", "Times New Roman 12pt cf0 id3 id7 q0 sl1024 li0 ri0 fi0"},
                    Fragment{"\\f0\\fs40\\b\\i\\cf1\\cb2\\id1\\plain", "Arial 20pt cf0 q0 sl1024 li0 ri0 fi0"}));

// Twips become pixels at 96 to the inch, as (96 x twips + 720) / 1440 for indents; the division
// cuts towards zero, so -360 gives -23 and not -24. A word such as "\tqr" sets the kind of the
// "\tx" after it, and the stops come out sorted by position. "\pard" resets the paragraph but
// leaves the line spacing, hence sl-20 in the last case.
INSTANTIATE_TEST_SUITE_P(
    ParagraphWords, ReaderWords,
    testing::Values(Fragment{"\\qr", "Times New Roman 12pt cf0 q1 sl1024 li0 ri0 fi0"},
                    Fragment{"\\qc", "Times New Roman 12pt cf0 q2 sl1024 li0 ri0 fi0"},
                    Fragment{"\\qj", "Times New Roman 12pt cf0 q3 sl1024 li0 ri0 fi0"},
                    Fragment{"\\qc\\ql", kPlain},
                    // 480 twips at 12 points: 480 x 1024 / 288.
                    Fragment{"\\sl480", "Times New Roman 12pt cf0 q0 sl1706 li0 ri0 fi0"},
                    Fragment{"\\sl-300", "Times New Roman 12pt cf0 q0 sl-20 li0 ri0 fi0"},
                    Fragment{"\\li1440\\ri720\\fi-360", "Times New Roman 12pt cf0 q0 sl1024 li96 ri48 fi-23"},
                    Fragment{"\\tx2880\\tqr\\tx1440\\tqc\\tx720\\tqdec\\tx4320",
                             "Times New Roman 12pt cf0 q0 sl1024 li0 ri0 fi0 tab2@48 tab1@96 tab0@192 tab3@288"},
                    Fragment{"\\bullet", "Times New Roman 12pt cf0 q0 sl1024 li0 ri0 fi0 bullet"},
                    Fragment{"\\qj\\li720\\tx720\\bullet\\sl-300\\pard", "Times New Roman 12pt cf0 q0 sl-20 li0 ri0 fi0"}));

struct TextCase {
    const char* body;
    const char* text;
};

class ReaderText : public testing::TestWithParam<TextCase> {};

// The expected texts end in a line break even where the body has no "\par", because the reader
// closes the last paragraph itself.
TEST_P(ReaderText, KeepsWhatIsText) {
    TQRichText text;
    EXPECT_TRUE(Load(text, std::string("{\\rtf1\\ansi ") + GetParam().body + "}"));
    EXPECT_EQ(PlainText(text), GetParam().text);
}

// The dialect does not decode hexadecimal escapes: "\'" goes and its digits stay as text. Line
// ends in the source are not text, and the dashes, quotes and the hard space become their plain
// ASCII forms.
INSTANTIATE_TEST_SUITE_P(
    Characters, ReaderText,
    testing::Values(TextCase{"a\\par b", "a\nb\n"}, TextCase{"a\\tab b", "a\tb\n"},
                    TextCase{"\\\\\\{\\}", "\\{}\n"}, TextCase{"a\\~b", "a b\n"},
                    TextCase{"\\_\\emdash\\endash", "---\n"}, TextCase{"\\lquote\\rquote\\ldblquote\\rdblquote", "''\"\"\n"},
                    TextCase{"caf\\'e9", "cafe9\n"}, TextCase{"a\r\nb", "ab\n"},
                    TextCase{"\\ansi\\unknownword12 x", "x\n"}));

// A skipped group ends at its own closing brace, so braces nested in it are counted and an escaped
// one is not. In the field case only the part marked "\*" is dropped; the result text stays.
INSTANTIATE_TEST_SUITE_P(
    Groups, ReaderText,
    testing::Values(TextCase{"a{\\*\\generator Writer;}b", "ab\n"}, TextCase{"{\\stylesheet{\\s0 Normal;}}x", "x\n"},
                    TextCase{"{\\pict\\wmetafile8 0a0b{\\x}}x", "x\n"}, TextCase{"{\\info{\\title T}}x", "x\n"},
                    TextCase{"{\\*\\x \\} still skipped}x", "x\n"},
                    // Groups opened by words the dialect does not know keep
                    // their text.
                    TextCase{"{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt Link}}", "Link\n"},
                    TextCase{"{\\rtlch kept}", "kept\n"},
                    // A "}" that empties the stack ends the reading.
                    TextCase{"a}b", "a\n"}));

TEST(RtfReader, InputThatIsNotRtfLeavesOneEmptyParagraph) {
    TQRichText text;
    // Loads real text first, so that the next load, which fails, also shows that the old text is
    // gone.
    EXPECT_TRUE(Load(text, "{\\rtf1 old}"));
    EXPECT_EQ(text.LoadRTF("{\\rt", 4), 0);
    EXPECT_EQ(PlainText(text), "\n");
    EXPECT_EQ(text.LoadRTF("Hello", 5), 0);
    EXPECT_EQ(text.LoadRTF(nullptr, 0), 0);
    EXPECT_EQ(text.GetRuns().size(), 1u);
}

// Cut input must end the reading at its end, wherever it is cut.
TEST(RtfReader, InputThatEndsEarlyKeepsWhatWasRead) {
    // Holds tables, a nested group, a tab stop and numbers, so that the cuts fall inside each kind
    // of construct.
    const std::string whole = std::string(kTables) + "\\b Bold{\\i it}\\par\\tx720\\tab x\\fs30 y}";
    for (size_t length = 0; length <= whole.size(); ++length) {
        // A copy of exactly `length` bytes, so that the sanitizers see any
        // read past its end.
        std::vector<char> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        TQRichText text;
        // The result is not checked, because the shortest cuts lack the full "{\rtf" and are
        // refused.
        text.LoadRTF(cut.data(), cut.size());
        ASSERT_FALSE(text.GetRuns().empty());
        EXPECT_TRUE(text.GetRuns().back().EndsParagraph()) << length;
    }
    TQRichText text;
    // These five characters are enough to be accepted, while "{\rt" in the test above is not.
    EXPECT_TRUE(Load(text, "{\\rtf"));
    EXPECT_EQ(PlainText(text), "\n");
    // A lone backslash at the very end is dropped without harm to the text before it.
    EXPECT_TRUE(Load(text, "{\\rtf1\\ansi ab\\"));
    EXPECT_EQ(PlainText(text), "ab\n");
}

TEST(RtfReader, NeighbouringGroupsDoNotShareFormats) {
    TQRichText text;
    ASSERT_TRUE(Load(text, "{\\rtf1\\ansi{\\b A}{\\i B}\\par}"));
    ASSERT_GE(text.GetRuns().size(), 2u);
    // The "\par" and the paragraph that closes the text give one run each, both plain: neither
    // bold nor italic outlives its group.
    EXPECT_EQ(Describe(text), "[A] b " + std::string(kPlain) + "\n[B] i " + kPlain + "\n[\n] " + kPlain + "\n[\n] " +
                                  kPlain + "\n");
}

TEST(RtfReader, HugeNumbersSaturate) {
    TQRichText text;
    ASSERT_TRUE(Load(text, "{\\rtf1\\fs99999999999\\li99999999999\\sl-99999999999 A}"));
    const TQTextFormat f = text.GetRuns().front().format->Resolved();
    EXPECT_EQ(f.size, 0x7FFFFFFF / 2);
    // The number is held at 0x7FFFFFFF first and converted afterwards. The product with 96 needs
    // 64 bits; in 32 it would overflow.
    EXPECT_EQ(f.leftIndent, (int64_t(96) * 0x7FFFFFFF + 720) / 1440);
    EXPECT_LT(f.lineSpacing, 0);
    // A word without digits takes the "none" value.
    ASSERT_TRUE(Load(text, "{\\rtf1\\fs A}"));
    EXPECT_EQ(text.GetRuns().front().format->Resolved().size, 50000);
}

TEST(RtfReader, ColourTableEntries) {
    TQRichText text;
    // Entry 0 is 1 + 2 x 256 + 3 x 65536 = 197121, and entry 3 is 4 + 5 x 256 + 6 x 65536 =
    // 394500. Entry 2 repeats the black of entry 1, and entry 4 repeats entry 3.
    ASSERT_TRUE(Load(text, "{\\rtf1{\\colortbl\\red1\\green2\\blue3;;\\red9;\\red4\\green5\\blue6;\\green7;}"
                           "\\cf0 a\\cf1 b\\cf2 c\\cf3 d\\cf4 e}"));
    std::string colours;
    for (const TQTextRun& run : text.GetRuns())
        colours += run.text + ":" + std::to_string(run.format->Resolved().textColour) + " ";
    // ";" alone is black; a partial entry repeats the one before.
    EXPECT_EQ(colours, "a:197121 bc:0 de\n:394500 ");
}

TEST(RtfReader, DeepNestingStopsAndKeepsWhatWasRead) {
    std::string rtf = "{\\rtf1\\ansi kept";
    // No brace is closed again, so the depth only grows. Where the reader gives up, it still
    // reports success and keeps the text read so far.
    for (int i = 0; i < 300; ++i) rtf += "{";
    rtf += "lost";
    TQRichText text;
    EXPECT_TRUE(Load(text, rtf));
    EXPECT_EQ(PlainText(text), "kept\n");
}

TEST(RtfReader, LongTablesStopAndKeepWhatWasRead) {
    std::string fonts = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 5000; ++i) fonts += "{\\f" + std::to_string(i) + " F" + std::to_string(i) + ";}";
    TQRichText text;
    // Reading stops inside the table, so the text behind it is never reached and only the closing
    // paragraph remains. The load still counts as successful.
    EXPECT_TRUE(Load(text, fonts + "}\\f1 lost}"));
    EXPECT_EQ(PlainText(text), "\n");
    std::string colours = "{\\rtf1{\\colortbl";
    for (int i = 0; i < 5000; ++i) colours += "\\red1\\green2\\blue3;";
    EXPECT_TRUE(Load(text, colours + "}lost}"));
    EXPECT_EQ(PlainText(text), "\n");
}

TEST(RtfReader, RunsKeepTheParagraphFormatOfTheirParagraph) {
    TQRichText text;
    ASSERT_TRUE(Load(text, "{\\rtf1\\qc a{\\qr\\b b}\\par\\qr c\\par}"));
    std::string alignments;
    for (const TQTextRun& run : text.GetRuns())
        alignments += run.text + std::to_string(run.format->Resolved().alignment) + " ";
    // "b" is a run of its own because it is bold, yet it stays centred (2): the "\qr" in its group
    // comes after "a" has begun the paragraph. The "\qr" before "c" opens the next paragraph and
    // makes it right-aligned (1), which the closing paragraph inherits.
    EXPECT_EQ(alignments, "a2 b2 \n2 c\n1 \n1 ");
}

TEST(RtfReader, UsesColourLooksAtTheCreatedFormats) {
    TQRichText text;
    ASSERT_TRUE(Load(text, "{\\rtf1{\\colortbl;\\red255\\green0\\blue255;}\\cf1 a\\cf0 b}"));
    // The value reads the same with red and blue exchanged, so this does not test their order.
    EXPECT_TRUE(text.UsesColour(0xFF00FF));
    EXPECT_FALSE(text.UsesColour(0xFF00FE));
    EXPECT_FALSE(text.UsesColour(0));  // black is the root's, not a created format's
}

}  // namespace
}  // namespace richtext_test
