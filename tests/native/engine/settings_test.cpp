// The settings keys and their one reader and writer: what each kind reads
// from a stored value, what a missing key reads as, and the bytes a write
// leaves in the file.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "engine/settings.h"
#include "platform/profile.h"
#include "support/scratch_dir.h"

namespace {

using namespace testsupport;

// The settings file as this system names it.
const char* const kLocalPath = "Plugins/SARTG-WW-RTTY.ini";

class Settings : public ScratchTest {
protected:
    // Creates the Plugins folder before each test, since the settings file lives inside it.
    void SetUp() override { std::filesystem::create_directory("Plugins"); }
    // Writes raw text under a key directly, so that reads can be checked against exact stored
    // strings. The ASSERT inside this void helper ends only the helper, not the calling test.
    static void Store(const SettingKey& key, const char* value) {
        ASSERT_TRUE(WriteProfileText(g_iniPath, g_iniSection, key.name, value));
    }
};

// Requires key names that are unique without regard to case, every Flag key to read "0" when
// missing, and every non-empty Number default to come back unchanged through LeadingDecimal and
// Format: "10" passes, while "010" or " 10" would not.
TEST(SettingsTable, EveryKeyOnceAndItsMissingValueOfItsKind) {
    std::set<Text> names;
    for (const SettingKey* key : kSettingKeys) {
        // The profile functions compare key names without regard to case.
        Text lower = key->name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // insert reports false for a name already present, such as "Name" after "NAME".
        EXPECT_TRUE(names.insert(lower).second) << key->name << " listed twice";
        if (key->kind == SettingKind::Flag) {
            EXPECT_STREQ(key->missing, "0") << key->name;
        }
        if (key->kind == SettingKind::Number && *key->missing) {
            EXPECT_EQ(Format("%d", LeadingDecimal(key->missing)), key->missing) << key->name;
        }
    }
}

// Each stored text goes to a flag key and a number key at once. A flag reads true only when its
// leading number is 1 (" 1" and "1x" too, "2" not); a number reads its leading decimal (0 for ""
// or "x"); text reads trimmed. A missing key gives false, 10 and "10".
TEST_F(Settings, EachKindReadsItsStoredValue) {
    const struct {
        const char* stored;  // null: the key is missing
        bool flag;
        int number;
    } cases[] = {
        {nullptr, false, 10}, {"1", true, 1},      {" 1", true, 1},     {"1x", true, 1},   {"0", false, 0},
        {"2", false, 2},      {"", false, 0},      {"x", false, 0},     {"-1500", false, -1500},
    };
    for (const auto& c : cases) {
        // Removing the file first keeps a missing-key case free of values stored by the case
        // before it.
        std::filesystem::remove(kLocalPath);
        if (c.stored) {
            Store(kOnTopSetting, c.stored);
            Store(kSetupXSetting, c.stored);
        }
        const char* name = c.stored ? c.stored : "(missing)";
        EXPECT_EQ(ReadSettingFlag(kOnTopSetting), c.flag) << name;
        EXPECT_EQ(ReadSettingNumber(kSetupXSetting), c.number) << name;
        EXPECT_EQ(ReadSettingText(kSetupXSetting), c.stored ? Trim(c.stored) : Text("10")) << name;
    }
}

// A 300-character value must come back whole. A missing key reads as the given default, or "" when
// there is none, and a stored empty value is returned in place of the default.
TEST_F(Settings, TextsArriveInFullAndMissingOnesAsAsked) {
    const Text soapBox(300, 'x');
    Store(kSoapBoxSetting, soapBox.c_str());
    EXPECT_EQ(ReadSettingText(kSoapBoxSetting), soapBox);
    EXPECT_EQ(ReadSettingText(kNameSetting), "");
    EXPECT_EQ(ReadSettingText(kOperatorsSetting, "SM5XYZ"), "SM5XYZ");
    Store(kOperatorsSetting, "");
    EXPECT_EQ(ReadSettingText(kOperatorsSetting, "SM5XYZ"), "");  // stored empty is not missing
}

// The write order fixes the file: one section line, then each key in the order written, CRLF line
// ends, numbers in decimal (a value beyond 32 bits included), and flags as 1 and 0.
TEST_F(Settings, WritesLeaveTheSameBytesAsEver) {
    ASSERT_TRUE(WriteSettingNumber(kStartSetting, 1));
    ASSERT_TRUE(WriteSettingNumber(kAreaXSetting, -1500));
    ASSERT_TRUE(WriteSettingNumber(kClaimedSetting, 6000000000LL));
    ASSERT_TRUE(WriteSettingFlag(kDxccViewSetting, true));
    ASSERT_TRUE(WriteSettingFlag(kOnTopSetting, false));
    ASSERT_TRUE(WriteSettingText(kNameSetting, "Erik Svensson"));
    EXPECT_EQ(ReadFile(kLocalPath),
              "[Settings]\r\nStart=1\r\narea_x=-1500\r\nClaimed=6000000000\r\nDXCC=1\r\n"
              "setup_window_on_top=0\r\nName=Erik Svensson\r\n");
}

// Without the Plugins folder the write fails and reports false, and the read after it falls back
// to the missing value.
TEST_F(Settings, AFileThatCannotBeWrittenIsReported) {
    std::filesystem::remove_all("Plugins");
    EXPECT_FALSE(WriteSettingFlag(kMultHintsSetting, true));
    EXPECT_FALSE(ReadSettingFlag(kMultHintsSetting));
}

}  // namespace
