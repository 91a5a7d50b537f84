// The soapbox's three forms and the conversions between them
// (reports/cabrillo_header.h): what the editor shows, what the settings
// file keeps and what the SOAPBOX tag writes; and the table of the
// header's fields.
#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "engine/settings.h"
#include "reports/cabrillo_header.h"

namespace {

// The line breaks of a text with CR and LF made visible.
Text Shown(const Text& text) { return ReplaceAll(ReplaceAll(text, "\r", "\\r"), "\n", "\\n"); }

TEST(SoapBoxForms, FromTheEditorToTheSettingsToTheFileAndBack) {
    const Text line(300, 'x');
    struct Case {
        const char* what;
        Text display;       // as typed
        Text stored;        // the settings value
        Text file;          // the value of the SOAPBOX tag
        Text displayAgain;  // what the next editor shows
    } cases[] = {
        {"empty", "", "", "", ""},
        {"one line", "Fine conditions", "Fine conditions", "Fine conditions", "Fine conditions"},
        {"two lines (Enter in the edit box)", "Fine conditions\r\n73 to all", "Fine conditions<CR><LF>73 to all",
         "Fine conditions\r\nSOAPBOX: 73 to all", "Fine conditions\r\n73 to all"},
        {"CR alone", "a\rb", "a<CR>b", "a\r\nSOAPBOX: b", "a\rb"},
        {"LF alone: a line of its own", "a\nb", "a<LF>b", "a\r\nSOAPBOX: b", "a\nb"},
        {"LF before CR: two breaks", "a\n\rb", "a<LF><CR>b", "a\r\nSOAPBOX: \r\nSOAPBOX: b", "a\n\rb"},
        {"an empty line between", "a\r\n\r\nb", "a<CR><LF><CR><LF>b", "a\r\nSOAPBOX: \r\nSOAPBOX: b",
         "a\r\n\r\nb"},
        {"breaks at either end", "\r\na\r\n", "<CR><LF>a<CR><LF>", "\r\nSOAPBOX: a\r\nSOAPBOX: ", "\r\na\r\n"},
        {"only a break", "\r\n", "<CR><LF>", "\r\nSOAPBOX: ", "\r\n"},
        {"long lines, longer than a settings buffer", line + "\r\n" + line + "\r\n" + line,
         line + "<CR><LF>" + line + "<CR><LF>" + line,
         line + "\r\nSOAPBOX: " + line + "\r\nSOAPBOX: " + line, line + "\r\n" + line + "\r\n" + line},
        {"8-bit text unchanged", "\xD0\xE0\xE9\xEE\xED\r\n\xFF", "\xD0\xE0\xE9\xEE\xED<CR><LF>\xFF",
         "\xD0\xE0\xE9\xEE\xED\r\nSOAPBOX: \xFF", "\xD0\xE0\xE9\xEE\xED\r\n\xFF"},
        {"markers in other letter case stay text", "<cr><Lf>", "<cr><Lf>", "<cr><Lf>", "<cr><Lf>"},
        {"half a marker on each side of a break", "<C\rR>", "<C<CR>R>", "<C\r\nSOAPBOX: R>", "<C\rR>"},
        // The stored form cannot tell a marker typed as text from a line
        // break: it comes back as a break.
        {"a marker typed as text", "a<CR>b<LF>c", "a<CR>b<LF>c", "a\r\nSOAPBOX: b\r\nSOAPBOX: c", "a\rb\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.what) + ": '" + Shown(c.display) + "'");
        const SoapBoxStored stored = ToStored(SoapBoxDisplay{c.display});
        EXPECT_EQ(stored.text, c.stored);
        EXPECT_EQ(ToFile(stored).text, c.file);
        EXPECT_EQ(ToDisplay(stored).text, c.displayAgain);
        // The stored form is one settings line, and every line break of the
        // file form starts a SOAPBOX tag line.
        EXPECT_EQ(stored.text.find_first_of("\r\n"), Text::npos);
        const Text& file = ToFile(stored).text;
        for (size_t at = file.find_first_of("\r\n"); at != Text::npos; at = file.find_first_of("\r\n", at + 2))
            EXPECT_EQ(file.compare(at, 11, "\r\nSOAPBOX: "), 0) << "a break in the file form at " << at;
    }
}

// A stored value written by hand or by another program: the markers are
// read wherever they stand.
TEST(SoapBoxForms, AStoredValueAsTheNextEditorShowsIt) {
    struct Case {
        const char* stored;
        const char* display;
    } cases[] = {
        {"", ""},
        {"<LF><CR>", "\n\r"},
        {"<CR><CR><LF>", "\r\r\n"},
        {"<CR", "<CR"},
        {"<<CR>>", "<\r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ToDisplay(SoapBoxStored{c.stored}).text, c.display);
    }
}

}  // namespace

namespace {

// The table of the header's fields: each value once, so that the editor, the
// settings and the file cannot miss one or handle one twice.
TEST(CabrilloFields, EveryValueOfTheHeaderHasOneRow) {
    Text CabrilloHeader::*const members[] = {
        &CabrilloHeader::callsign,         &CabrilloHeader::claimed,           &CabrilloHeader::club,
        &CabrilloHeader::categoryOperator, &CabrilloHeader::contest,           &CabrilloHeader::email,
        &CabrilloHeader::name,             &CabrilloHeader::operators,         &CabrilloHeader::soapBox,
        &CabrilloHeader::address,          &CabrilloHeader::categoryBand,      &CabrilloHeader::categoryMode,
        &CabrilloHeader::categoryPower,    &CabrilloHeader::categoryTransmitter, &CabrilloHeader::categoryOverlay,
        &CabrilloHeader::addressCity,      &CabrilloHeader::addressPostalCode, &CabrilloHeader::addressCountry};
    std::set<Text> keys, tags;
    std::set<int> controls;
    for (const auto member : members) {
        int rows = 0;
        for (const CabrilloField& f : kCabrilloFields) {
            if (f.member != member) continue;
            ++rows;
            if (f.setting) {
                EXPECT_TRUE(keys.insert(f.setting->name).second) << f.setting->name;
            }
            if (f.tag) {
                EXPECT_TRUE(tags.insert(f.tag).second) << f.tag;
            }
            EXPECT_TRUE(controls.insert(f.controlId).second) << f.controlId;
            EXPECT_EQ(f.start == CabrilloField::Start::Fixed, f.fixedValue != nullptr) << f.controlId;
        }
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(CabrilloFieldOf(member).member, member);
    }
    EXPECT_EQ(controls.size(), std::size(kCabrilloFields));
}

}  // namespace
