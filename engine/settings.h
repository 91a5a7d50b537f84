// The plug-in's settings: one file, one section, and the one table of its
// keys. Every read and write of a key goes through the functions below and
// names the key by its entry here, so this table is the whole list: what
// each key holds, what a missing key means, the one thread that writes it
// and who reads it.
//
// The file is "Plugins\SARTG-WW-RTTY.ini" (relative to the host's current
// directory), section "Settings" (platform/profile.h: how the file is read
// and written). Values are read in a buffer of 100 bytes, so at most 99
// characters, except texts, which are read in full.
//
// Kinds:
//  - number: a leading decimal number (platform/text.h, LeadingDecimal): a
//    value that does not begin with a number reads as 0; written as signed
//    decimal text;
//  - flag: "1" is on, anything else (missing, "0", "2", "x") off; written
//    as "1" or "0";
//  - text: the value as stored, written as given.
//
// Threads: each key has one writing thread, so two writes of one key never
// race. The host's thread writes in the exports (a reset, the summary, the
// Cabrillo export); the window thread writes in its windows. Keys written
// by nobody are set by hand (diagnostics). On Windows each read or write is
// one call of the system's profile functions, which serialise themselves;
// the portable writer runs only where there is no window thread. No key is
// read or written under the state lock (engine/contest_state.h).
#pragma once

#include <cstddef>

#include "platform/text.h"

// The settings file and its section.
extern const Text g_iniSection;
extern const Text g_iniPath;

enum class SettingKind { Number, Flag, Text };
enum class SettingWriter { HostThread, WindowThread, Nobody };

struct SettingKey {
    const char* name;
    SettingKind kind;
    // What a missing key reads as (as stored text; "" for none).
    const char* missing;
    SettingWriter writer;
    // Who reads it, for the reader of this table.
    const char* readBy;
};

// ---- The keys -----------------------------------------------------------------------
//
// The window start of a reset (ui/window_start.h): a toggle, "0" starts the
// window thread and leaves "1", "1" leaves "0"; an export run writes "1".
inline constexpr SettingKey kStartSetting{"Start", SettingKind::Number, "", SettingWriter::HostThread,
                                          "the window start of a reset"};
// The score of the last summary (reports/summary.cpp); the Cabrillo header
// reads it as text for its CLAIMED-SCORE.
inline constexpr SettingKey kClaimedSetting{"Claimed", SettingKind::Number, "", SettingWriter::HostThread,
                                            "the Cabrillo header"};

// The setup window (ui/setup_window.h): its place, the three views and
// "Window on top". A place of 0 (missing, 0 or not a number) is the default
// place of the window (views/window_position.h).
inline constexpr SettingKey kSetupXSetting{"Setup_x", SettingKind::Number, "10", SettingWriter::WindowThread,
                                           "the setup window"};
inline constexpr SettingKey kSetupYSetting{"Setup_y", SettingKind::Number, "10", SettingWriter::WindowThread,
                                           "the setup window"};
inline constexpr SettingKey kDxccViewSetting{"DXCC", SettingKind::Flag, "0", SettingWriter::WindowThread,
                                             "the setup window"};
inline constexpr SettingKey kDxccExtViewSetting{"setup_view_dxcc_extended", SettingKind::Flag, "0",
                                                SettingWriter::WindowThread, "the setup window"};
inline constexpr SettingKey kCallAreaViewSetting{"Call_Area", SettingKind::Flag, "0", SettingWriter::WindowThread,
                                                 "the setup window"};
inline constexpr SettingKey kOnTopSetting{"setup_window_on_top", SettingKind::Flag, "0", SettingWriter::WindowThread,
                                          "the setup window (its box and the views' topmost state)"};

// The view windows (views/): their places and the "Mult hints" switch.
inline constexpr SettingKey kDxccXSetting{"dxcc_x", SettingKind::Number, "10", SettingWriter::WindowThread,
                                          "the DXCC list window"};
inline constexpr SettingKey kDxccYSetting{"dxcc_y", SettingKind::Number, "400", SettingWriter::WindowThread,
                                          "the DXCC list window"};
inline constexpr SettingKey kDxccExtXSetting{"dxcc_extended_x", SettingKind::Number, "10",
                                             SettingWriter::WindowThread, "the extended DXCC window"};
inline constexpr SettingKey kDxccExtYSetting{"dxcc_extended_y", SettingKind::Number, "400",
                                             SettingWriter::WindowThread, "the extended DXCC window"};
