// Files the plug-in writes, when the disk lets it down: a write that fails
// half-way, a full disk, a rename or a sync that fails, a file that cannot
// be read. Whatever happens, each file holds either what it held before or
// what it should hold now -- never nothing, never a part -- at every moment
// (a crash at any write would leave it whole), no temporary file stays
// behind, and the operator is told when the Cabrillo file was not produced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/profile.h"
#include "support/faulty_files.h"
#include "support/host_calls.h"

namespace {

using namespace testsupport;

const char* const kBadFile = "BadQSO_StatsSARTGWWRTTY_20_08_2017.txt";
const char* const kIni = "Plugins/SARTG-WW-RTTY.ini";
const char* const kCabrillo = "DL0TST.cbr";

class MessageFrontEnd : public RecordingFrontEnd {
public:
    void ShowOutputMessage(const Text& text) override { messages.push_back(text); }
    TextList messages;
};

struct Scenario {
    const char* what;
    const char* file;                  // the file at stake
    std::function<void()> before;      // makes its old content
    std::function<void()> act;         // the call that rewrites it
};

struct Fault {
    const char* what;
    std::function<void(FaultyFiles&)> set;
    bool hitsEveryWriter;  // true: the new content can never arrive
};

struct Outcome {
    std::string old, now;
    bool wholeAtEveryWrite = true;
    std::vector<std::string> leftovers;  // files other than the known ones
    TextList messages;
};

class FileSafety : public ScratchTest {
protected:
    void TearDown() override {
        BackToLoadState();
        InstallHooks(nullptr);
    }

    // Runs the scenario in a folder of its own, with `fault` (or none).
    Outcome Run(const std::string& folder, const Scenario& s, const Fault* fault) {
        const std::string home = m_scratch.path();
        std::filesystem::create_directories(home + "/" + folder + "/Plugins");
        EXPECT_EQ(chdir((home + "/" + folder).c_str()), 0);
        MessageFrontEnd hooks;
        BackToLoadState();
        InstallHooks(&hooks);
        EXPECT_EQ(DoReset(Reset()), 1);
        s.before();
        Outcome out;
        out.old = ReadFile(s.file);
        {
            FaultyFiles files;
            files.only = s.file;
            if (fault) fault->set(files);
            files.beforeWrite = [&](const std::string&) {
                if (ReadFile(s.file) != out.old) out.wholeAtEveryWrite = false;
            };
            FilesInForce inForce(files);
            hooks.messages.clear();
            s.act();
        }
        out.now = ReadFile(s.file);
        out.messages = hooks.messages;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != kBadFile && name != "SARTG-WW-RTTY.ini" && name != kCabrillo)
                out.leftovers.push_back(name);
        }
        InstallHooks(nullptr);
        EXPECT_EQ(chdir(home.c_str()), 0);
        return out;
    }
};

