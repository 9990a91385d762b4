// The text forms of the "Logfont" and "DevMode" profile keys, the On/Off
// texts and the default margins.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "profile_text.h"

namespace {

using lx::DevModeValues;
using lx::LogfontValues;

// The std::string copies up to the terminator, so FormatLogfont has to end its output with a NUL
// inside the 512 bytes.
std::string Logfont(const LogfontValues& font) {
    char text[512];
    lx::FormatLogfont(font, text, sizeof text);
    return text;
}

// The longest text is 24 numbers of at most ten digits, each with its comma, and two names of 31
// characters with a comma between them: 24 * 11 + 63 = 327 characters, so 1000 bytes do not cut
// it.
std::string DevMode(const DevModeValues& dm) {
    char text[1000];
    lx::FormatDevMode(dm, text, sizeof text);
    return text;
}

// A settings record as a 32-bit driver fills it.
DevModeValues SampleDevMode() {
    DevModeValues dm;
    // Zeroed first, so a field that is not set below reads as 0 and not as stack content, which
    // would change the text from run to run.
    std::memset(&dm, 0, sizeof dm);
    dm.specVersion = 0x401;
    dm.driverVersion = 0x600;
    dm.size = 156;
    dm.driverExtra = 2048;
    dm.fields = 0x0001F7FF;
    dm.orientation = 1;
    dm.paperSize = 9;
    dm.paperLength = 2970;
    dm.paperWidth = 2100;
    dm.scale = 100;
    dm.copies = 1;
    dm.defaultSource = 7;
    // Negative on purpose: the sample itself then covers a signed value in the unsigned text form.
    dm.printQuality = -4;
    dm.color = 2;
    dm.duplex = 1;
    dm.yResolution = 600;
    dm.ttOption = 3;
    dm.collate = 0;
    dm.logPixels = 96;
    dm.bitsPerPel = 24;
    dm.pelsWidth = 4960;
    dm.pelsHeight = 7016;
    dm.displayFlags = 0;
    dm.displayFrequency = 60;
    lx::CopyField(dm.deviceName, "Office Laser");
    lx::CopyField(dm.formName, "A4");
    return dm;
}

// Compares member by member, not with memcmp, because padding and the bytes behind a name's
// terminator may differ. EXPECT goes on after a mismatch, so one run reports each differing field.
// A new DevMode field needs a line here, or a round trip that loses it still passes.
void ExpectSameDevMode(const DevModeValues& a, const DevModeValues& b) {
    EXPECT_EQ(a.specVersion, b.specVersion);
    EXPECT_EQ(a.driverVersion, b.driverVersion);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.driverExtra, b.driverExtra);
    EXPECT_EQ(a.fields, b.fields);
    EXPECT_EQ(a.orientation, b.orientation);
    EXPECT_EQ(a.paperSize, b.paperSize);
    EXPECT_EQ(a.paperLength, b.paperLength);
    EXPECT_EQ(a.paperWidth, b.paperWidth);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.copies, b.copies);
    EXPECT_EQ(a.defaultSource, b.defaultSource);
    EXPECT_EQ(a.printQuality, b.printQuality);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.duplex, b.duplex);
    EXPECT_EQ(a.yResolution, b.yResolution);
    EXPECT_EQ(a.ttOption, b.ttOption);
    EXPECT_EQ(a.collate, b.collate);
    EXPECT_EQ(a.logPixels, b.logPixels);
    EXPECT_EQ(a.bitsPerPel, b.bitsPerPel);
    EXPECT_EQ(a.pelsWidth, b.pelsWidth);
    EXPECT_EQ(a.pelsHeight, b.pelsHeight);
    EXPECT_EQ(a.displayFlags, b.displayFlags);
    EXPECT_EQ(a.displayFrequency, b.displayFrequency);
    EXPECT_STREQ(a.deviceName, b.deviceName);
    EXPECT_STREQ(a.formName, b.formName);
}

// ---- Logfont -------------------------------------------------------------

TEST(LogfontText, BuiltInDefaultText) {
    // Nine numbers, then the face name. Height is first, weight second, pitch and family ninth.
    EXPECT_EQ(Logfont(lx::kDefaultLogfont), "-13,400,0,0,0,3,2,1,49,Courier New");
}

