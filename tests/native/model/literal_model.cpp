/*
 * Scores an RTTY contest log held in memory, and copies rejected and duplicate contacts into a
 * bad-QSO text file. ResetStats clears the log, the band list and the per-slot tables, reads the
 * host version, names the bad-QSO file after the contest end and truncates that file to its
 * header. AddData checks a contact, writes a reason line for each reject or dupe and stores every
 * contact it accepts, dupes included. RemoveData deletes one record and rewrites the file,
 * CheckCall answers a code for a contact not yet logged, and GetResult rebuilds the text or HTML
 * summary. AddData writes no bad-QSO lines while badQsoFileName is empty, so ResetStats has to run
 * first for the file to fill. Only GetResult refills the per-slot multiplier tables; RemoveData
 * and ResetStats only clear them.
 */
#include "model/literal_model.h"

#include <dirent.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace literal {

// Closing credit of the summary; the text form shows it only together with the rate lines.
const char* const kCredit = "Scored by Stats.dll, SARTG-WW-RTTY";

namespace {

// Accepted band names by slot index. Slots 0 and 1 both hold "80m", so BandValid rejects "160m",
// while kSlotLabels still maps "160m" to slot 0 and ResetStats labels both of the first
// worked-with rows "80m".
const char* const kBandRules[] = {"80m", "80m", "40m", "20m", "15m", "10m"};
const char* const kModeRules[] = {"RTTY"};
const char* const kSlotLabels[] = {"160m", "80m", "40m", "20m", "15m", "10m"};

// First line of every bad-QSO file; it holds "UBN" after position 0, which keeps it out of
// GetResult's bad-QSO count.
const char* const kHeader = "SARTG-WW-RTTY Contest UBN file";

// Null host strings become empty, so every later comparison works on std::string.
std::string S(const char* text) { return text ? std::string(text) : std::string(); }

// Folds ASCII letters only; every other byte compares exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// CContestRules::Contains: the first entry equal ignoring case.
int Contains(const char* const* table, int count, const char* name) {
    const std::string n = S(name);
    for (int i = 0; i < count; ++i)
        if (SameIgnoringCase(table[i], n)) return 1;
    return 0;
}
// A null name becomes "" and matches no entry; for example "20M" passes and "160m" does not.
int BandValid(const char* band) { return Contains(kBandRules, 6, band); }
int ModeValid(const char* mode) { return Contains(kModeRules, 1, mode); }

bool HasText(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// The attribute lets the compiler check the arguments against the format string as it does for
// printf.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // This first pass only measures: with a null buffer vsnprintf returns the length without the
    // terminator. The copy is taken beforehand because a va_list that has been consumed cannot be
    // used again.
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // One extra byte makes room for the terminator vsnprintf always writes; the resize below then
    // trims it so size() equals the text length.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, again);
    va_end(again);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Only K, VE, VK and JA carry an area. Each digit in areaText overwrites the one before, so the
// last digit wins ("12" gives 2), and text without digits leaves the field as it was.
void SetCallArea(Record& r, const std::string& country, const std::string& areaText) {
    int* field;
    if (country == "K") field = &r.areaK;
    else if (country == "VE") field = &r.areaVE;
    else if (country == "VK") field = &r.areaVK;
    else if (country == "JA") field = &r.areaJA;
    else return;
    for (size_t i = 0; i < areaText.size(); ++i)
        if (areaText[i] >= '0' && areaText[i] <= '9') *field = areaText[i] - '0';
}

// Compares with case, so "ua9" does not count.
int UsesRussianUi(const std::string& country) {
    return country == "UA" || country == "UA2" || country == "UA2/f" || country == "UA9" || country == "UN" ||
           country == "UR" || country == "EU";
}

// Two null times are equal whatever their values. Otherwise the day counts must be equal or have
// identical bits, so two NaNs with the same bits also match.
bool TimesEqual(const DateTime& a, const DateTime& b) {
    if (a.GetStatus() != b.GetStatus()) return false;
    if (a.GetStatus() == DateTime::Status::Null) return true;
    const double x = a.Days(), y = b.Days();
    return x == y || std::memcmp(&x, &y, sizeof x) == 0;
}

// Outside texts in the HTML summary: the five characters HTML gives meaning to.
std::string HtmlText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (c == '\'') out += "&#39;";
        else out += c;
    }
    return out;
}

