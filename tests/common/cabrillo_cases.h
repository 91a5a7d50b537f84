// One table of Cabrillo export cases for the two ways the tests run the
// export: natively, with a fake header editor (tests/native/reports), and
// through the real Stats.dll and its dialog under Wine (tests/windows/gui).
// Nothing here depends on a test framework.
#pragma once

#include <string>

namespace cabrillocases {

// A call as the host passes it, the file the export writes for it, and the
// call as the QSO lines send it (one word).
struct FileNameCase {
    const char* call;
    const char* file;
    const char* sentCall;
};

// Calls of one line, which the header editor shows and the CALLSIGN line
// writes as given; the file is always a plain file in the working folder:
// "/" and "\" become "_", blanks and tabs at either end go, "KLUB" stands in
// for nothing, a device name gets a "_" in front, and stream or pattern
// characters become "_".
inline const FileNameCase kFileNames[] = {
    {"SM7XYZ", "SM7XYZ.cbr", "SM7XYZ"},
    {"OH0/SM7XYZ/P", "OH0_SM7XYZ_P.cbr", "OH0/SM7XYZ/P"},
    {"SM7XYZ\\M", "SM7XYZ_M.cbr", "SM7XYZ\\M"},
    {"SM7XYZ\\MM", "SM7XYZ_MM.cbr", "SM7XYZ\\MM"},
    {"  SM7XYZ \t", "SM7XYZ.cbr", "SM7XYZ"},
    {"", "KLUB.cbr", ""},
    {"   ", "KLUB.cbr", ""},
    {"CON", "_CON.cbr", "CON"},
    {"nul", "_nul.cbr", "nul"},
    {"COM1", "_COM1.cbr", "COM1"},
    {"LPT9", "_LPT9.cbr", "LPT9"},
    {"COM0", "_COM0.cbr", "COM0"},
    {"LPT1.X", "_LPT1.X.cbr", "LPT1.X"},
    {"AUX.P", "_AUX.P.cbr", "AUX.P"},
    {"PRN .X", "_PRN .X.cbr", "PRN_.X"},
    {"CONIN$", "_CONIN$.cbr", "CONIN$"},
    {"CON1", "CON1.cbr", "CON1"},
    {"COM10", "COM10.cbr", "COM10"},
    {"ACON", "ACON.cbr", "ACON"},
    {"SM7XYZ:stream", "SM7XYZ_stream.cbr", "SM7XYZ:stream"},
    {"C:SM7XYZ", "C_SM7XYZ.cbr", "C:SM7XYZ"},
    {"A*B?C<D>E|F", "A_B_C_D_E_F.cbr", "A*B?C<D>E|F"},
    {"A*B?C<D>E|F\"G", "A_B_C_D_E_F_G.cbr", "A*B?C<D>E|F\"G"},
    {"../SM7XYZ", ".._SM7XYZ.cbr", "../SM7XYZ"},
};

// Header values longer than a settings buffer of 100 bytes, read in full.
struct LongValues {
    std::string soapBoxStored;  // the settings value: 150 characters, three lines
    std::string soapBoxShown;   // as the editor shows it
    std::string soapBoxLines;   // its lines in the file
    std::string name;           // 120 characters
};

inline LongValues LongHeaderValues() {
    const std::string a(60, 'a'), b(60, 'b'), c(14, 'c');
    return {a + "<CR><LF>" + b + "<CR><LF>" + c, a + "\r\n" + b + "\r\n" + c,
            "\r\nSOAPBOX: " + a + "\r\nSOAPBOX: " + b + "\r\nSOAPBOX: " + c + "\r\n", std::string(120, 'n')};
}

}  // namespace cabrillocases
