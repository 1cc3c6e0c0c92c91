// The writer's exact bytes, and reading back what it wrote.
#include <gtest/gtest.h>

#include "RichTextTestSupport.h"

namespace richtext_test {
namespace {

// Loading a string into a TQRichText and saving it again yields the text these tests examine. Some
// compare the output byte for byte, others search it for one control word. The parameterised test
// feeds the output back in and compares both models, then both outputs. A failed load or save here
// is reported without stopping the test, because a fatal assertion cannot be used in a function
// that returns a value.
std::string Written(const std::string& rtf) {
    TQRichText text;
    EXPECT_TRUE(Load(text, rtf));
    std::string out;
    EXPECT_EQ(text.SaveRTF(out), 1);
    return out;
}

TEST(RtfWriter, WritesTheDialectExactly) {
    EXPECT_EQ(Written("{\\rtf1\\ansi Hello}"),
              "{\\rtf1\\ansi\\deff0\n{\\fonttbl{\\f0 Times New Roman;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
              "\\plain\\f0\\fs24 \\pard\\ql\\sl288\\li0\\ri0\\fi0 Hello}");
    // Arial already holds \f0, so the default font is listed under the free number 1. The line
    // spacing follows the font size: \fs24 gave \sl288 above, and \fs20 gives \sl240. The closing
    // \par leaves an empty paragraph, which still gets its full formatting.
    EXPECT_EQ(Written("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello\\par}"),
              "{\\rtf1\\ansi\\deff0\n{\\fonttbl{\\f1 Times New Roman;}{\\f0 Arial;}}\n{\\colortbl\\red0\\green0\\blue0;}\n"
              "\\plain\\f0\\fs20 \\pard\\ql\\sl240\\li0\\ri0\\fi0 Hello\\par"
              "\\plain\\f0\\fs20 \\pard\\ql\\sl240\\li0\\ri0\\fi0 }");
}

TEST(RtfWriter, WritesEveryAttributeOfARun) {
    const std::string out = Written(
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\b\\i\\ul\\cf1\\cb2\\shad1\\fs20\\up6\\id9\\id4\\qj\\sl-300\\li1440\\ri720\\fi-360"
        "\\tx720\\tqr\\tx2880\\tqc\\tx3600\\tqdec\\tx4320\\bullet a\\{b\\}\\\\c}");
    EXPECT_EQ(out,
              "{\\rtf1\\ansi\\deff0\n{\\fonttbl{\\f0 Times New Roman;}}\n"
              "{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
              "\\plain\\b\\i\\ul\\cb1\\shad0\\f0\\fs20\\up5\\id4\\id9 "
              "\\pard\\qj\\sl-300\\li1440\\ri720\\fi-344\\tx720\\tqr\\tx2880\\tqc\\tx3600\\tqdec\\tx4320\\bullet "
              "a\\{b\\}\\\\c}");
}

TEST(RtfWriter, BlackTextWritesNoColourIndex) {
    const std::string out = Written("{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}\\cf1 a{\\b b}\\par c}");
    EXPECT_EQ(out.find("\\cf"), std::string::npos) << out;
}

TEST(RtfWriter, BytesAbove127AreWrittenUnchanged) {
    EXPECT_NE(Written("{\\rtf1 caf\xE9 \xFF}").find("caf\xE9 \xFF}"), std::string::npos);
}

class RoundTrip : public testing::TestWithParam<const char*> {};

// Spacings of 1024 and 2048, and pixel indents and tabs, convert exactly;
// other spacings lose in the integer arithmetic by design.
TEST_P(RoundTrip, ReadsBackTheSameModel) {
    TQRichText first;
    ASSERT_TRUE(Load(first, GetParam()));
    std::string written;
    first.SaveRTF(written);
    TQRichText second;
    ASSERT_TRUE(Load(second, written));
    // The comparison starts from the first loaded model, not the input string, so formatting that
    // the writer spells differently still passes.
    EXPECT_EQ(Describe(second), Describe(first)) << written;
    std::string again;
    second.SaveRTF(again);
    EXPECT_EQ(again, written);
}

// At the default \fs24, \sl576 is exactly twice \sl288. A new case needs values that convert
// exactly, such as \li1440, which is 96 pixels at 15 twips each.
INSTANTIATE_TEST_SUITE_P(
    ExactInputs, RoundTrip,
    testing::Values("{\\rtf1\\ansi Hello}", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello\\par}",
                    "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
                    "\\f0 a{\\f1\\b\\cf1 b}{\\i c}\\par\\qr\\sl576\\li1440 d\\tab e\\par}",
                    "{\\rtf1\\tqr\\tx2880\\tqdec\\tx4320 \\tab 12.5\\par\\sl-300 x\\par}",
                    "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cb1\\shad1\\dn6 low{\\up6 high}\\id3 tag\\par}",
                    "{\\rtf1\\qj\\fi360\\ri720\\bullet one two three\\par\\qc\\pard four\\par}"));

TEST(RtfWriter, ExactSpacingAndTabsConvertBothWays) {
    TQRichText text;
    ASSERT_TRUE(Load(text, "{\\rtf1\\sl-300\\tqr\\tx2880 x}"));
    const TQTextFormat f = text.GetRuns().front().format->Resolved();
    EXPECT_EQ(f.lineSpacing, -20);
    ASSERT_EQ(f.tabStops.size(), 1u);
    // The extra parentheses keep the macro from splitting the braced value at its comma. 2880 / 15
    // gives 192.
    EXPECT_EQ(f.tabStops[0], (TQTabStop{TQTabStop::kRight, 192}));
    std::string out;
    text.SaveRTF(out);
    EXPECT_NE(out.find("\\sl-300"), std::string::npos);
    EXPECT_NE(out.find("\\tqr\\tx2880"), std::string::npos);
}

}  // namespace
}  // namespace richtext_test
