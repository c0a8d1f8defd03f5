#pragma once

#include <QByteArray>
#include <QList>

// What libical would drop or change in a file it reads and writes again,
// wrapped before parsing and unwrapped after writing, so that an edit keeps
// everything the program does not set.
namespace IcalKeeping {

// Sets libical up once (its errors are never fatal).
void setUp();

// Where each component and property of a file was written, to write the
// file again as it was with only the changed lines replaced (see
// IcalSource). Protecting a file with a layout marks every component it
// hands libical with a property kComponentMark naming its node, and every
// property with a parameter kPropertyMark naming its line; libical keeps
// both through edits and copies, so what was read can be told from what was
// made, wherever it went.
struct Layout
{
    // A stretch of the file: from the start of a line to the start of the
    // line after the last one it holds (its line break included).
    struct Span
    {
        qsizetype from = 0;
        qsizetype to = 0;
    };
    // A property line (folded lines and all), a component libical does not
    // know (kept whole as one property), or a component of its own (node).
    struct Part
    {
        Span span;
        int node = -1;     // the component it is, or -1 for a property
        int property = -1; // the property it is, or -1 for a component
    };
    struct Node
    {
        Span span;          // from its BEGIN line to past its END line
        qsizetype body = 0; // where the line after BEGIN starts
        qsizetype end = 0;  // where the END line starts
        QList<Part> parts;  // in the order of the file
    };
    QList<Node> nodes;       // by component mark
    QList<int> propertyNode; // the node of each property mark
    // The name of each property mark, upper case; BEGIN for a component
    // libical does not know, kept whole.
    QList<QByteArray> propertyName;
    bool crlf = true; // lines end in CR LF (else in LF alone)
};

inline constexpr const char *kComponentMark = "X-QUILLMERE-C";
inline constexpr const char *kPropertyMark = "X-QUILLMERE-P";

// The bytes to parse, with what libical does not keep wrapped; with a
// layout, marked and mapped as Layout says.
QByteArray protect(const QByteArray &in, Layout *layout = nullptr);
// The bytes libical wrote, unwrapped again (marks dropped).
QByteArray restore(QByteArray out);
// One property line libical wrote (unfolded, without its line break),
// unwrapped and without its mark; folded again with `lineBreak`.
QByteArray restoreLine(QByteArray line, const QByteArray &lineBreak);
// The name of the property a line libical wrote stands for, upper case, as
// the file names it.
QByteArray nameOf(const QByteArray &line);

} // namespace IcalKeeping