// Keeps each bad-QSO entry on a single line, since ReadLines later splits the file at LF.
std::string Blanked(std::string text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') text[i] = ' ';
    return text;
}

// The file's lines as a text-mode reader gives them: without the LF and
// without a CR just before it. False when the file cannot be opened.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string content;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    std::fclose(f);
    std::string line;
    for (size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\n') {
            // Only a CR that comes just before an LF is dropped; a CR inside a line, or at the end
            // of a last line with no LF, stays.
            if (!line.empty() && line[line.size() - 1] == '\r') line.erase(line.size() - 1);
            lines.push_back(line);
            line.clear();
        } else {
            line += content[i];
        }
    }
    // A last line with no trailing LF is still returned; an empty file gives no lines but still
    // returns true.
    if (!line.empty()) lines.push_back(line);
    return true;
}

// A null file is ignored, so callers may pass the result of a failed fopen; every line ends in
// CRLF.
void WriteLine(FILE* f, const std::string& line) {
    if (!f) return;
    std::fwrite(line.data(), 1, line.size(), f);
    std::fwrite("\r\n", 1, 2, f);
}

// The host's settings file is looked for with the pattern hostFolder +
// "*.ini"; the folder is what stands before the last "/" or "\".
bool HostFolderHasVoktIni(const std::string& hostFolder) {
    // Example: "C:\\Vokt\\" gives the folder "C:/Vokt/" and an empty prefix; "" or a name without
    // separators searches "." and uses the whole argument as the prefix.
    std::string folder = ".", prefix = hostFolder;
    const size_t cut = hostFolder.find_last_of("/\\");
    if (cut != std::string::npos) {
        folder = hostFolder.substr(0, cut + 1);
        prefix = hostFolder.substr(cut + 1);
        for (size_t i = 0; i < folder.size(); ++i)
            if (folder[i] == '\\') folder[i] = '/';
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool matched = false;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // A name must hold the prefix plus ".ini". Prefix and extension compare without case, but
        // "Vokt2.ini" must appear with exact case somewhere in the name, so "MyVokt2.ini" matches
        // and "vokt2.ini" does not.
        if (name.size() < prefix.size() + 4) continue;
        if (!SameIgnoringCase(name.substr(0, prefix.size()), prefix)) continue;
        if (!SameIgnoringCase(name.substr(name.size() - 4), ".ini")) continue;
        if (HasText(name, "Vokt2.ini")) {
            matched = true;
            break;
        }
    }
    closedir(dir);
    return matched;
}

}  // namespace

Model::Model(std::string folder) : fileFolder(std::move(folder)) {}

