// The settings reader: defaults, On/Off rules, System Name, lengths.
#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"
#include "settings.h"

namespace {

// Builds the fake profile's key from the section, a bar and the key name, so Trace is stored under
// "EHLLAPI.Settings|Trace". A value stays until it is overwritten or the profile is reset, and
// LoadSettings has to run again before a change shows in hl::settings.
void Set(const char* key, const char* value) {
    hlfake::profile[std::string("EHLLAPI.Settings|") + key] = value;
}

TEST(Settings, MissingSectionGivesDefaults) {
    hlfake::Reset();
    hl::LoadSettings();
    const hl::LibrarySettings& s = hl::settings;
    EXPECT_FALSE(s.trace);
    EXPECT_STREQ(s.traceFile, "C:\\EHLLAPI.TRC");
    EXPECT_FALSE(s.returnExtraSessionInfo);
    EXPECT_TRUE(s.startMinimized);
    EXPECT_FALSE(s.autoUnload);
    EXPECT_FALSE(s.autoSync);
    EXPECT_EQ(s.autoStartDelay, 1);
    EXPECT_TRUE(s.convertNulls);
    EXPECT_STREQ(s.systemName, "VELDOR");
    EXPECT_FALSE(s.updateScreenAfterCopy);
    EXPECT_STREQ(s.installedAtom, "VELDOR-INSTALLED");
    EXPECT_EQ(s.version, 0x0101);
}

TEST(Settings, OnOffRules) {
    struct Case {
        const char* text;
        bool on;
    } cases[] = {
        {"on", true}, {"ON", true}, {"On", true}, {"oN", true},
        {"1", false}, {"yes", false}, {"", false}, {"Off", false},
        {"On ", false}, {"Onx", false}, {"o", false},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty profile, so a value set in the round before cannot decide
        // this one.
        hlfake::Reset();
        Set("Trace", c.text);
        Set("Convert Nulls", c.text);   // default On: an empty value is Off
        hl::LoadSettings();
        EXPECT_EQ(hl::settings.trace, c.on) << '"' << c.text << '"';
        EXPECT_EQ(hl::settings.convertNulls, c.on) << '"' << c.text << '"';
    }
}

TEST(Settings, SystemNameUpperCasedAndAtomBuilt) {
    hlfake::Reset();
    Set("System Name", "veldor");
    hl::LoadSettings();
    EXPECT_STREQ(hl::settings.systemName, "VELDOR");
    EXPECT_STREQ(hl::settings.installedAtom, "VELDOR-INSTALLED");

    // Loads again without a reset: the new name replaces the old one and the atom is rebuilt from
    // it, with blank and hyphen kept.
    Set("System Name", "my emu-2");
    hl::LoadSettings();
    EXPECT_STREQ(hl::settings.installedAtom, "MY EMU-2-INSTALLED");
}

TEST(Settings, TextLengthsAreBounded) {
    hlfake::Reset();
    Set("System Name", std::string(60, 'a').c_str());
    Set("Trace Filename", std::string(300, 'x').c_str());
    hl::LoadSettings();
    // 60 letters are cut to 31, and the atom is made from the cut name, giving 31 + 10 = 41
    // characters.
    EXPECT_EQ(std::string(hl::settings.systemName), std::string(31, 'A'));
    EXPECT_EQ(std::string(hl::settings.traceFile).size(), 127u);
    EXPECT_EQ(std::string(hl::settings.installedAtom),
              std::string(31, 'A') + "-INSTALLED");
}

TEST(Settings, AutoStartDelayNumbers) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"5", 5}, {"0", 0}, {"12s", 12}, {"x", 0}, {"-3", -3}, {"", 1}};
    for (const Case& c : cases) {
        hlfake::Reset();
        // The empty case leaves the key out altogether and so gets the default 1, while a value
        // that is present but has no leading digits, such as "x", gives 0. Trailing text is
        // ignored: "12s" gives 12.
        if (*c.text) Set("Auto Start Delay", c.text);
        hl::LoadSettings();
        EXPECT_EQ(hl::settings.autoStartDelay, c.value) << c.text;
    }
}

}  // namespace
