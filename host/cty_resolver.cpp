/*
 * Reads the text of a cty.dat country file into tables of entities, exact calls and prefixes, then
 * answers which entity, continent and area digit a call belongs to. Load reads the file whole and
 * hands it to LoadFromText, which resets the resolver and walks the lines with a small state
 * machine. Along the way it records each unreadable entry as a LogProblem and fills m_entities,
 * m_exact, m_prefixes and m_longestPrefix. Resolve only reads those tables: it normalises the
 * call, splits it at '/', picks the deciding part and looks it up through FindExact and
 * FindLongestPrefix, building the answer in Found. On an empty resolver every call comes back not
 * found.
 */
#include "host/cty_resolver.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
// ASCII-only tests, so the result does not depend on the locale; '/' counts as a call character
// because it separates the parts of a call.
bool IsCallChar(char c) { return IsDigit(c) || IsUpper(c) || IsLower(c) || c == '/'; }

// Only ASCII letters change case; every other byte passes through unchanged.
char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Takes its argument by value and returns the changed copy.
Text UpperAscii(Text text) {
    for (char& c : text) c = ToUpper(c);
    return text;
}

// Compares exactly, so callers upper-case the text first: "eu" is rejected, "EU" accepted.
bool IsContinent(const Text& text) {
    static const char* const kContinents[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
    for (const char* c : kContinents)
        if (text == c) return true;
    return false;
}

// Entities the plug-in's windows know under another name than cty.dat's
// primary prefix. Written as EntityKeyFor() compares them: upper case, with
// the letter after a '/' in lower case.
struct KeyRename {
    const char* cty;
    const char* key;
};
// Searched linearly by EntityKeyFor, where the first matching entry wins. Two entries with the
// same key fold two cty.dat entities into one key, so both count as the same entity afterwards.
const KeyRename kKeyRenames[] = {
    {"1A", "1A0"},     // Sovereign Military Order of Malta
    {"VK0M", "VK0"},   // Macquarie Island
    {"HK0/m", "HK0"},  // Malpelo Island
    {"PY0S", "PY0P"},  // St. Peter & St. Paul Rocks
    // The windows have one key each where DXCC now counts two entities.
    {"E5/n", "E5"},    // North Cook Islands
    {"E5/s", "E5"},    // South Cook Islands
    {"FO/a", "FO0"},   // Austral Islands
    {"FO/m", "FO0"},   // Marquesas Islands
    // Names used by earlier editions of cty.dat.
    {"FT5W", "FT/w"},  // Crozet Island
    {"FT5X", "FT/x"},  // Kerguelen Islands
    {"FT5Z", "FT/z"},  // Amsterdam & St. Paul Islands
    {"FR/j", "FT/j"},  // Juan de Nova & Europa
    {"FR/t", "FT/t"},  // Tromelin Island
};

// Designators after a call that say nothing about where the station is.
bool IsIgnoredDesignator(const Text& part) {
    // Compared exactly against the upper-cased parts Resolve passes in. "MM" and "AM" are not
    // listed because Resolve gives them a meaning of their own.
    static const char* const kIgnored[] = {"P", "M", "A", "QRP", "QRPP", "LH"};
    for (const char* d : kIgnored)
        if (part == d) return true;
    return false;
}

// Scans from the end, so "UA9ABC" gives "9" and "3D2AB" gives "2"; a part without any digit gives
// an empty text.
Text LastDigit(const Text& part) {
    for (size_t i = part.size(); i-- > 0;)
        if (IsDigit(part[i])) return Text(1, part[i]);
    return Text();
}

// Drops empty pieces, so "a,,b," gives {"a", "b"} and an empty text gives an empty list.
TextList SplitNonEmpty(const Text& text, char separator) {
    TextList parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        Text part = text.substr(start, end == Text::npos ? Text::npos : end - start);
        if (!part.empty()) parts.push_back(part);
        if (end == Text::npos) break;
        start = end + 1;
    }
    return parts;
}

// One alias of an alias line: "=CALL" or "PREFIX", then overrides.
struct ParsedAlias {
    // Set by a leading '=': the call is looked up as a whole call, not as a prefix.
    bool exact = false;
    Text call;
    // Upper-cased and checked against the seven continent codes before it is stored.
    Text continent;  // from "{..}", else empty
};