// Returns 0 for a rejected contact, which goes to the bad-QSO file and is not stored, and 1 for a
// stored one, dupes included.
int Model::AddData(const char* ownCallArg, const char* call, const HostDateTime* qsoTime, unsigned frequencyHz,
                   const char* mode, const char* rstSent, const char* rstRcvd, const char* nrSent,
                   const char* nrRcvd, const char* areaText, const char* country, const char* continent,
                   const char* band) {
    // 1. Open the bad-QSO file for appending.
    FILE* file = badQsoFileName.empty() ? nullptr : std::fopen(BadQsoPath().c_str(), "ab");
    // 2. A fresh record.
    Record r;
    r.time = DateTime::FromHost(qsoTime);
    // The division truncates: 14085500 Hz gives 14085 kHz.
    r.freqKHz = static_cast<int>(frequencyHz / 1000u);
    r.notCounted = 0;
    r.dupe = 0;
    r.bad = 0;
    const std::string when = r.time.Format("%Y-%m-%d %H%M");
    // A bad-QSO line is "QSO:" followed by the fields in fixed order, joined by two spaces, with
    // CR and LF blanked and the reason at the end. RemoveData later finds these lines by the call
    // and by the " HHMM " that the when text leaves inside them.
    auto badLine = [&](const char* reason) {
        std::string line = "QSO:  " + Printf("%d", r.freqKHz) + "  " + Blanked(S(mode)) + "  " + Blanked(when) +
                           "  " + Blanked(S(ownCallArg)) + "  " + Blanked(S(rstSent)) + "  " +
                           Blanked(S(nrSent)) + "  " + Blanked(S(call)) + "  " + Blanked(S(rstRcvd)) + "  " +
                           Blanked(S(nrRcvd)) + reason;
        WriteLine(file, line);
    };
    // Closes the file on every return path.
    auto finish = [&](int result) {
        if (file) std::fclose(file);
        return result;
    };
    // 3 to 5. Band, mode and numbers.
    if (!BandValid(band)) {
        // The checks run band, then mode, then numbers, so each rejected contact gets exactly one
        // reason line.
        badLine("   WRONG BAND !!!");
        return finish(0);
    }
    if (!ModeValid(mode)) {
        badLine("   WRONG MODE !!!");
        return finish(0);
    }
    // An empty or null serial number on either side rejects the contact.
    if (S(nrRcvd).empty() || S(nrSent).empty()) {
        badLine("   NO RX NUMBER !!!");
        return finish(0);
    }
    // 6. The band, once.
    bool known = false;
    // Distinct band names in first-seen order; GetResult later sorts this list in place.
    for (size_t i = 0; i < bandsUsed.size(); ++i)
        if (bandsUsed[i] == S(band)) known = true;
    if (!known) bandsUsed.push_back(S(band));
    // 7. The record.
    r.call = S(call);
    r.band = S(band);
    r.mode = S(mode);
    r.continent = S(continent);
    r.rstRcvd = S(rstRcvd);
    r.rstSent = S(rstSent);
    r.nrRcvd = S(nrRcvd);
    r.nrSent = S(nrSent);
    r.country = S(country);
    SetCallArea(r, S(country), S(areaText));
    // 8. Dupe walk.
    for (size_t i = 0; i < log.size(); ++i) {
        // A match on call, band and mode makes a dupe. It is still stored and AddData still
        // returns 1, but notCounted keeps it out of points and multipliers, and GetResult counts
        // it only in the Dupe total.
        if (log[i].call == r.call && log[i].band == r.band && log[i].mode == r.mode) {
            r.dupe = 1;
            r.notCounted = 1;
            badLine("   DUPE !!!");
            break;
        }
    }
    // 9, 10.
    log.push_back(r);
    return finish(1);
}

