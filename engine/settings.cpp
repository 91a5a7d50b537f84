/*
 * Reads and writes keys in the one settings file and section. Number and flag reads take the
 * leading decimal of the stored text, so a flag is on only when that number is 1. Every write ends
 * in WriteSettingText.
 */
#include "engine/settings.h"

#include "platform/profile.h"

int ReadSettingNumber(const SettingKey& key) {
    // An absent key reads as key.missing, so "" gives 0.
    return LeadingDecimal(ReadProfileText(g_iniPath, g_iniSection, key.name, key.missing));
}

bool ReadSettingFlag(const SettingKey& key) { return ReadSettingNumber(key) == 1; }

Text ReadSettingText(const SettingKey& key) { return ReadSettingText(key, key.missing); }

Text ReadSettingText(const SettingKey& key, const Text& missing) {
    return ReadProfileTextFull(g_iniPath, g_iniSection, key.name, missing);
}

// A number is written as its decimal text.
bool WriteSettingNumber(const SettingKey& key, long long value) { return WriteSettingText(key, Format("%lld", value)); }

bool WriteSettingFlag(const SettingKey& key, bool on) { return WriteSettingText(key, on ? "1" : "0"); }

bool WriteSettingText(const SettingKey& key, const Text& value) {
    return WriteProfileText(g_iniPath, g_iniSection, key.name, value);
}
