/*
 * Parses the plug-in's plain-text summary into SummaryFigures in three phases. Lines before the
 * tab-separated "Band" header may set the title and contestant. Each row after the header is a
 * band row until the "Total" row. After that, the Dupe, Bad QSO and Score lines are picked up. The
 * parse fails on the first malformed band row, or when the header, the total or the score never
 * appears.
 */
#include "plain_summary.h"

#include <cstdlib>

namespace {

// A text ending in '\n' yields a final empty line, and an empty text yields one empty line; the
// caller skips empty lines.
TextList SplitLines(const Text& text) {
    TextList lines;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == Text::npos) end = text.size();
        Text line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

TextList SplitTabs(const Text& line) {
    TextList fields;
    size_t pos = 0;
    while (true) {
        const size_t tab = line.find('\t', pos);
        // Each field is trimmed, so "Dupe\t 2" gives the fields "Dupe" and "2".
        fields.push_back(Trim(line.substr(pos, tab == Text::npos ? Text::npos : tab - pos)));
        if (tab == Text::npos) break;
        pos = tab + 1;
    }
    return fields;
}

bool IsNumber(const Text& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// "band qsos points dxcc K JA VE VK" (the summary's column order).
bool ReadRow(const TextList& f, SummaryRow& row) {
    // Digits only, so a negative or signed count makes the whole summary unreadable.
    if (f.size() != 8) return false;
    for (size_t i = 1; i < 8; ++i)
        if (!IsNumber(f[i])) return false;
    row.band = f[0];
    row.qsos = std::atoi(f[1].c_str());
    row.points = std::atoi(f[2].c_str());
    row.entities = std::atoi(f[3].c_str());
    // The columns run K, JA, VE, VK, but areas is indexed JA, K, VE, VK, so f[4] (K) goes to
    // areas[1] and f[5] (JA) to areas[0].
    row.areas[1] = std::atoi(f[4].c_str());
    row.areas[0] = std::atoi(f[5].c_str());
    row.areas[2] = std::atoi(f[6].c_str());
    row.areas[3] = std::atoi(f[7].c_str());
    return true;
}

}  // namespace

bool ReadPlainSummary(const Text& text, SummaryFigures& out) {
    // Reset first, so a failed parse still leaves only what this text set.
    out = SummaryFigures();
    const TextList lines = SplitLines(text);
    bool header = false, total = false, score = false;
    for (const Text& raw : lines) {
        const Text line = Trim(raw);
        if (line.empty()) continue;
        if (!header) {
            if (line.compare(0, 22, "SARTG-WW-RTTY Contest ") == 0) out.title = line;
            else if (line.compare(0, 11, "Contestant:") == 0) out.contestant = Trim(line.substr(11));
            else if (line.compare(0, 5, "Band\t") == 0) header = true;
            continue;
        }
        const TextList f = SplitTabs(line);
        if (!total) {
            SummaryRow row;
            // Any line between the header and Total that is not an eight-field row fails the
            // parse.
            if (!ReadRow(f, row)) return false;
            if (row.band == "Total") {
                out.total = row;
                total = true;
            } else {
                out.bands.push_back(row);
            }
            continue;
        }
        if (f.size() == 2 && f[0] == "Dupe" && IsNumber(f[1])) out.dupes = std::atoi(f[1].c_str());
        else if (f.size() == 2 && f[0] == "Bad QSO" && IsNumber(f[1])) out.bad = std::atoi(f[1].c_str());
        else if (line.compare(0, 6, "Score:") == 0) {
            // The score is whatever follows the last '=', e.g. "Score: 10 x 5 = 50" gives 50.
            const size_t eq = line.rfind('=');
            if (eq == Text::npos || !IsNumber(Trim(line.substr(eq + 1)))) return false;
            out.score = std::atoll(Trim(line.substr(eq + 1)).c_str());
            score = true;
        }
    }
    return header && total && score;
}

