// The header of a Cabrillo log, one type for the header editor and the log
// (CCabrilloLog), and the soapbox's three forms as types of their own.
//
// The soapbox is the one header value of several lines. It has a form for
// each place it lives in, and a conversion between two forms is a pure
// function of the text:
//
//   display  SoapBoxDisplay  as the editor shows it: real line breaks (the
//                            edit box gives CR LF for Enter);
//   stored   SoapBoxStored   one settings value: each CR as "<CR>", each LF
//                            as "<LF>";
//   file     SoapBoxFile     the value of the SOAPBOX tag: each line break
//                            of the stored form ("<CR><LF>", or "<CR>" or
//                            "<LF>" alone) a line break followed by
//                            "SOAPBOX: ", so every soapbox line is a tag
//                            line of its own.
//
// display -> stored -> display gives the text back unless it holds the
// markers "<CR>" or "<LF>" typed as text, which the stored form cannot tell
// from line breaks. The file form is made from the stored form only: a
// marker typed as text breaks the line there too.
#pragma once

#include "platform/text.h"

struct SettingKey;

struct SoapBoxDisplay {
    Text text;
};
struct SoapBoxStored {
    Text text;
};
struct SoapBoxFile {
    Text text;
};

// Every CR becomes "<CR>", then every LF "<LF>".
SoapBoxStored ToStored(const SoapBoxDisplay& display);
// Every "<CR>" becomes a CR, then every "<LF>" an LF.
SoapBoxDisplay ToDisplay(const SoapBoxStored& stored);
// Every "<CR><LF>", lone "<CR>" and lone "<LF>" becomes CR LF and "SOAPBOX: ".
SoapBoxFile ToFile(const SoapBoxStored& stored);

// The header's eighteen values, the soapbox in display form. Every other
// value is one line once the log has taken it back from the editor.
struct CabrilloHeader {
    Text callsign, claimed, club, categoryOperator, contest, email, name, operators;
    Text soapBox;  // display form (SoapBoxDisplay)
    Text address, categoryBand, categoryMode, categoryPower, categoryTransmitter, categoryOverlay, addressCity,
        addressPostalCode, addressCountry;
};

// One value of the header and everything that handles it: where the header
// holds it, where the editor opens it from, the settings key that keeps it,
// the tag of its line in the file and the editor's control. The log reads,
// takes back, stores and writes the header through this table, and the
// editor exchanges its controls through it.
struct CabrilloField {
    // Where the value comes from when the editor opens.
    enum class Start {
        Call,            // the station's call, as the host passed it
        Stored,          // the settings key; empty when missing
        StoredOrCall,    // the settings key; the station's call when missing
        Fixed,           // `fixedValue`, whatever was stored
        LastConfirmed,   // as the last confirmed header left it
    };
    enum class Control { Edit, List };

    Text CabrilloHeader::*member;
    Start start;
    const char* fixedValue;  // for Start::Fixed, else null
    // Taken back from the editor on OK, and then written under `setting`;
    // a value not taken back keeps what the editor opened with.
    bool takenBack;
    // The soapbox: several lines, in its three forms. Every other value is
    // one line.
    bool soapBox;
    const SettingKey* setting;  // null: not kept in the settings (engine/settings.h)
    const char* tag;          // null: no line of its own in the file
    int controlId;            // the editor's control (resources/resource_ids.h)
    Control control;
};

// Every value of the header, once, in the order of the settings writes.
extern const CabrilloField kCabrilloFields[18];

// The row of a member of CabrilloHeader.
const CabrilloField& CabrilloFieldOf(Text CabrilloHeader::*member);