// Reads an optional '=', then a run of call characters, then zero or more override groups. For
// example "=vp2v/w1aw(8)[11]{na}" gives exact, "VP2V/W1AW" and "NA". It returns false for an empty
// call, for a call made only of slashes, and for any character after the call that opens no group
// (a blank, for instance). It also fails on a group without its closing character and on an
// unknown continent. On false, `out` may be partly filled, and the caller drops it.
bool ParseAlias(const Text& token, ParsedAlias& out) {
    size_t i = 0;
    out = ParsedAlias();
    if (i < token.size() && token[i] == '=') {
        out.exact = true;
        ++i;
    }
    const size_t callStart = i;
    while (i < token.size() && IsCallChar(token[i])) ++i;
    out.call = UpperAscii(token.substr(callStart, i - callStart));
    // A call such as "/" or "//" has no letters or digits and would match nothing useful.
    if (out.call.empty() || out.call.find_first_not_of('/') == Text::npos) return false;
    while (i < token.size()) {
        char close;
        switch (token[i]) {
        case '(': close = ')'; break;
        case '[': close = ']'; break;
        case '<': close = '>'; break;
        case '{': close = '}'; break;
        // The UTC-offset group opens and closes with the same character, so the search below finds
        // the next '~'.
        case '~': close = '~'; break;
        default: return false;
        }
        // The search starts after the opening character. Apart from the continent group, the
        // contents of a group are not checked.
        const size_t end = token.find(close, i + 1);
        if (end == Text::npos) return false;
        if (token[i] == '{') {
            out.continent = UpperAscii(Trim(token.substr(i + 1, end - i - 1)));
            if (!IsContinent(out.continent)) return false;
        }
        i = end + 1;
    }
    return true;
}

}  // namespace

// Trims the prefix and drops one leading '*'. It then upper-cases everything up to the first '/'
// and lower-cases everything after it, and maps the result through kKeyRenames. So "ft5w" becomes
// "FT5W" and then "FT/w", while "3y/B" becomes "3Y/b" and stays that way.
Text CallResolver::EntityKeyFor(const Text& primaryPrefix) {
    Text key = Trim(primaryPrefix);
    if (!key.empty() && key[0] == '*') key.erase(0, 1);
    const size_t slash = key.find('/');
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = (slash != Text::npos && i > slash) ? ToLower(key[i]) : ToUpper(key[i]);
    for (const KeyRename& rename : kKeyRenames)
        if (key == rename.cty) return rename.key;
    return key;
}

// Opens in binary mode, so the bytes reach LoadFromText as they are in the file. When the file
// cannot be opened, the resolver is reset so no earlier tables survive. When parsing fails,
// LoadFromText has already reset it. `error` may be null.
bool CallResolver::Load(const Text& path, Text* error) {
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in) {
        *this = CallResolver();
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    Text reason;
    // The reason from LoadFromText is prefixed with the path, so the message says which file
    // failed.
    if (!LoadFromText(content.str(), &reason)) {
        if (error) *error = path + ": " + reason;
        return false;
    }
    return true;
}

