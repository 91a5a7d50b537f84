#include "reports/cabrillo_header.h"

SoapBoxStored ToStored(const SoapBoxDisplay& display) {
    return {ReplaceAll(ReplaceAll(display.text, "\r", "<CR>"), "\n", "<LF>")};
}

SoapBoxDisplay ToDisplay(const SoapBoxStored& stored) {
    return {ReplaceAll(ReplaceAll(stored.text, "<CR>", "\r"), "<LF>", "\n")};
}

SoapBoxFile ToFile(const SoapBoxStored& stored) {
    return {ReplaceAll(ReplaceAll(stored.text, "<CR>", "\r\nSOAPBOX: "), "<LF>", "")};
}