TEST(LogfontText, RoundTrips) {
    // The third case has an empty face, so its text ends in a comma. The last holds both ends of
    // the 32-bit range; the lowest is written as -2147483647 - 1 because 2147483648 does not fit
    // an int before the minus applies.
    const LogfontValues cases[] = {
        lx::kDefaultLogfont,
        {-27, 700, 1, 1, 238, 7, 0, 5, 34, "Lucida Console"},
        {12, 0, 0, 0, 255, 0, 0, 0, 0, ""},
        {-2147483647 - 1, 2147483647, 0, 0, 0, 0, 0, 0, 0, "X"},
    };
    for (const LogfontValues& font : cases) {
        LogfontValues back;
        // A field that ParseLogfont does not write keeps the 0x5A pattern and fails the
        // comparison, even where 0 is expected.
        std::memset(&back, 0x5A, sizeof back);
        lx::ParseLogfont(Logfont(font).c_str(), &back);
        SCOPED_TRACE(Logfont(font));
        EXPECT_EQ(back.height, font.height);
        EXPECT_EQ(back.weight, font.weight);
        EXPECT_EQ(back.italic, font.italic);
        EXPECT_EQ(back.underline, font.underline);
        EXPECT_EQ(back.charSet, font.charSet);
        EXPECT_EQ(back.outPrecision, font.outPrecision);
        EXPECT_EQ(back.clipPrecision, font.clipPrecision);
        EXPECT_EQ(back.quality, font.quality);
        EXPECT_EQ(back.pitchAndFamily, font.pitchAndFamily);
        EXPECT_STREQ(back.faceName, font.faceName);
    }
}

// 31 of the 300 letters are kept, and the cut leaves the numbers in front alone.
TEST(LogfontText, FaceNameIsCutToItsField) {
    LogfontValues font;
    std::string face(300, 'F');
    lx::ParseLogfont(("-13,400,0,0,0,3,2,1,49," + face).c_str(), &font);
    EXPECT_EQ(std::string(font.faceName), face.substr(0, 31));
    EXPECT_EQ(font.pitchAndFamily, 49);
}

// A comma inside a face name therefore loses the part before it: "Courier New" counts as one more
// item after the nine numbers and is dropped.
TEST(LogfontText, FaceIsTheTextAfterTheLastComma) {
    LogfontValues font;
    lx::ParseLogfont("-13,400,0,0,0,3,2,1,49,Courier New,Bold", &font);
    EXPECT_STREQ(font.faceName, "Bold");
}