// Starts from a fresh resolver, which clears the tables and problems of any earlier load.
// `problem` appends to m_problems and never stops the parse, so one bad line costs only its own
// entry.
bool CallResolver::LoadFromText(const Text& content, Text* error) {
    *this = CallResolver();
    auto problem = [this](int line, const Text& message) { m_problems.push_back(LogProblem{line, message}); };

    // Between entities; inside the alias lines of an entity (kept or, when
    // WAE-only, read and dropped); or passing over the rest of an entity
    // whose header could not be read.
    enum class State { Between, Aliases, Skipping } state = State::Between;
    // False for a WAE-only entity: its alias lines are still read up to ';', but they are not
    // stored.
    bool keepAliases = false;
    // Line of the current header; the "not ended by ';'" messages point at it.
    int entityLine = 0;
    // Index in m_entities that stored aliases refer to. It is only used while keepAliases is true.
    size_t entity = 0;

    int lineNumber = 0;
    size_t pos = 0;
    // Each step takes the text up to the next '\n', so a last line without a newline is still
    // read. Setting pos past the end stops the loop.
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == Text::npos) end = content.size();
        const Text line = Trim(content.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (line.empty()) continue;

        // Any colon makes a header line, because alias lines have none. A header that arrives
        // while aliases are still open reports the unfinished entity, whose aliases read so far
        // stay stored.
        if (line.find(':') != Text::npos) {
            if (state == State::Aliases)
                problem(entityLine, Format("the entity begun on line %d is not ended by ';'", entityLine));
            // Stays Skipping until the header passes every check, so the alias lines of a rejected
            // header are passed over quietly up to their ';'.
            state = State::Skipping;
            entityLine = lineNumber;

            TextList fields;
            size_t start = 0;
            // Keeps empty fields. A well-formed header ends with ':', so "Germany: 14: 28: EU:
            // 51.0: -10.0: -1.0: DL:" splits into nine fields, the last one empty.
            for (;;) {
                size_t colon = line.find(':', start);
                fields.push_back(Trim(line.substr(start, colon == Text::npos ? Text::npos : colon - start)));
                if (colon == Text::npos) break;
                start = colon + 1;
            }
            bool extra = false;
            // Allows that trailing colon but rejects any real text after the eighth field.
            for (size_t i = 8; i < fields.size(); ++i) extra = extra || !fields[i].empty();
            if (fields.size() < 8 || extra) {
                problem(lineNumber, "entity line without the eight fields name: CQ: ITU: continent: "
                                    "latitude: longitude: UTC offset: prefix: -- entity skipped");
                continue;
            }
            const Text continent = UpperAscii(fields[3]);
            const Text& primary = fields[7];
            if (fields[0].empty() || !IsContinent(continent)) {
                problem(lineNumber, Format("entity line with name '%s' and continent '%s' -- entity skipped",
                                           fields[0].c_str(), fields[3].c_str()));
                continue;
            }
            // A '*' marks a WAE-only entity; the prefix check below looks at the text after it.
            const bool waeOnly = !primary.empty() && primary[0] == '*';
            const Text prefix = waeOnly ? primary.substr(1) : primary;
            if (prefix.empty() || !std::all_of(prefix.begin(), prefix.end(), IsCallChar)) {
                problem(lineNumber, Format("entity line with prefix '%s' -- entity skipped", primary.c_str()));
                continue;
            }
            state = State::Aliases;
            // A WAE-only entity gets no entry in m_entities, so `entity` keeps pointing at the
            // previous one. keepAliases stops it from being used.
            keepAliases = !waeOnly;
            if (keepAliases) {
                entity = m_entities.size();
                m_entities.push_back(Entity{fields[0], EntityKeyFor(primary), continent});
            }
            continue;
        }

        // Reached by alias lines before the first header or after an entity's ';'.
        if (state == State::Between) {
            problem(lineNumber, "alias line outside an entity -- skipped");
            continue;
        }
        // With no ';' on the line, substr takes the whole line.
        const size_t semicolon = line.find(';');
        const Text aliases = line.substr(0, semicolon);
        // In the Skipping state, or for a WAE-only entity, the line is read only to find its ';'.
        if (state == State::Aliases && keepAliases) {
            for (const Text& raw : SplitNonEmpty(aliases, ',')) {
                const Text token = Trim(raw);
                if (token.empty()) continue;
                ParsedAlias parsed;
                if (!ParseAlias(token, parsed)) {
                    problem(lineNumber, "unreadable alias '" + token + "' -- skipped");
                    continue;
                }
                // Exact calls and prefixes live in separate tables, so "=K1A" and "K1A" can both
                // be stored. Within one table the first entity to claim a text keeps it, and later
                // claims are reported with that entity's name.
                auto& table = parsed.exact ? m_exact : m_prefixes;
                auto inserted = table.emplace(parsed.call, Alias{entity, parsed.continent});
                if (!inserted.second) {
                    problem(lineNumber, Format("'%s' already belongs to %s -- kept there", token.c_str(),
                                               m_entities[inserted.first->second.entity].name.c_str()));
                    continue;
                }
                // The longest stored prefix bounds the lengths FindLongestPrefix has to try.
                if (!parsed.exact) m_longestPrefix = std::max(m_longestPrefix, parsed.call.size());
            }
        }
        // A ';' ends the entity. Anything after it on the same line is reported and not read as
        // aliases.
        if (semicolon != Text::npos) {
            if (!Trim(line.substr(semicolon + 1)).empty())
                problem(lineNumber, "text after ';' -- ignored");
            state = State::Between;
        }
    }
    if (state == State::Aliases)
        problem(entityLine, Format("the entity begun on line %d is not ended by ';'", entityLine));

    // Fails only when no entity was stored. The error quotes the first problem, which usually
    // explains why nothing could be read.
    if (m_entities.empty()) {
        if (error)
            *error = m_problems.empty() ? Text("no entities")
                                        : Format("no entities (line %d: %s)", m_problems[0].line,
                                                 m_problems[0].message.c_str());
        return false;
    }
    return true;
}

const CallResolver::Alias* CallResolver::FindExact(const Text& call) const {
    auto it = m_exact.find(call);
    return it == m_exact.end() ? nullptr : &it->second;
}

// Tries lengths from min(part size, m_longestPrefix) down to 1 and returns the first hit. With
// prefixes "K" and "KH6", "KH6ABC" is tried as "KH6ABC", "KH6AB", "KH6A" and then matches "KH6".
const CallResolver::Alias* CallResolver::FindLongestPrefix(const Text& part) const {
    for (size_t n = std::min(part.size(), m_longestPrefix); n > 0; --n) {
        auto it = m_prefixes.find(part.substr(0, n));
        if (it != m_prefixes.end()) return &it->second;
    }
    return nullptr;
}