TEST_F(FileSafety, NoFileIsEverLeftEmptyOrCut) {
    const Scenario scenarios[] = {
        {"bad-QSO file rewritten by a removal", kBadFile,
         [] {
             Add(Qso().Band("160m"));
             Add(Qso().Band("160m").Call("DL1XYZ"));
             Add(Qso().Band("160m").Call("OH2BH"));
         },
         [] { Remove(Qso().Band("160m")); }},
        {"bad-QSO file of a new log", kBadFile,
         [] {
             Add(Qso().Band("160m"));
             Add(Qso().Band("160m").Call("DL1XYZ"));
         },
         [] { DoReset(Reset()); }},
        {"bad-QSO line appended", kBadFile, [] { Add(Qso().Band("160m")); },
         [] { Add(Qso().Band("6m").Call("DL1XYZ").NrRcvd("123456789")); }},
        {"settings file", kIni,
         [] {
             WriteProfileText("Plugins\\SARTG-WW-RTTY.ini", "Settings", "Name", "Erik Svensson");
             WriteProfileText("Plugins\\SARTG-WW-RTTY.ini", "Settings", "Claimed", "1");
             Add(Qso());
         },
         [] { Result(); }},
        {"Cabrillo file", kCabrillo,
         [] {
             DoReset(Reset().Export(1));
             Add(Qso());
             Result();
             Add(Qso().Call("DL1XYZ"));
         },
         [] { Result(); }},
    };
    const Fault faults[] = {
        {"a write fails half-way", [](FaultyFiles& f) { f.spaceLeft = 20; }, true},
        {"the disk is full", [](FaultyFiles& f) { f.spaceLeft = 0; }, true},
        {"the rename fails", [](FaultyFiles& f) { f.failReplace = true; }, false},
        {"the sync fails", [](FaultyFiles& f) { f.failSync = true; }, false},
        {"the file cannot be read", [](FaultyFiles& f) { f.failRead = true; }, false},
    };
    int run = 0;
    for (const Scenario& s : scenarios) {
        const Outcome clean = Run(Format("clean%d", run++), s, nullptr);
        ASSERT_NE(clean.now, clean.old) << s.what << ": the call must change the file";
        ASSERT_TRUE(clean.leftovers.empty()) << s.what;
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(s.what) + ", " + f.what);
            const Outcome o = Run(Format("run%d", run++), s, &f);
            EXPECT_EQ(o.old, clean.old);
            EXPECT_TRUE(o.now == o.old || o.now == clean.now) << "left as:\n" << o.now;
            if (f.hitsEveryWriter) {
                EXPECT_EQ(o.now, o.old);
            }
            EXPECT_TRUE(o.wholeAtEveryWrite);
            EXPECT_TRUE(o.leftovers.empty()) << o.leftovers.front();
            if (s.file == kCabrillo) {
                ASSERT_EQ(o.messages.size(), 1u);
                if (o.now == clean.now) {
                    EXPECT_EQ(o.messages[0], "File produced: DL0TST.cbr");
                } else {
                    EXPECT_EQ(o.messages[0].rfind("File not produced: DL0TST.cbr\n", 0), 0u) << o.messages[0];
                }
            }
        }
    }
}

// The faults that must keep the new content out, file by file: a failed
// rename or sync keeps the old file, an unreadable file is not rewritten
// from nothing.
TEST_F(FileSafety, WhatEachFaultKeeps) {
    const Scenario rewrite = {"bad-QSO rewrite", kBadFile,
                              [] {
                                  Add(Qso().Band("160m"));
                                  Add(Qso().Band("160m").Call("DL1XYZ"));
                              },
                              [] { Remove(Qso().Band("160m")); }};
    const Scenario settings = {"settings", kIni,
                               [] { WriteProfileText("Plugins\\SARTG-WW-RTTY.ini", "Settings", "Name", "Erik"); },
                               [] { Result(); }};
    const Fault rename = {"rename", [](FaultyFiles& f) { f.failReplace = true; }, false};
    const Fault sync = {"sync", [](FaultyFiles& f) { f.failSync = true; }, false};
    const Fault read = {"read", [](FaultyFiles& f) { f.failRead = true; }, false};
    int run = 0;
    for (const Scenario* s : {&rewrite, &settings})
        for (const Fault* f : {&rename, &sync, &read}) {
            SCOPED_TRACE(std::string(s->what) + ", " + f->what);
            const Outcome o = Run(Format("keep%d", run++), *s, f);
            EXPECT_EQ(o.now, o.old);
        }
}

TEST_F(FileSafety, AMissingBadQsoFileIsMadeAgainByARemoval) {
    const Outcome o = Run("missing", {"missing", kBadFile, [] { std::filesystem::remove(kBadFile); },
                                      [] { Remove(Qso()); }},
                          nullptr);
    EXPECT_EQ(o.old, "<missing>");
    EXPECT_EQ(o.now, "SARTG-WW-RTTY Contest UBN file\r\n");
}

}  // namespace
