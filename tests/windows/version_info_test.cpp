// The version resource of Stats.dll as Windows reads it (Explorer's
// Properties > Details, installers): the fixed part and the strings carry the
// project() VERSION of CMakeLists.txt, the one place of the number, handed
// to this test apart from the header the resource is compiled with.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string DllPath() {
    const char* env = getenv("STATS_DLL");
    return env && *env ? env : "Stats.dll";
}

class VersionInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = DllPath();
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        ASSERT_NE(size, 0u) << path << " has no version resource (error " << GetLastError() << ")";
        m_block.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, m_block.data()));
    }

    const VS_FIXEDFILEINFO* Fixed() {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(m_block.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
            return nullptr;
        return static_cast<const VS_FIXEDFILEINFO*>(value);
    }

    // A string of the first language the translation table names; "" when absent.
    std::string Text(const char* name) {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(m_block.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4)
            return "";
        const WORD* translation = static_cast<const WORD*>(value);
        char query[96];
        std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1], name);
        if (!VerQueryValueA(m_block.data(), query, &value, &length) || length == 0) return "";
        return static_cast<const char*>(value);
    }

    std::vector<char> m_block;
};

std::string Dotted(DWORD high, DWORD low) {
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u", static_cast<unsigned>(HIWORD(high)),
                  static_cast<unsigned>(LOWORD(high)), static_cast<unsigned>(HIWORD(low)));
    return text;
}

TEST_F(VersionInfoTest, FixedPartIsTheProjectVersion) {
    const VS_FIXEDFILEINFO* fixed = Fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(Dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), STATS_PROJECT_VERSION);
    EXPECT_EQ(Dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), STATS_PROJECT_VERSION);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);  // no debug, pre-release or patched flag
}

TEST_F(VersionInfoTest, StringsNameTheProductItsVersionAndCopyright) {
    EXPECT_EQ(Text("ProductName"), "SARTG-WW-RTTY statistics for Vokt");
    EXPECT_EQ(Text("FileDescription"), "SARTG-WW-RTTY contest statistics plug-in for Vokt");
    EXPECT_EQ(Text("ProductVersion"), STATS_PROJECT_VERSION);
    EXPECT_EQ(Text("FileVersion"), STATS_PROJECT_VERSION);
    EXPECT_EQ(Text("OriginalFilename"), "Stats.dll");
    EXPECT_EQ(Text("InternalName"), "Stats");
    EXPECT_EQ(Text("LegalCopyright").rfind("Copyright (C) ", 0), 0u) << Text("LegalCopyright");
}

}  // namespace
