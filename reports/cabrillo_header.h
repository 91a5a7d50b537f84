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
//   file     SoapBoxFile     the value of the SOAPBOX tag: each "<CR>" of the
//                            stored form a line break followed by
//                            "SOAPBOX: ", each "<LF>" gone, so every soapbox
//                            line is a tag line of its own.
//
// display -> stored -> display gives the text back unless it holds the
// markers "<CR>" or "<LF>" typed as text, which the stored form cannot tell
// from line breaks. The file form is made from the stored form only: a
// marker typed as text breaks the line there too.
#pragma once

#include "platform/text.h"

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
// Every "<CR>" becomes CR LF and "SOAPBOX: ", then every "<LF>" goes.
SoapBoxFile ToFile(const SoapBoxStored& stored);

// The header's eighteen values, the soapbox in display form. Every other
// value is one line once the log has taken it back from the editor.
struct CabrilloHeader {
    Text callsign, claimed, club, categoryOperator, contest, email, name, operators;
    SoapBoxDisplay soapBox;
    Text address, categoryBand, categoryMode, categoryPower, categoryTransmitter, categoryOverlay, addressCity,
        addressPostalCode, addressCountry;
};