// Always returns 1, even when no record matched.
int Model::RemoveData(const char* call, const HostDateTime* qsoTime, const char* mode, const char* band) {
    const std::string keyCall = S(call), keyBand = S(band), keyMode = S(mode);
    const DateTime keyTime = DateTime::FromHost(qsoTime);
    for (size_t i = 0; i < log.size(); ++i) {
        // The time must match too (see TimesEqual), and only the first matching record is erased.
        if (log[i].call == keyCall && log[i].band == keyBand && log[i].mode == keyMode &&
            TimesEqual(log[i].time, keyTime)) {
            // callAreaResets counts the removals made while the call-area window is flagged open.
            if (callAreaWindowOpen) ++callAreaResets;
            log.erase(log.begin() + static_cast<long>(i));
            break;
        }
    }
    // Rewrite: read, (tables), write.
    const std::string lineCall = Blanked(keyCall), when = keyTime.Format("%H%M");
    const std::string timeKey = " " + when + " ";
    // With a null or all-blank call, or an empty time text, no line is dropped.
    const bool namesLines = call != nullptr && lineCall.find_first_not_of(' ') != std::string::npos && !when.empty();
    std::vector<std::string> lines, kept;
    ReadLines(BadQsoPath(), lines);
    // Index 0 is skipped as the old header, and a fresh header is written below. If the file
    // cannot be read, kept stays empty and the rewrite leaves only the header.
    for (size_t i = 1; i < lines.size(); ++i) {
        if (namesLines && HasText(lines[i], lineCall) && HasText(lines[i], timeKey)) continue;
        kept.push_back(lines[i]);
    }
    // An empty log also drops the band list and every slot table.
    if (log.empty()) {
        bandsUsed.clear();
        for (int s = 0; s < 6; ++s) {
            slotMults[s].clear();
            slotAreasJA[s].clear();
            slotAreasK[s].clear();
            slotAreasVE[s].clear();
            slotAreasVK[s].clear();
        }
    }
    if (!badQsoFileName.empty()) {
        FILE* f = std::fopen(BadQsoPath().c_str(), "wb");
        if (f) {
            WriteLine(f, kHeader);
            for (size_t i = 0; i < kept.size(); ++i) WriteLine(f, kept[i]);
            std::fclose(f);
        }
    }
    // refreshPending is used up by the next CheckCall made while the setup window is open, which
    // then counts one post.
    refreshPending = 1;
    if (setupWindowOpen) ++postsSent;
    return 1;
}

// The codes as computed: cannotJudge for a band mismatch or an invalid band or mode; 1 for an
// empty country; 0 when any record has the same call and band (mode is not compared here); 2 when
// no record on the band has the same country; 1 for countries without call areas; then 1 or 3 by
// call area.
int Model::CheckCall(const char* call, const char* mode, const char* areaText, const char* country,
                     const char* continent, const char* band, const char* compareBand) {
    // 1. Heartbeat.
    if (setupWindowOpen && refreshPending == 1) {
        refreshPending = 0;
        ++postsSent;
    }
    // 2 to 4.
    const int cannotJudge = (hostVersion == "2.19" || hostVersion == "2.20") ? 1 : 4;
    // The band mismatch is checked only when both names are given.
    if (band != nullptr && compareBand != nullptr && !SameIgnoringCase(band, compareBand)) return cannotJudge;
    if (!BandValid(band) || !ModeValid(mode)) return cannotJudge;
    // 5, 6.
    Record r;
    r.call = S(call);
    r.band = S(band);
    r.mode = S(mode);
    r.continent = S(continent);
    r.country = S(country);
    // An empty country answers 1 before any dupe or multiplier check.
    if (r.country.empty()) return 1;
    // 7.
    SetCallArea(r, S(country), S(areaText));
    // 8. Dupe.
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].call == r.call && log[i].band == r.band) return 0;
    // 9. Entity.
    bool entityWorked = false;
    // A country not yet worked on this band answers 2.
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].band == r.band && log[i].country == r.country) {
            entityWorked = true;
            break;
        }
    }
    if (!entityWorked) return 2;
    // 10.
    if (r.country != "K" && r.country != "VE" && r.country != "VK" && r.country != "JA") return 1;
    // 11. Call area.
    int answer = 1;
    // Only the families in which the new contact has an area (not -1) are compared, and the first
    // same-band record that shares that area answers 1. Example: K area 3 with a K3 already on 20m
    // gives 1; with only a K1 on 20m it gives 3.
    for (size_t i = 0; i < log.size(); ++i) {
        const Record& e = log[i];
        if (e.band != r.band) continue;
        if (r.areaJA != -1 && r.areaJA == e.areaJA) return 1;
        if (r.areaVE != -1 && r.areaVE == e.areaVE) return 1;
        if (r.areaVK != -1 && r.areaVK == e.areaVK) return 1;
        if (r.areaK != -1 && r.areaK == e.areaK) return 1;
        answer = 3;
    }
    return answer;
}

