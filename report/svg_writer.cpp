/*
 * Builds an SVG chart as one growing text. The constructor writes the opening svg tag and pushes
 * "svg" onto a stack of open names, and Open pushes each element it starts. Close pops and ends
 * the innermost element but never svg, and Finish ends all that remain, svg last. Element writes a
 * whole element at once and leaves the stack alone. The stack keeps the name pointers themselves,
 * so a name given to Open must stay alive until its element is closed.
 */
#include "report/svg_writer.h"

#include "report/markup.h"

Text SvgNumber(double v) {
    Text t = Format("%.1f", v);
    // Whole numbers lose their ".0": 12.04 prints as "12.0" and becomes "12".
    if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
    // A small negative value rounds to "-0.0", which the line above leaves as "-0".
    if (t == "-0") t = "0";
    return t;
}

SvgAttr::SvgAttr(const char* n, double v) : name(n), value(SvgNumber(v)) {}

SvgWriter::SvgWriter(double width, double height, const Text& label) {
    m_out = "<svg viewBox=\"0 0 " + SvgNumber(width) + " " + SvgNumber(height) + "\" role=\"img\" aria-label=\"" +
            MarkupText(label) + "\">";
    m_open.push_back("svg");
}

void SvgWriter::StartTag(const char* name, const SvgAttr* begin, const SvgAttr* end) {
    m_out += '<';
    m_out += name;
    for (const SvgAttr* a = begin; a != end; ++a) {
        m_out += ' ';
        m_out += a->name;
        m_out += "=\"";
        m_out += MarkupText(a->value);
        m_out += '"';
    }
}

void SvgWriter::Write(const char* name, const SvgAttr* begin, const SvgAttr* end, const Text& text,
                      const Text& title) {
    StartTag(name, begin, end);
    if (text.empty() && title.empty()) {
        m_out += "/>";
        return;
    }
    m_out += '>';
    if (!title.empty()) m_out += "<title>" + MarkupText(title) + "</title>";
    m_out += MarkupText(text);
    m_out += "</";
    m_out += name;
    m_out += '>';
}

void SvgWriter::Element(const char* name, std::initializer_list<SvgAttr> attrs, const Text& text,
                        const Text& title) {
    Write(name, attrs.begin(), attrs.end(), text, title);
}

void SvgWriter::Open(const char* name, std::initializer_list<SvgAttr> attrs) {
    StartTag(name, attrs.begin(), attrs.end());
    m_out += '>';
    m_open.push_back(name);
}

void SvgWriter::Close() {
    if (m_open.size() <= 1) return;  // the svg element closes in Finish
    m_out += "</";
    m_out += m_open.back();
    m_out += '>';
    m_open.pop_back();
}

Text SvgWriter::Finish() {
    while (!m_open.empty()) {
        m_out += "</";
        m_out += m_open.back();
        m_out += '>';
        m_open.pop_back();
    }
    return m_out;
}
