#include "reports/cabrillo_header.h"

SoapBoxStored ToStored(const SoapBoxDisplay& display) {
    return {ReplaceAll(ReplaceAll(display.text, "\r", "<CR>"), "\n", "<LF>")};
}

SoapBoxDisplay ToDisplay(const SoapBoxStored& stored) {
    return {ReplaceAll(ReplaceAll(stored.text, "<CR>", "\r"), "<LF>", "\n")};
}

SoapBoxFile ToFile(const SoapBoxStored& stored) {
    // Each line break (CR LF, or CR or LF alone) one: no two lines run together.
    const Text breaks = ReplaceAll(ReplaceAll(stored.text, "<CR><LF>", "<CR>"), "<LF>", "<CR>");
    return {ReplaceAll(breaks, "<CR>", "\r\nSOAPBOX: ")};
}
