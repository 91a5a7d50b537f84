// A small writer of inline SVG charts: elements with attributes, nested or
// empty, and text. Every attribute value and every text goes through
// MarkupText once, here, so a chart is well-formed XML whatever its texts
// hold; numbers are written with at most one decimal.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/text.h"

// An attribute: a name and its value, from a text (escaped when written) or
// a number.
struct SvgAttr {
    SvgAttr(const char* n, const Text& v) : name(n), value(v) {}
    SvgAttr(const char* n, const char* v) : name(n), value(v) {}
    SvgAttr(const char* n, double v);
    SvgAttr(const char* n, int v) : SvgAttr(n, static_cast<double>(v)) {}
    const char* name;
    Text value;
};

// "12", "12.5": a number with at most one decimal.
Text SvgNumber(double v);

class SvgWriter {
public:
    // Opens <svg viewBox="0 0 width height" role="img" aria-label="label">.
    SvgWriter(double width, double height, const Text& label);

    // <name attrs/>, or <name attrs>text</name>, or with a <title> child
    // (the tooltip) when `title` is not empty.
    void Element(const char* name, std::initializer_list<SvgAttr> attrs, const Text& text = Text(),
                 const Text& title = Text());
    // <name attrs> ... Close() writes </name>.
    void Open(const char* name, std::initializer_list<SvgAttr> attrs);
    void Close();
    // Closes every element still open and the svg element; the chart's text.
    Text Finish();

private:
    void StartTag(const char* name, const SvgAttr* begin, const SvgAttr* end);
    void Write(const char* name, const SvgAttr* begin, const SvgAttr* end, const Text& text, const Text& title);

    Text m_out;
    std::vector<const char*> m_open;
};
