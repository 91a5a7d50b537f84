// The contest state: the log (its structure in engine/contest_log.h), the
// name tables, the band slots, the per-slot tables and the library-wide
// values. All of them are global objects that live as long as the library is
// loaded (defined in one translation unit, contest_state.cpp, in their
// construction order).
//
// The lock contract. Two threads use this state: the host's thread, which
// calls every export and writes it, and the window thread, which shows it.
//  - One plain mutex, `StateMutex()` (taken through `StateLock`), guards
//    every value below except the constants (`g_modeRules`, `g_bandRules`,
//    `g_iniSection`, `g_iniPath`), the atomic `g_refreshPending` and the
//    summary text `g_resultText` (see there).
//  - It is held only for work on memory: no front-end call, window message,
//    COM call, file or settings access, or wait happens under it. Code that
//    must do one copies what it needs, lets go, and acts on the copy. It is
//    not recursive: taken twice on one thread, it deadlocks at once.
//  - The window thread reads the engine only through `TakeDisplaySnapshot`
//    (engine/display_snapshot.h), which copies under the lock. The one value
//    here it writes is the atomic `g_refreshPending`, set back to 1 when a
//    refresh ends. What the windows show (the call and band shown, the slot
//    labels, the last frequency, the area band) is the window thread's own
//    (ui/ui_state.h).
//  - Files: the bad-QSO file and the Cabrillo log are read and written only
//    by the exports, on the host's thread, in the order of the calls.
//  - Settings keys: each has one writing thread; engine/settings.h lists
//    every key with its writer and readers.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/date_time.h"
#include "platform/short_text.h"
#include "platform/text.h"
#include "engine/contest_log.h"
#include "engine/settings.h"

std::mutex& StateMutex();

class StateLock {
public:
    StateLock() : m_lock(StateMutex()) {}
    // Lets go before the scope ends (for the part of a call that acts on
    // what it copied).
    void Unlock() { m_lock.unlock(); }

private:
    std::unique_lock<std::mutex> m_lock;
};

// A table of valid names (bands, modes).
class CContestRules {
public:
    CContestRules(const char* const* names, size_t count);
    ~CContestRules() { m_entries.clear(); }

    // 1 when an entry equals `name` ignoring ASCII case, else 0. Null and
    // empty names are never contained.
    int Contains(const Text& name) const;
    int Contains(const char* name) const { return Contains(FromHost(name)); }

    size_t size() const { return m_entries.size(); }
    const Text& operator[](size_t i) const { return m_entries[i]; }

private:
    TextList m_entries;
};

// Band slots: 0 "160m", 1 "80m", 2 "40m", 3 "20m", 4 "15m", 5 "10m".
constexpr int kBandSlotCount = 6;
extern const char* const kBandSlotLabels[kBandSlotCount];

// Slot of a band text by exact comparison with the six labels, -1 for none.
int BandSlotOf(const Text& band);

using SlotTable = std::array<TextList, kBandSlotCount>;

// ---- The global objects, in construction order -----------------------------
extern const CContestRules g_modeRules;
extern const CContestRules g_bandRules;
extern SlotTable g_workedWithRows;
extern SlotTable g_slotMults;
extern SlotTable g_slotAreasK;
extern SlotTable g_slotAreasVE;
extern SlotTable g_slotAreasJA;
extern SlotTable g_slotAreasVK;
extern ContestLog g_log;
extern TextList g_bandsUsed;
extern Text g_ownCountry;
extern Text g_ownContinent;
extern Text g_hostFolder;
// What the host passed with its last call check (CheckCall0): the call, its
// entity key and its area text, as sent. Empty before any check.
extern Text g_checkedCall;
extern Text g_checkedCountry;
extern Text g_checkedAreaText;
extern Text g_contestYear;
extern Text g_ownCall;
extern Text g_startDate;
extern Text g_endDate;
extern Text g_hostVersion;
extern Text g_badQsoFileName;
// The summary text handed to the host: the host's thread alone builds it and
// the host reads it through the pointer GetResult0 returns, valid until the
// next GetResult0 or the library's unload. No other thread touches it, so
// the lock does not guard it.
extern Text g_resultText;

extern int g_htmlOutput;
extern int g_cabrilloExport;
extern int g_startFlag;
extern int g_russianUi;
// 1 while the window thread may be asked for a refresh: the throttle of the
// call check's heartbeat, shared with the window thread without the lock.
extern std::atomic<int> g_refreshPending;
extern int64_t g_claimedScore;
extern int32_t g_badQsoCount;

// Empties the log, the bands used and the five multiplier tables.
void ClearLogAndTables();
// Empties the five multiplier tables of every slot.
void ClearMultiplierTables();
// Puts every value above back to what it is when the library has just been
// loaded (an empty log, empty tables and texts, the flags at their start).
void ResetEngineToLoadState();
