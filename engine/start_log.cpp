// Starting a log.
#include "engine/bad_qso_file.h"
#include "engine/call_area.h"
#include "engine/contest_state.h"
#include "engine/engine.h"
#include "platform/dir_search.h"
#include "platform/text_file.h"

namespace {

// The host's version from its settings file: "Vokt" when no "*.ini" name in
// the host folder contains "Vokt2.ini"; nothing (the version stays as it
// was) when the file, opened by its bare name, cannot be read or has no
// "Vokt=" line.
bool ReadHostVersion(const Text& hostFolder, Text& version) {
    bool found = false;
    for (const Text& name : FindFiles(hostFolder + "*.ini"))
        if (Contains(name, "Vokt2.ini")) {
            found = true;
            break;
        }
    if (!found) {
        version = "Vokt";
        return true;
    }
    TextList lines;
    if (!ReadTextLines("Vokt2.ini", lines)) return false;
    for (const Text& line : lines)
        if (Contains(line, "Vokt=")) {
            version = line.substr(5);
            return true;
        }
    return false;
}

}  // namespace

void BeginLog(const ResetArgs& a) {
    const DateTime start = DateTime::FromHost(a.contestStart);
    const DateTime end = DateTime::FromHost(a.contestEnd);
    const Text hostFolder = FromHost(a.hostFolder);
    Text hostVersion;
    const bool versionRead = ReadHostVersion(hostFolder, hostVersion);

    StateLock lock;
    g_hostFolder = hostFolder;
    g_startDate = start.Format("%d.%m");
    g_contestYear = start.Format("%Y");
    g_endDate = end.Format("%d.%m.%Y");
    if (versionRead) g_hostVersion = hostVersion;
    ClearLogAndTables();
    g_ownCountry = FromHost(a.ownCountry);
    g_ownContinent = FromHost(a.ownContinent);
    g_ownCall = FromHost(a.ownCall);
    g_log.ScoreFor(g_ownCountry, g_ownContinent);
    if (UsesRussianUi(g_ownCountry)) g_russianUi = 1;
    for (int slot = 0; slot < kBandSlotCount; ++slot)
        g_workedWithRows[slot] = {g_bandRules[static_cast<size_t>(slot)], "-", "-", "-", "-"};
    g_cabrilloExport = a.cabrilloExport;
}

void CreateBadQsoFile(const ResetArgs& a) {
    const Text name = BadQsoFile::NameFor(DateTime::FromHost(a.contestEnd));
    {
        StateLock lock;
        g_badQsoFileName = name;
    }
    BadQsoFile::Create(name);
}