inline constexpr SettingKey kAreaXSetting{"area_x", SettingKind::Number, "10", SettingWriter::WindowThread,
                                          "the call-area window"};
inline constexpr SettingKey kAreaYSetting{"area_y", SettingKind::Number, "10", SettingWriter::WindowThread,
                                          "the call-area window"};
inline constexpr SettingKey kMultHintsSetting{"mult_hints", SettingKind::Flag, "0", SettingWriter::WindowThread,
                                              "the view windows, when one opens"};
// Diagnostic: every refresh pushes everything again (views/refresh_mode.h).
inline constexpr SettingKey kPushAllSetting{"refresh_push_all", SettingKind::Flag, "0", SettingWriter::Nobody,
                                            "the setup window, when it opens"};

// The Cabrillo header (reports/cabrillo_log.h), written by the host's thread
// when the operator confirms the header editor in an export run, read when
// the editor opens. "Operators" reads as the station's call when missing.
inline constexpr SettingKey kOperatorsSetting{"Operators", SettingKind::Text, "", SettingWriter::HostThread,
                                              "the Cabrillo header"};
inline constexpr SettingKey kNameSetting{"Name", SettingKind::Text, "", SettingWriter::HostThread,
                                         "the Cabrillo header"};
inline constexpr SettingKey kAddressSetting{"Address", SettingKind::Text, "", SettingWriter::HostThread,
                                            "the Cabrillo header"};
inline constexpr SettingKey kAddressCitySetting{"Address-City", SettingKind::Text, "", SettingWriter::HostThread,
                                                "the Cabrillo header"};
inline constexpr SettingKey kAddressPostalCodeSetting{"Address-PostalCode", SettingKind::Text, "",
                                                      SettingWriter::HostThread, "the Cabrillo header"};
inline constexpr SettingKey kAddressCountrySetting{"Address-Country", SettingKind::Text, "",
                                                   SettingWriter::HostThread, "the Cabrillo header"};
inline constexpr SettingKey kEmailSetting{"Email", SettingKind::Text, "", SettingWriter::HostThread,
                                          "the Cabrillo header"};
inline constexpr SettingKey kClubSetting{"Club", SettingKind::Text, "", SettingWriter::HostThread,
                                         "the Cabrillo header"};
inline constexpr SettingKey kSoapBoxSetting{"SoapBox", SettingKind::Text, "", SettingWriter::HostThread,
                                            "the Cabrillo header"};
inline constexpr SettingKey kCategorySetting{"Category", SettingKind::Text, "", SettingWriter::HostThread,
                                             "nobody (kept for the operator)"};
inline constexpr SettingKey kCategoryOverlaySetting{"Category_Overlay", SettingKind::Text, "",
                                                    SettingWriter::HostThread, "nobody (kept for the operator)"};
inline constexpr SettingKey kContestSetting{"Contest", SettingKind::Text, "", SettingWriter::HostThread,
                                            "nobody (kept for the operator)"};

// Every key above, once.
inline constexpr const SettingKey* kSettingKeys[] = {
    &kStartSetting,       &kClaimedSetting,    &kSetupXSetting,       &kSetupYSetting,
    &kDxccViewSetting,    &kDxccExtViewSetting, &kCallAreaViewSetting, &kOnTopSetting,
    &kDxccXSetting,       &kDxccYSetting,      &kDxccExtXSetting,     &kDxccExtYSetting,
    &kAreaXSetting,       &kAreaYSetting,      &kMultHintsSetting,    &kPushAllSetting,
    &kOperatorsSetting,   &kNameSetting,       &kAddressSetting,      &kAddressCitySetting,
    &kAddressPostalCodeSetting, &kAddressCountrySetting, &kEmailSetting, &kClubSetting,
    &kSoapBoxSetting,     &kCategorySetting,   &kCategoryOverlaySetting, &kContestSetting,
};

// ---- Reading and writing ----------------------------------------------------------------

// A number key: its leading decimal number (the missing value when absent).
int ReadSettingNumber(const SettingKey& key);
// A flag key: on when it reads "1" (as a number: " 1", "1x" too).
bool ReadSettingFlag(const SettingKey& key);
// Any key as stored, in full; `missing` when absent.
Text ReadSettingText(const SettingKey& key);
Text ReadSettingText(const SettingKey& key, const Text& missing);

// Each false when the file could not be written.
bool WriteSettingNumber(const SettingKey& key, long long value);
bool WriteSettingFlag(const SettingKey& key, bool on);
bool WriteSettingText(const SettingKey& key, const Text& value);
