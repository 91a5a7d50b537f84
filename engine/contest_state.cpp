/*
 * Defines the contest state's global objects in construction order, the tables of valid modes and
 * bands, the band-slot lookup, and the routines that empty the state. The mutex comes from a
 * function, so it exists on first use. ResetEngineToLoadState takes that lock once and empties
 * everything through the two Clear helpers.
 */
#include "engine/contest_state.h"

#include "engine/bad_qso_file.h"

#include <algorithm>


// Built on the first call, so any caller gets a constructed mutex, whatever order the globals of
// other translation units are built in.
std::mutex& StateMutex() {
    static std::mutex mutex;
    return mutex;
}

namespace {
const char* const kModeNames[] = {"RTTY"};
// 160 m is not a contest band: the first entry repeats "80m".
const char* const kBandNames[] = {"80m", "80m", "40m", "20m", "15m", "10m"};
}  // namespace

// These labels differ from kBandNames at slot 0: BandSlotOf("160m") gives 0, but
// g_bandRules.Contains("160m") gives 0 (not contained).
const char* const kBandSlotLabels[kBandSlotCount] = {"160m", "80m", "40m", "20m", "15m", "10m"};

// Compares exactly, so "80M" gives -1, while CContestRules::Contains ignores case.
int BandSlotOf(const Text& band) {
    for (int i = 0; i < kBandSlotCount; ++i)
        if (band == kBandSlotLabels[i]) return i;
    return -1;
}

CContestRules::CContestRules(const char* const* names, size_t count) {
    for (size_t i = 0; i < count; ++i) m_entries.push_back(names[i]);
}

int CContestRules::Contains(const Text& name) const {
    if (name.empty()) return 0;
    for (const Text& entry : m_entries)
        if (EqualsNoCase(entry, name)) return 1;
    return 0;
}

// ---- The global objects, in construction order ------------------------------

const CContestRules g_modeRules(kModeNames, sizeof kModeNames / sizeof kModeNames[0]);
// Holds six entries but only five distinct names, because "80m" appears twice; size() reports 6.
const CContestRules g_bandRules(kBandNames, sizeof kBandNames / sizeof kBandNames[0]);
SlotTable g_workedWithRows;
SlotTable g_slotMults;
SlotTable g_slotAreasK;
SlotTable g_slotAreasVE;
SlotTable g_slotAreasJA;
SlotTable g_slotAreasVK;
ContestLog g_log;
TextList g_bandsUsed;
Text g_ownCountry;
Text g_ownContinent;
Text g_hostFolder;
Text g_checkedCall;
Text g_checkedCountry;
Text g_checkedAreaText;
Text g_contestYear;
Text g_ownCall;
Text g_startDate;
Text g_endDate;
Text g_hostVersion;
Text g_badQsoFileName;
const Text g_iniSection = "Settings";
const Text g_iniPath = "Plugins\\SARTG-WW-RTTY.ini";
Text g_resultText;

int g_htmlOutput = 0;
int g_cabrilloExport = 0;
int g_startFlag = 0;
int g_russianUi = 0;
std::atomic<int> g_refreshPending{1};
int64_t g_claimedScore = 0;
int32_t g_badQsoCount = 0;

// Empties each list but keeps all six slots; g_workedWithRows is left alone here.
void ClearMultiplierTables() {
    for (SlotTable* table : {&g_slotMults, &g_slotAreasJA, &g_slotAreasK, &g_slotAreasVE, &g_slotAreasVK})
        for (TextList& list : *table) list.clear();
}

// Takes no lock itself, because the mutex is not recursive; ResetEngineToLoadState calls it while
// holding the lock.
void ClearLogAndTables() {
    g_log.Clear();
    g_bandsUsed.clear();
    ClearMultiplierTables();
}

void ResetEngineToLoadState() {
    StateLock lock;
    ClearLogAndTables();
    // Only this reset empties the worked-with rows, so every snapshot row label stays empty until
    // the rows are filled again.
    for (TextList& row : g_workedWithRows) row.clear();
    for (Text* t : {&g_ownCountry, &g_ownContinent, &g_hostFolder, &g_checkedCall, &g_checkedCountry,
                    &g_checkedAreaText, &g_contestYear, &g_ownCall,
                    &g_startDate, &g_endDate, &g_hostVersion, &g_badQsoFileName, &g_resultText})
        t->clear();
    g_htmlOutput = 0;
    g_cabrilloExport = 0;
    g_startFlag = 0;
    g_russianUi = 0;
    g_refreshPending = 1;
    g_claimedScore = 0;
    g_badQsoCount = 0;
    BadQsoFile::ForgetCount();
}