// Always returns 1. The start gives day.month and the year, the end gives day.month.year; a start
// on 19 August 2017 gives "19.08" and "2017".
int Model::ResetStats(const char* hostFolderArg, int cabrilloExport, const char* ownCallArg,
                      const HostDateTime* contestStart, const HostDateTime* contestEnd, const char* ownCountryArg,
                      const char* ownContinentArg) {
    // 1, 2.
    hostFolder = S(hostFolderArg);
    const DateTime start = DateTime::FromHost(contestStart);
    const DateTime end = DateTime::FromHost(contestEnd);
    startDate = start.Format("%d.%m");
    contestYear = start.Format("%Y");
    endDate = end.Format("%d.%m.%Y");
    // 3. Host version.
    if (!HostFolderHasVoktIni(hostFolder)) {
        // With no matching file name in the host folder, hostVersion becomes "Vokt".
        hostVersion = "Vokt";
    } else {
        std::vector<std::string> lines;
        // The version is read from Vokt2.ini in the current folder, not the host folder. An
        // unreadable file, or one with no line holding "Vokt=", leaves hostVersion as it was.
        if (ReadLines("Vokt2.ini", lines)) {
            for (size_t i = 0; i < lines.size(); ++i) {
                if (HasText(lines[i], "Vokt=")) {
                    // Takes everything after the line's first five characters, which is the
                    // version only when the line starts with "Vokt="; "Version Vokt=2.19" gives
                    // "on Vokt=2.19".
                    hostVersion = lines[i].substr(5);
                    break;
                }
            }
        }
    }
    // 4.
    log.clear();
    // Clears everything that GetResult and CheckCall read, so a new log starts empty.
    bandsUsed.clear();
    for (int s = 0; s < 6; ++s) {
        slotMults[s].clear();
        slotAreasJA[s].clear();
        slotAreasK[s].clear();
        slotAreasVE[s].clear();
        slotAreasVK[s].clear();
    }
    // 5, 6.
    ownCountry = S(ownCountryArg);
    ownContinent = S(ownContinentArg);
    ownCall = S(ownCallArg);
    // This only ever sets the flag to 1, so once set it survives later resets with other
    // countries.
    if (UsesRussianUi(S(ownCountryArg))) russianUi = 1;
    // 7.
    for (int s = 0; s < 6; ++s) {
        // Each row becomes its slot's band label followed by four "-" placeholders.
        workedWithRows[s].clear();
        workedWithRows[s].push_back(kBandRules[s]);
        for (int k = 0; k < 4; ++k) workedWithRows[s].push_back("-");
    }
    // 8 (9: no header editor and no windows here).
    outputMode = cabrilloExport;
    // 10, 11.
    badQsoFileName = "BadQSO_StatsSARTGWWRTTY_" + end.Format("%d_%m_%Y") + ".txt";
    // The name uses only the day, month and year of the end, as in "_20_08_2017.txt". Opening with
    // "wb" truncates an existing file down to the header line.
    FILE* f = std::fopen(BadQsoPath().c_str(), "wb");
    if (f) {
        WriteLine(f, kHeader);
        std::fclose(f);
    }
    return 1;
}