// A number that is missing or does not parse becomes 0, and the ones after it keep their places:
// "abc" zeroes the weight while 49 is still the pitch. A text without a comma is all face name.
TEST(LogfontText, ShortOrBrokenTextsReadAsZeros) {
    struct Case {
        const char* text;
        int32_t height, weight, pitch;
        const char* face;
    } cases[] = {
        {"-13,abc,0,0,0,3,2,1,49,Arial", -13, 0, 49, "Arial"},
        {"-13,400,Arial", -13, 400, 0, "Arial"},
        {"Courier New", 0, 0, 0, "Courier New"},
        {"", 0, 0, 0, ""},
        {",,,,,,,,,", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Starts from non-zero values, so a missing number has to be written as 0. For "Courier
        // New" the height would otherwise stay -13.
        LogfontValues font = lx::kDefaultLogfont;
        lx::ParseLogfont(c.text, &font);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(font.height, c.height);
        EXPECT_EQ(font.weight, c.weight);
        EXPECT_EQ(font.pitchAndFamily, c.pitch);
        EXPECT_STREQ(font.faceName, c.face);
    }
}

// "-13,400" is seven characters, so with its terminator it fills the eight bytes exactly. The 'x'
// fill means that the NUL can only come from FormatLogfont.
TEST(LogfontText, FormatIsBoundedByTheOutput) {
    char text[8];
    std::memset(text, 'x', sizeof text);
    lx::FormatLogfont(lx::kDefaultLogfont, text, sizeof text);
    EXPECT_STREQ(text, "-13,400");
}

// ---- DevMode -------------------------------------------------------------

TEST(DevModeText, ExactText) {
    // The hex values of the sample appear in decimal: 0x401 as 1025, 0x600 as 1536, 0x0001F7FF as
    // 129023. The print quality -4 appears as 2^32 - 4 = 4294967292.
    EXPECT_EQ(DevMode(SampleDevMode()),
              "1025,1536,156,2048,129023,1,9,2970,2100,100,1,7,4294967292,2,1,600,"
              "3,0,96,24,4960,7016,0,60,Office Laser,A4");
}

// -1 becomes 4294967295 and -32768 becomes 4294967296 - 32768 = 4294934528; parsing has to bring
// both back as negative numbers.
TEST(DevModeText, NegativeValuesAreWrittenAsTheir32BitSignExtension) {
    DevModeValues dm = SampleDevMode();
    dm.orientation = -1;
    dm.collate = -32768;
    std::string text = DevMode(dm);
    // The neighbours are part of the search text, so the value is checked at its own place,
    // between the fields mask and the paper size.
    EXPECT_NE(text.find(",156,2048,129023,4294967295,9,"), std::string::npos) << text;
    EXPECT_NE(text.find(",3,4294934528,96,"), std::string::npos) << text;
    DevModeValues back;
    ASSERT_TRUE(lx::ParseDevMode(text.c_str(), &back));
    EXPECT_EQ(back.orientation, -1);
    EXPECT_EQ(back.collate, -32768);
}

TEST(DevModeText, RoundTrips) {
    // The largest and smallest values the fields are expected to carry, with names of the full 31
    // characters.
    DevModeValues wide = SampleDevMode();
    wide.specVersion = 65535;
    wide.fields = 4294967295u;
    wide.displayFrequency = 4294967295u;
    wide.paperLength = 32767;
    wide.paperWidth = -32768;
    lx::CopyField(wide.deviceName, std::string(31, 'D').c_str());
    lx::CopyField(wide.formName, std::string(31, 'F').c_str());
    // All zeros with two empty names: the text ends in two commas and must still be accepted and
    // read in the long form.
    DevModeValues blank;
    std::memset(&blank, 0, sizeof blank);
    const DevModeValues cases[] = {SampleDevMode(), wide, blank};
    for (const DevModeValues& dm : cases) {
        DevModeValues back;
        std::memset(&back, 0x5A, sizeof back);
        SCOPED_TRACE(DevMode(dm));
        ASSERT_TRUE(lx::ParseDevMode(DevMode(dm).c_str(), &back));
        ExpectSameDevMode(back, dm);
    }
}

// The record must stay untouched on refusal, so a caller can fill in defaults first and parse over
// them.
TEST(DevModeText, EmptyTextIsRefused) {
    DevModeValues dm = SampleDevMode();
    EXPECT_FALSE(lx::ParseDevMode("", &dm));
    EXPECT_FALSE(lx::ParseDevMode(nullptr, &dm));
    EXPECT_EQ(dm.orientation, 1);   // left as it was
}

// This form has 17 numbers and one name, against 24 numbers and two names in the long form. Its
// one name is the device name, so the form name comes out empty and the fields from collate on
// come out 0.
TEST(DevModeText, SixteenBitTextKeepsItsNames) {
    // "%u,%u,%u,%u,%lu,%i x12,%s": signed values written as they are
    const char* text = "778,256,68,0,32515,2,1,0,0,100,1,7,-1,1,1,-4,2,Office Laser";
    // Left uninitialised, so the zeros expected below have to be written by ParseDevMode.
    DevModeValues dm;
    ASSERT_TRUE(lx::ParseDevMode(text, &dm));
    EXPECT_STREQ(dm.deviceName, "Office Laser");
    EXPECT_STREQ(dm.formName, "");
    EXPECT_EQ(dm.specVersion, 778);
    EXPECT_EQ(dm.size, 68);
    EXPECT_EQ(dm.fields, 32515u);
    EXPECT_EQ(dm.orientation, 2);
    EXPECT_EQ(dm.copies, 1);
    EXPECT_EQ(dm.printQuality, -1);
    EXPECT_EQ(dm.yResolution, -4);
    EXPECT_EQ(dm.ttOption, 2);
    EXPECT_EQ(dm.collate, 0);       // not in the 16-bit form
    EXPECT_EQ(dm.logPixels, 0);
    EXPECT_EQ(dm.displayFrequency, 0u);
}

// Seventeen commas mark the short form, even with an empty name behind the last one. Seventeen
// numbers without that comma do not, nor does a blank long record with its 25 commas.
TEST(DevModeText, SixteenBitFormIsToldByItsFieldCount) {
    EXPECT_FALSE(lx::IsSixteenBitDevMode(DevMode(SampleDevMode()).c_str()));
    DevModeValues blank;
    std::memset(&blank, 0, sizeof blank);
    EXPECT_FALSE(lx::IsSixteenBitDevMode(DevMode(blank).c_str()));
    EXPECT_TRUE(lx::IsSixteenBitDevMode(
        "778,256,68,0,1,1,9,0,0,100,1,7,-1,1,1,-4,2,Office Laser"));
    EXPECT_TRUE(lx::IsSixteenBitDevMode("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"));
    EXPECT_FALSE(lx::IsSixteenBitDevMode("778,256,68,0,1,1,9,0,0,100,1,7,-1,1,1,-4,2"));
    EXPECT_FALSE(lx::IsSixteenBitDevMode(""));
    EXPECT_FALSE(lx::IsSixteenBitDevMode(nullptr));
}

// The name starts behind the 17th comma and runs to the end of the text, unlike the Logfont face,
// which starts behind the last comma.
TEST(DevModeText, SixteenBitDeviceNameMayHoldCommas) {
    DevModeValues dm;
    ASSERT_TRUE(lx::ParseDevMode(
        "778,256,68,0,1,1,9,0,0,100,1,7,-1,1,1,-4,2,Laser, PCL, floor 2", &dm));
    EXPECT_STREQ(dm.deviceName, "Laser, PCL, floor 2");
    EXPECT_EQ(dm.ttOption, 2);
}

// "x", the empty item and "sixty" each read as 0 but still take up their place, so the items after
// them do not shift.
TEST(DevModeText, NumbersThatDoNotParseReadAsZero) {
    DevModeValues dm;
    ASSERT_TRUE(lx::ParseDevMode(
        "1025,x,156,,128999,1,9,2970,2100,100,1,7,-4,2,1,600,3,0,96,24,4960,7016,0,"
        "sixty,Office Laser,A4",
        &dm));
    EXPECT_EQ(dm.specVersion, 1025);
    EXPECT_EQ(dm.driverVersion, 0);
    EXPECT_EQ(dm.driverExtra, 0);
    // The long form also accepts a plain negative number, not just 4294967292.
    EXPECT_EQ(dm.printQuality, -4);
    EXPECT_EQ(dm.displayFrequency, 0u);
    EXPECT_STREQ(dm.deviceName, "Office Laser");
    EXPECT_STREQ(dm.formName, "A4");
}

// What is cut from the device name must not run on into the form name.
TEST(DevModeText, NamesAreCutToTheirFields) {
    std::string longName(200, 'N');
    std::string text = "1025,0,156,0,1,1,9,0,0,100,1,7,-4,2,1,600,3,0,96,24,0,0,0,0," +
                       longName + "," + longName;
    DevModeValues dm;
    ASSERT_TRUE(lx::ParseDevMode(text.c_str(), &dm));
    EXPECT_EQ(std::string(dm.deviceName), longName.substr(0, 31));
    EXPECT_EQ(std::string(dm.formName), longName.substr(0, 31));
}

// The first item is the spec version. Of the rest, the last is the form name and the one before it
// the device name, so "1025,Letter" has a form but no device.
TEST(DevModeText, ShortTextsReadWhatTheyHave) {
    struct Case {
        const char* text;
        uint16_t spec;
        const char* device;
        const char* form;
    } cases[] = {
        {"1025", 1025, "", ""},
        {"1025,Letter", 1025, "", "Letter"},
        {"1025,Laser,Letter", 1025, "Laser", "Letter"},
        {",", 0, "", ""},
    };
    for (const Case& c : cases) {
        DevModeValues dm;
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(lx::ParseDevMode(c.text, &dm));
        EXPECT_EQ(dm.specVersion, c.spec);
        EXPECT_STREQ(dm.deviceName, c.device);
        EXPECT_STREQ(dm.formName, c.form);
    }
}

// ---- On/Off and margins --------------------------------------------------

TEST(OnOffText, OnlyOnIgnoringCaseIsOn) {
    // The whole text has to match: a blank on either side, a missing letter or an extra one makes
    // it off.
    const char* on[] = {"On", "ON", "on", "oN"};
    const char* off[] = {"Off", "OFF", "Yes", "1", "", "On ", " On", "O", "Onn"};
    for (const char* t : on) EXPECT_TRUE(lx::IsOnText(t)) << t;
    for (const char* t : off) EXPECT_FALSE(lx::IsOnText(t)) << t;
    EXPECT_FALSE(lx::IsOnText(nullptr));
}

// 0 is the one value with its own default. Out-of-range units such as -1 and 2 get the text of 1,
// not a null pointer.
TEST(MarginText, DefaultByUnits) {
    EXPECT_STREQ(lx::DefaultMarginText(0), "0.25");
    EXPECT_STREQ(lx::DefaultMarginText(1), "5");
    EXPECT_STREQ(lx::DefaultMarginText(-1), "5");
    EXPECT_STREQ(lx::DefaultMarginText(2), "5");
}

}  // namespace
