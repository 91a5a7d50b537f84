// The window start of a reset: the "Start" toggle in the settings file and
// when it starts the window thread.
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "support/host_calls.h"
#include "ui/window_start.h"

namespace {

using namespace testsupport;

// The window thread as the window start sees it: running or not, and a
// start that works unless an old thread would not end in time.
class FakeThread : public FrontEnd {
public:
    bool WindowsRunning() override { return running; }
    bool StartWindowThread() override {
        ++tries;
        if (oldThreadStuck) return false;
        ++starts;
        running = true;
        return true;
    }
    bool running = false;
    bool oldThreadStuck = false;
    int starts = 0, tries = 0;
};

class WindowStart : public EngineTest {
protected:
    void SetUp() override {
        std::filesystem::create_directory("Plugins");
        EngineTest::SetUp();
    }
    // One window start as a reset runs it, for an export run or not.
    void Run(int exportRun) {
        {
            StateLock lock;
            g_cabrilloExport = exportRun;
            g_hostVersion = m_version;
        }
        WindowStartAtReset(m_thread);
    }
    static Text Start() { return ReadProfileText(g_iniPath, g_iniSection, "Start", "(none)"); }

    FakeThread m_thread;
    Text m_version = "2.20";
};

TEST_F(WindowStart, NormalResetsToggleAndStartOnlyFromZero) {
    Run(0);  // fresh file: the key is missing and reads as 0
    EXPECT_EQ(m_thread.starts, 1);
    EXPECT_EQ(Start(), "1");
    EXPECT_EQ(g_startFlag, 0);
    m_thread.running = false;  // the operator closed the setup window
    Run(0);
    EXPECT_EQ(m_thread.starts, 1);
    EXPECT_EQ(Start(), "0");
    EXPECT_EQ(g_startFlag, 1);
    Run(0);
    EXPECT_EQ(m_thread.starts, 2);
    EXPECT_EQ(Start(), "1");
}

TEST_F(WindowStart, ARunningSetupWindowChangesNothing) {
    WriteProfileText(g_iniPath, g_iniSection, "Start", "0");
    m_thread.running = true;
    Run(0);
    EXPECT_EQ(m_thread.starts, 0);
    EXPECT_EQ(Start(), "0");
}

// A window thread still ending (its setup window closed, its thread not yet
// gone) that does not end within the start's bound: nothing is started and
// nothing written, so the next reset tries again.
TEST_F(WindowStart, AStartThatFindsTheOldThreadStuckIsTriedAgainNextReset) {
    WriteProfileText(g_iniPath, g_iniSection, "Start", "0");
    m_thread.oldThreadStuck = true;
    Run(0);
    EXPECT_EQ(m_thread.tries, 1);
    EXPECT_EQ(m_thread.starts, 0);
    EXPECT_EQ(Start(), "0");
    m_thread.oldThreadStuck = false;
    Run(0);
    EXPECT_EQ(m_thread.starts, 1);
    EXPECT_EQ(Start(), "1");
}

TEST_F(WindowStart, AnExportRunNeverStartsAndLeavesZero) {
    for (const char* before : {"0", "1", "junk"}) {
        WriteProfileText(g_iniPath, g_iniSection, "Start", before);
        Run(1);
        EXPECT_EQ(m_thread.starts, 0) << before;
        EXPECT_EQ(Start(), "0") << before;
    }
}

TEST_F(WindowStart, OldHostVersionsToggleWithoutStarting) {
    for (const char* version : {"2.18", "2.17", "2.16", "2.15", "2.14", "2.14R"}) {
        m_version = version;
        WriteProfileText(g_iniPath, g_iniSection, "Start", "0");
        Run(0);
        EXPECT_EQ(m_thread.starts, 0) << version;
        EXPECT_EQ(Start(), "1") << version;
    }
    for (const char* version : {"2.19", "2.14r", "Vokt", ""}) {
        m_version = version;
        m_thread.running = false;
        WriteProfileText(g_iniPath, g_iniSection, "Start", "0");
        const int before = m_thread.starts;
        Run(0);
        EXPECT_EQ(m_thread.starts, before + 1) << version;
    }
}

TEST_F(WindowStart, TheKeyIsALeadingNumber) {
    for (const auto& [value, starts] : std::vector<std::pair<const char*, int>>{
             {" 0", 1}, {"00", 1}, {"x1", 1}, {"-1", 0}, {"1abc", 0}, {" +2", 0}}) {
        m_thread = FakeThread();
        WriteProfileText(g_iniPath, g_iniSection, "Start", value);
        Run(0);
        EXPECT_EQ(m_thread.starts, starts) << value;
    }
}

}  // namespace