// Rebuilds resultText from scratch on each call and returns a reference to that member.
const std::string& Model::GetResult(int* result) {
    // 1. Start.
    std::string& out = resultText;
    out.clear();
    const size_t n = log.size();
    double reference = 0.0;
    // Rates are measured back from the time of the last logged record, and only when outputMode is
    // 0.
    if (!outputMode && n >= 1) reference = log[n - 1].time.Days();

    // 2. Heading.
    const std::string title = "    SARTG-WW-RTTY Contest " + startDate + "-" + endDate;
    // html chooses the HTML table; otherwise the output is a tab-separated text table with CRLF
    // line ends.
    if (html) {
        out += "<html><head><style>table{ width:100%; }table, th, td{ border: 1px solid black; border-collapse: "
               "collapse; }th, td{ padding: 1px; text-align: middle; }th,td{ background-color: #fffac6; color: "
               "black}</style></head><body>";
        out += Printf("<center><b>%s</b></center><center>Contestant:  <b>%s</center></b><table>", title.c_str(),
                      HtmlText(ownCall).c_str());
        out += Printf("<tr><th> %s</th><th> %s</th><th> %s</th><th> %s</th><th> %s</th><th> %s</th><th> "
                      "%s</th><th> %s</th></tr>",
                      "Band", "QSOs", "Points", "DXCC", "K", "JA", "VE", "VK");
    } else {
        out += Printf("\t   SARTG-WW-RTTY Contest %s-%s \r\n\t       Contestant: %s\r\nBand\tQSOs\tPoints\tDXCC\t K "
                      "\tJA\tVE\tVK\r\n",
                      startDate.c_str(), endDate.c_str(), ownCall.c_str());
    }

    // 3. Band order: exchange sort on the names filled with "0" to 20.
    if (bandsUsed.size() >= 2) {
        // Swaps when the earlier padded name is smaller, which gives descending order. At the
        // first position where "80m" and "160m" differ, "80m" still has a padding zero where
        // "160m" has its 1, so the order becomes 160m, 80m, 40m, 20m, 15m, 10m.
        for (size_t i = 0; i + 1 < bandsUsed.size(); ++i) {
            for (size_t j = i + 1; j < bandsUsed.size(); ++j) {
                std::string a = bandsUsed[i], b = bandsUsed[j];
                while (a.size() < 20) a = "0" + a;
                while (b.size() < 20) b = "0" + b;
                if (std::strcmp(a.c_str(), b.c_str()) < 0) std::swap(bandsUsed[i], bandsUsed[j]);
            }
        }
    }

    // 4. Bad QSOs.
    badQsoCount = 0;
    std::vector<std::string> fileLines;
    if (ReadLines(BadQsoPath(), fileLines)) {
        for (size_t k = 0; k < fileLines.size(); ++k) {
            const std::string& line = fileLines[k];
            bool marked = false;
            // Lines holding "DUPE" or "UBN" after position 0 are not counted, which leaves out
            // dupe lines and the header; every other line counts as one bad QSO.
            for (size_t pos = 1; pos < line.size(); ++pos)
                if (line.compare(pos, 4, "DUPE") == 0 || line.compare(pos, 3, "UBN") == 0) marked = true;
            if (!marked) ++badQsoCount;
        }
    }

    // 5. One pass per band.
    int totalQsos = 0, totalPoints = 0, totalDupes = 0, totalEntities = 0;
    int totalJA = 0, totalK = 0, totalVE = 0, totalVK = 0;
    int hourQsos = 0, hourPoints = 0, tenQsos = 0, tenPoints = 0;
    // lastPoints ends as the points of the last counted record, in log order, on the band of the
    // last logged record.
    int lastPoints = 0;
    for (size_t b = 0; b < bandsUsed.size(); ++b) {
        const std::string& band = bandsUsed[b];
        int slot = -1;
        // A band not found in kSlotLabels gets slot -1; it adds to the counts but to no slot
        // table.
        for (int s = 0; s < 6; ++s)
            if (band == kSlotLabels[s]) slot = s;
        // This band's slot tables are rebuilt from the log below.
        if (slot >= 0) {
            slotMults[slot].clear();
            slotAreasJA[slot].clear();
            slotAreasK[slot].clear();
            slotAreasVE[slot].clear();
            slotAreasVK[slot].clear();
        }
        std::vector<std::string> entities, areasJA, areasK, areasVE, areasVK;
        int qsos = 0, own = 0, continent = 0, other = 0, dupes = 0;
        int distinctEntities = 0, distinctJA = 0, distinctK = 0, distinctVE = 0, distinctVK = 0;
        const std::string lastBand = n ? log[n - 1].band : std::string();

        for (size_t k = 0; k < n; ++k) {
            const Record& e = log[k];
            // Records with an empty call are skipped entirely. Dupes are tallied before notCounted
            // drops them from points and multipliers.
            if (e.band != band || e.call.empty()) continue;
            dupes += e.dupe;
            if (e.notCounted != 0) continue;
            ++qsos;
            int points;
            // Own country scores 5, own continent 10, anything else 15.
            if (e.country == ownCountry) {
                ++own;
                points = 5;
            } else if (e.continent == ownContinent) {
                ++continent;
                points = 10;
            } else {
                ++other;
                points = 15;
            }
            if (e.band == lastBand) lastPoints = points;
            if (!outputMode && n >= 1) {
                const double diff = reference - e.time.Days();
                // diff is in days and times 1440 turns it into minutes. The small constant is
                // added with diff's sign before truncating, so an age a hair short of a whole
                // minute counts as that minute. A record 9 minutes before the last one counts in
                // both rates; one 30 minutes before counts only in the hourly rate.
                const double half = diff < 0 ? -5.787037037037037e-6 : 5.787037037037037e-6;
                const double age = std::trunc((diff + half) * 1440.0);  // whole minutes
                if (age < 60) {
                    ++hourQsos;
                    hourPoints += points;
                }
                if (age < 10) {
                    ++tenQsos;
                    tenPoints += points;
                }
            }
            // Each new country on this band is one multiplier and is also listed in slotMults.
            bool seen = false;
            for (size_t m = 0; m < entities.size(); ++m)
                if (entities[m] == e.country) seen = true;
            if (!seen) {
                entities.push_back(e.country);
                if (slot >= 0) slotMults[slot].push_back(e.country);
                ++distinctEntities;
            }
            struct Family {
                int area;
                const char* prefix;
                std::vector<std::string>* seenList;
                std::vector<std::string>* slotList;
                int* count;
            };
            // Area families in the order JA, K, VE, VK, where -1 means no area. Each new area
            // number per family and band is one multiplier, listed as prefix plus digit, such as
            // "K1", in slotMults and in that family's slot table.
            Family families[4] = {
                {e.areaJA, "JA", &areasJA, slot >= 0 ? &slotAreasJA[slot] : nullptr, &distinctJA},
                {e.areaK, "K", &areasK, slot >= 0 ? &slotAreasK[slot] : nullptr, &distinctK},
                {e.areaVE, "VE", &areasVE, slot >= 0 ? &slotAreasVE[slot] : nullptr, &distinctVE},
                {e.areaVK, "VK", &areasVK, slot >= 0 ? &slotAreasVK[slot] : nullptr, &distinctVK},
            };
            for (int f = 0; f < 4; ++f) {
                if (families[f].area == -1) continue;
                const std::string areaText = Printf("%i", families[f].area);
                bool areaSeen = false;
                for (size_t m = 0; m < families[f].seenList->size(); ++m)
                    if ((*families[f].seenList)[m] == areaText) areaSeen = true;
                if (!areaSeen) {
                    families[f].seenList->push_back(areaText);
                    if (slot >= 0) {
                        slotMults[slot].push_back(families[f].prefix + areaText);
                        families[f].slotList->push_back(families[f].prefix + areaText);
                    }
                    ++*families[f].count;
                }
                // Only the first family with an area is looked at for each record.
                break;  // first match only
            }
        }
        // Band points come from the three tallies: 2 own, 3 continent and 1 other give 10 + 30 +
        // 15 = 55.
        const int points = 5 * own + 10 * continent + 15 * other;
        if (html)
            out += Printf("<tr><th> <center>%s</center></th><td><center>%i</center></td><td><center>%i</center></"
                          "td><td><center>%i</center></td><td><center>%i</center></td><td><center>%i</center></"
                          "td><td><center>%i</center></td><td><center>%i</center></td></tr>",
                          HtmlText(band).c_str(), qsos, points, distinctEntities, distinctK, distinctJA, distinctVE,
                          distinctVK);
        else
            out += Printf("%s\t %i\t %i\t %i\t %i\t %i\t %i\t %i\r\n", band.c_str(), qsos, points, distinctEntities,
                          distinctK, distinctJA, distinctVE, distinctVK);
        // The totals feed the score: total points times the sum of entities and the four area
        // counts, taken in 64 bits (400 points with 15 multipliers give 6000).
        totalQsos += qsos;
        totalPoints += points;
        totalDupes += dupes;
        totalEntities += distinctEntities;
        totalJA += distinctJA;
        totalK += distinctK;
        totalVE += distinctVE;
        totalVK += distinctVK;
    }

    // 6. Score, in 64 bits.
    const long long score = static_cast<long long>(totalPoints) *
                            (static_cast<long long>(totalEntities) + totalK + totalJA + totalVE + totalVK);

    // 7. Tail.
    if (html) {
        // The HTML tail always has the score and rate rows; the ten-minute figures are multiplied
        // by 6 to give an hourly rate. The text tail shows the rates and the credit only when
        // outputMode is 0 and the log is not empty.
        out += Printf("<tr><th> <center>%s</center></th><td><center>%i</center></td><td><center>%i</center></"
                      "td><td><center>%i</center></td><td><center>%i</center></td><td><center>%i</center></"
                      "td><td><center>%i</center></td><td><center>%i</center></td></tr>",
                      "Total", totalQsos, totalPoints, totalEntities, totalK, totalJA, totalVE, totalVK);
        out += Printf("<tr><th> <center>%s</center></th><td><center>%i</center></td><td colspan=8> </td></tr>",
                      "Dupe", totalDupes);
        out += Printf("<tr><th> <center>%s</center></th><td><center>%i</center></td><td colspan=8> </td></tr>",
                      "Bad QSO", badQsoCount);
        out += Printf("<tr><th>%s</th><td colspan=9><center>%i * (%i + %i + %i + %i + %i ) = %lld</center></td></tr>",
                      "Score:", totalPoints, totalEntities, totalK, totalJA, totalVE, totalVK, score);
        out += Printf("<tr><th>%s</small></th><td colspan=9><center>%5i</center></td></tr>", "Last QSO points:",
                      lastPoints);
        out += Printf("<th colspan=10><center>%s</center></th></tr>", "Rate");
        out += Printf("<tr><th> %s </th><td colspan=9><center>%5i /%i</center></td></tr>",
                      "Hourly (10min/1 hour) QSO rate:", hourQsos, 6 * tenQsos);
        out += Printf("<tr><th> %s </th><td colspan=9><center>%5i /%i</center></td></tr>",
                      "Hourly (10min/1 hour) pts rate:", hourPoints, 6 * tenPoints);
        out += "</table><h6 align=right>";
        out += kCredit;
        out += "</h6></body></html>";
    } else {
        out += Printf("Total\t %i\t %i\t %i\t %i\t %i\t %i\t %i\r\nDupe\t %i\r\nBad QSO\t %i\r\n\r\nScore: "
                      "%i*(%i+%i+%i+%i+%i) = %lld\r\n",
                      totalQsos, totalPoints, totalEntities, totalK, totalJA, totalVE, totalVK, totalDupes,
                      badQsoCount, totalPoints, totalEntities, totalK, totalJA, totalVE, totalVK, score);
        if (!outputMode && n >= 1) {
            out += Printf("\r\nHourly (10min) QSO rate: %5i (%i) QSOs/hour\r\nHourly (10min) pts rate: %5i (%i) "
                          "points/hour\r\n\r\nLast QSO: %i points\r\n\r\n",
                          hourQsos, 6 * tenQsos, hourPoints, 6 * tenPoints, lastPoints);
            out += kCredit;
        }
    }

    // 8 (the settings file is the engine's business), 10.
    claimedScore = score;
    // claimedScore keeps the score of the latest summary; *result, when given, is set to -1.
    if (result) *result = -1;
    return out;
}

}  // namespace literal
