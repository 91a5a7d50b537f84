/*
 * Byte-level text helpers, each a standalone function over std::string with no shared state. Case
 * folding and white space cover ASCII only, and bytes above 127 pass through unchanged.
 */
#include "platform/text.h"

#include <cstdio>
#include <cstdint>

Text FormatV(const char* format, va_list args) {
    va_list copy;
    // vsnprintf consumes a va_list, so the measuring pass works on a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return Text();
    // n is the full length without the terminator; when it fits in 512 bytes, the first pass is
    // already the result.
    if (static_cast<size_t>(n) < sizeof small) return Text(small, static_cast<size_t>(n));
    // One extra byte holds the terminator that vsnprintf writes, and the resize then cuts it off.
    Text out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

Text Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Text out = FormatV(format, args);
    va_end(args);
    return out;
}

static unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(const Text& a, const Text& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

Text ReplaceAll(const Text& text, const Text& from, const Text& to) {
    if (from.empty()) return text;
    Text out;
    out.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        size_t hit = text.find(from, pos);
        if (hit == Text::npos) break;
        out.append(text, pos, hit - pos);
        out += to;
        // Searching resumes after each match, so occurrences never overlap: replacing "aa" in
        // "aaa" makes one replacement and leaves "a".
        pos = hit + from.size();
    }
    out.append(text, pos, Text::npos);
    return out;
}

static bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

Text Trim(const Text& text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}

int LeadingDecimal(const Text& text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The magnitude is capped at 2^31 after each digit, so long digit runs never overflow and
        // "-2147483648" still reaches INT32_MIN.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    // Example: "99999999999" caps at 2147483648 and then clamps to 2147483647; with a leading "-"
    // it gives -2147483648.
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<int>(value);
}

bool ListContains(const TextList& list, std::string_view value) {
    for (const Text& entry : list)
        if (std::string_view(entry) == value) return true;
    return false;
}

Text HtmlEscaped(const Text& text) {
    // A text with nothing to escape is returned unchanged, without building a new one.
    if (text.find_first_of("&<>\"'") == Text::npos) return text;
    Text out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}