// An exact-call entry for the part wins over any prefix.
const CallResolver::Alias* CallResolver::FindPart(const Text& part) const {
    if (const Alias* alias = FindExact(part)) return alias;
    return FindLongestPrefix(part);
}

CallResolver::Resolution CallResolver::Found(const Alias& alias, const Text& areaText) const {
    const Entity& entity = m_entities[alias.entity];
    Resolution r;
    r.found = true;
    r.entityKey = entity.key;
    // A continent override on the alias, such as "{AS}", replaces the entity's own continent.
    r.continent = alias.continent.empty() ? entity.continent : alias.continent;
    r.areaText = areaText;
    return r;
}

CallResolver::Resolution CallResolver::Resolve(const Text& rawCall) const {
    Resolution none;
    // Upper-casing here is what lets the table lookups and the designator checks compare exactly.
    const Text call = UpperAscii(Trim(rawCall));
    if (call.empty() || !std::all_of(call.begin(), call.end(), IsCallChar)) return none;
    // A call made only of slashes gets past the character check but leaves no parts.
    const TextList parts = SplitNonEmpty(call, '/');
    if (parts.empty()) return none;

    // What follows the call: designators, a new area digit, or a location.
    bool mobileAtSea = false;
    Text areaDigit;
    // The first part is always a candidate; only parts after it are tested as designators, area
    // digits or mobile suffixes.
    TextList kept{parts[0]};
    // Rebuilt from non-empty parts, so "W1AW//P" becomes "W1AW" and differs from the call even
    // though both slashes were in it.
    Text withoutDesignators = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        const Text& part = parts[i];
        if (IsIgnoredDesignator(part)) continue;
        withoutDesignators += "/" + part;
        if (part == "MM" || part == "AM")
            mobileAtSea = true;
        else if (part.size() == 1 && IsDigit(part[0]))
            areaDigit = part;
        else
            kept.push_back(part);
    }

    // The part that tells the entity: the shortest one that resolves.
    std::vector<size_t> order(kept.size());
    // Indices of the kept parts; they are sorted by length next so the shortest part is tried
    // first.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so parts of equal length keep their order. For "W1AW/KH6" the order is KH6, then
    // W1AW; for "DL1AB/F" the "F" is tried first.
    std::stable_sort(order.begin(), order.end(),
                     [&kept](size_t a, size_t b) { return kept[a].size() < kept[b].size(); });
    const Alias* alias = nullptr;
    // Defaults to the shortest part, so the area digit can still come from it when no part
    // resolves.
    Text decider = kept[order[0]];
    for (size_t i : order) {
        if ((alias = FindPart(kept[i])) != nullptr) {
            decider = kept[i];
            break;
        }
    }
    const Text area = areaDigit.empty() ? LastDigit(decider) : areaDigit;

    // Tried on the full call, designators included, and before the mobile check. An exact-call
    // entry therefore wins even for a "/MM" call.
    if (const Alias* exact = FindExact(call)) return Found(*exact, area);
    // Maritime and aeronautical mobile stations get no entity but keep their area text.
    if (mobileAtSea) {
        none.areaText = area;
        return none;
    }
    // Only tried when designators were dropped; otherwise it would repeat the lookup above.
    if (withoutDesignators != call)
        if (const Alias* exact = FindExact(withoutDesignators)) return Found(*exact, area);

    // "/digit": the digit takes the place of the last digit of the deciding
    // part, which is then looked up by its prefix alone (an exact-call entry
    // of the call so made would name another station). A part without a
    // digit keeps its entity.
    if (!areaDigit.empty()) {
        // For "UA9ABC/3" the decider is "UA9ABC" and its last digit is at index 2, so "UA3ABC" is
        // looked up by prefix alone. If no prefix matches, alias becomes null and the call is not
        // found, even though FindPart had resolved it. A decider without a digit keeps the alias
        // FindPart gave it.
        const size_t last = decider.find_last_of("0123456789");
        if (last != Text::npos) {
            Text moved = decider;
            moved[last] = areaDigit[0];
            alias = FindLongestPrefix(moved);
        }
    }
    if (!alias) {
        none.areaText = area;
        return none;
    }
    return Found(*alias, area);
}

// Unresolved calls get the empty texts of a default Resolution. Each QSO also takes its area text,
// while the log's own call takes only entity and continent.
void ResolveLog(const CallResolver& resolver, HostLog& log) {
    const CallResolver::Resolution own = resolver.Resolve(log.ownCall);
    log.ownCountry = own.entityKey;
    log.ownContinent = own.continent;
    for (HostQso& qso : log.qsos) {
        const CallResolver::Resolution r = resolver.Resolve(qso.call);
        qso.country = r.entityKey;
        qso.continent = r.continent;
        qso.areaText = r.areaText;
    }
}
