// Texts from a log on the report's pages: valid UTF-8 that XML accepts, and
// escaped for HTML and SVG read as XML.
#pragma once

#include "platform/text.h"

// The text as valid UTF-8 that XML accepts: every byte that does not begin a
// well-formed UTF-8 sequence (and every code point XML 1.0 forbids: control
// characters other than tab, LF and CR, U+FFFE, U+FFFF) becomes U+FFFD.
Text CleanUtf8(const Text& text);
// CleanUtf8 with "&", "<", ">", '"' and "'" as character references: safe
// as the content or an attribute value of HTML and of SVG read as XML.
Text MarkupText(const Text& text);
