#include "report/markup.h"

namespace {
const char* const kReplacement = "\xEF\xBF\xBD";  // U+FFFD
}  // namespace

Text CleanUtf8(const Text& text) {
    Text out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') out += kReplacement;
            else if (c == 0x7F) out += kReplacement;
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Length and lowest code point of the sequence this byte begins.
        size_t length = 0;
        unsigned cp = 0, least = 0;
        if (c >= 0xC2 && c <= 0xDF) length = 2, cp = c & 0x1Fu, least = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) length = 3, cp = c & 0x0Fu, least = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) length = 4, cp = c & 0x07u, least = 0x10000;
        bool ok = length != 0 && i + length <= n;
        for (size_t k = 1; ok && k < length; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (t & 0x3Fu);
        }
        if (ok && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok && (cp == 0xFFFE || cp == 0xFFFF || (cp >= 0x80 && cp <= 0x9F))) {
            out += kReplacement;  // well formed, but not a character XML takes: one for the whole sequence
            i += length;
            continue;
        }
        if (!ok) {
            out += kReplacement;  // one byte at a time: the next may begin a good sequence
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

Text MarkupText(const Text& text) { return HtmlEscaped(CleanUtf8(text)); }
