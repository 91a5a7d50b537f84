// The portable settings-file implementation against the shared table of
// cases (tests/common/profile_cases.h), plus what only the portable build
// promises.
#include <gtest/gtest.h>

#include "common/profile_cases.h"
#include "platform/profile.h"
#include "support/scratch_dir.h"

namespace profilecases {
// These PrintTo overloads sit in the case types' namespace, where gtest finds them, so a failing
// parameterized run is labelled with the case name instead of a byte dump of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
}  // namespace profilecases

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::ScratchTest;
using testsupport::WriteFile;

namespace {

// The path the plug-in uses, in the Windows spelling.
const char* const kPath = "Plugins\\SARTG-WW-RTTY.ini";
// The same settings file in the forward-slash spelling of the native filesystem: the tests write
// and inspect the file through this path and expect ReadProfileText and WriteProfileText, given
// kPath, to reach the same file.
const char* const kLocalPath = "Plugins/SARTG-WW-RTTY.ini";

class ProfileRead : public ScratchTest, public ::testing::WithParamInterface<profilecases::ReadCase> {};

TEST_P(ProfileRead, GivesTheValueWindowsGives) {
    const profilecases::ReadCase& c = GetParam();
    // A case with null content writes no file, so it checks what a read of a missing settings file
    // returns.
    if (c.content) WriteFile(kLocalPath, c.content);
    // The case's own buffer size is passed, so cases can check how a value is cut or dropped when
    // the buffer is small.
    EXPECT_EQ(ReadProfileText(kPath, c.section, c.key, c.defaultValue, c.bufferSize), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(SharedCases, ProfileRead, ::testing::ValuesIn(profilecases::kReadCases));

class ProfileWrite : public ScratchTest, public ::testing::WithParamInterface<profilecases::WriteCase> {};

TEST_P(ProfileWrite, ReadsBackWhatWasWritten) {
    const profilecases::WriteCase& c = GetParam();
    // The Plugins folder must exist first, because WriteProfileText refuses to create it (see
    // WritingNeverCreatesTheFolder).
    std::filesystem::create_directory("Plugins");
    if (c.initial) WriteFile(kLocalPath, c.initial);
    ASSERT_TRUE(WriteProfileText(kPath, c.section, c.key, c.value)) << c.name;
    for (const profilecases::Check& check : c.checks) {
        // A check with a null section is skipped rather than read.
        if (!check.section) continue;
        EXPECT_EQ(ReadProfileText(kPath, check.section, check.key, "<none>"), check.expected)
            << c.name << ": " << check.section << "/" << check.key;
    }
}

INSTANTIATE_TEST_SUITE_P(SharedCases, ProfileWrite, ::testing::ValuesIn(profilecases::kWriteCases));

// ---- Portable build only ----------------------------------------------------------

class PortableProfile : public ScratchTest {};

TEST_F(PortableProfile, ReadsLfFilesAndHighBytes) {
    WriteFile(kLocalPath, "[Settings]\nStart=1\nName=\xC0\xE1\xFF\n");
    EXPECT_EQ(ReadProfileText(kPath, "Settings", "Start"), "1");
    EXPECT_EQ(ReadProfileText(kPath, "Settings", "Name"), "\xC0\xE1\xFF");
}

// The plain read cuts a long value and the full read does not: 500 'v' characters come back whole
// from ReadProfileTextFull but as 99 characters from ReadProfileText with its default size.
TEST_F(PortableProfile, FullReadIsNotCut) {
    const std::string longValue(500, 'v');
    WriteFile(kLocalPath, "[Settings]\r\nSoapBox=" + longValue + "\r\n");
    EXPECT_EQ(ReadProfileTextFull(kPath, "Settings", "SoapBox"), longValue);
    EXPECT_EQ(ReadProfileText(kPath, "Settings", "SoapBox").size(), 99u);
}

// No Plugins folder exists in the scratch folder here: the write fails, returns false and leaves
// no folder behind.
TEST_F(PortableProfile, WritingNeverCreatesTheFolder) {
    EXPECT_FALSE(WriteProfileText(kPath, "Settings", "Claimed", "1"));
    EXPECT_FALSE(Exists("Plugins"));
}

// A new key is added at the end of its section, before the blank line that ends it. An existing
// key is changed where it stands. The comment line, the other section and the CRLF endings stay as
// they were.
TEST_F(PortableProfile, WritesCrLfLinesAndKeepsTheRest) {
    WriteFile(kLocalPath, "; note\r\n[Settings]\r\nStart=1\r\n\r\n[Other]\r\nX=2\r\n");
    ASSERT_TRUE(WriteProfileText(kPath, "Settings", "Claimed", "5"));
    EXPECT_EQ(ReadFile(kLocalPath), "; note\r\n[Settings]\r\nStart=1\r\nClaimed=5\r\n\r\n[Other]\r\nX=2\r\n");
    ASSERT_TRUE(WriteProfileText(kPath, "Settings", "Start", "0"));
    EXPECT_EQ(ReadFile(kLocalPath), "; note\r\n[Settings]\r\nStart=0\r\nClaimed=5\r\n\r\n[Other]\r\nX=2\r\n");
}

TEST_F(PortableProfile, RefusesEmptyNames) {
    std::filesystem::create_directory("Plugins");
    EXPECT_FALSE(WriteProfileText(kPath, "", "Claimed", "1"));
    EXPECT_FALSE(WriteProfileText(kPath, "Settings", "", "1"));
    EXPECT_FALSE(WriteProfileText("", "Settings", "Claimed", "1"));
    // With a buffer size of 0, the read gives an empty string and not the default "d".
    EXPECT_EQ(ReadProfileText(kPath, "Settings", "Claimed", "d", 0), "");
}

}  // namespace
