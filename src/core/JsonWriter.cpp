/*
 * Writes JSON text by appending to m_out. string() hand-encodes UTF-16 into UTF-8 with JSON
 * escapes, and number() writes whole values as integers and the rest in shortest form. value,
 * object and array recurse with a level that sets the indentation. m_first records whether the
 * open container has had a member yet: separate() writes a newline, or a comma and newline after
 * the first, and the end methods clear it so the closed container counts as a member of its
 * parent.
 */
#include "core/JsonWriter.h"

#include <QLocale>
#include <cmath>

namespace {
char hexDigit(unsigned v)
{
    // v is a nibble, 0 to 15: 9 gives '9', 10 gives 'a', 15 gives 'f'.
    return char(v < 10 ? '0' + v : 'a' + v - 10);
}
} // namespace

void JsonWriter::string(QStringView text)
{
    m_out.append('"');
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p != end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            // Printable ASCII other than the quote and the backslash is copied as one byte;
            // everything else below 0x80 is escaped.
            if (u >= 0x20 && u != u'"' && u != u'\\') {
                m_out.append(char(u));
                continue;
            }
            m_out.append('\\');
            switch (u) {
            case u'"':
                m_out.append('"');
                break;
            case u'\\':
                m_out.append('\\');
                break;
            case 0x08:
                m_out.append('b');
                break;
            case 0x0c:
                m_out.append('f');
                break;
            case 0x0a:
                m_out.append('n');
                break;
            case 0x0d:
                m_out.append('r');
                break;
            case 0x09:
                m_out.append('t');
                break;
            default:
                m_out.append("u00");
                m_out.append(hexDigit(u >> 4));
                m_out.append(hexDigit(u & 0xF));
            }
        } else if (u < 0x800) {
            // Two bytes cover up to U+07FF, e.g. U+00E9 gives C3 A9.
            m_out.append(char(0xC0 | (u >> 6)));
            m_out.append(char(0x80 | (u & 0x3F)));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            // A high surrogate followed by a low one is combined into one code point of four
            // bytes, e.g. U+1F600 gives F0 9F 98 80.
            const char32_t c = QChar::surrogateToUcs4(u, *p++);
            m_out.append(char(0xF0 | (c >> 18)));
            m_out.append(char(0x80 | ((c >> 12) & 0x3F)));
            m_out.append(char(0x80 | ((c >> 6) & 0x3F)));
            m_out.append(char(0x80 | (c & 0x3F)));
        } else if (QChar::isSurrogate(u)) {
            // A lone surrogate has no UTF-8 form: write it as an escape.
            m_out.append("\\u");
            for (int shift = 12; shift >= 0; shift -= 4)
                m_out.append(hexDigit((u >> shift) & 0xF));
        } else {
            // The remaining units up to U+FFFF take three bytes, e.g. U+3042 gives E3 81 82.
            m_out.append(char(0xE0 | (u >> 12)));
            m_out.append(char(0x80 | ((u >> 6) & 0x3F)));
            m_out.append(char(0x80 | (u & 0x3F)));
        }
    }
    m_out.append('"');
}

void JsonWriter::number(double value)
{
    // NaN and the infinities have no JSON form, so they are written as null.
    if (!std::isfinite(value)) {
        m_out.append("null");
        return;
    }
    // A whole value below 1e15 in magnitude fits a qint64 exactly, so 3.0 is written "3" with no
    // fraction or exponent, and -0.0 is written "0".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        m_out.append(QByteArray::number(qint64(value)));
        return;
    }
    // The shortest form has the fewest digits that read back to the same double, e.g. 0.1 is
    // written "0.1".
    m_out.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
}

void JsonWriter::value(const QJsonValue &v, int level)
{
    switch (v.type()) {
    case QJsonValue::Null:
    // Undefined is written as null so that the output stays valid JSON.
    case QJsonValue::Undefined:
        m_out.append("null");
        break;
    case QJsonValue::Bool:
        boolean(v.toBool());
        break;
    case QJsonValue::Double:
        number(v.toDouble());
        break;
    case QJsonValue::String:
        string(v.toString());
        break;
    case QJsonValue::Array:
        array(v.toArray(), level);
        break;
    case QJsonValue::Object:
        object(v.toObject(), level);
        break;
    }
}

void JsonWriter::object(const QJsonObject &o, int level)
{
    beginObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        separate(level + 1);
        // Keys from a QJsonObject go through string() and are escaped. key() appends its key raw,
        // so callers of key() must pass keys that need no escape.
        string(it.key());
        m_out.append(": ");
        value(it.value(), level + 1);
    }
    endObject(level);
}

void JsonWriter::array(const QJsonArray &a, int level)
{
    beginArray();
    for (const auto &v : a) {
        element(level + 1);
        value(v, level + 1);
    }
    endArray(level);
}

void JsonWriter::separate(int level)
{
    // Each member starts on its own line at its level, with a comma only after the first member of
    // the container.
    m_out.append(m_first ? "\n" : ",\n");
    m_first = false;
    indent(level);
}

void JsonWriter::key(const char *latin1Key, int level)
{
    separate(level);
    m_out.append('"');
    m_out.append(latin1Key);
    m_out.append("\": ");
}

void JsonWriter::element(int level)
{
    separate(level);
}

void JsonWriter::endObject(int level)
{
    // The closing brace sits on its own line at the parent's indent; clearing m_first gives the
    // next sibling its comma.
    m_out.append('\n');
    indent(level);
    m_out.append('}');
    m_first = false;
}

void JsonWriter::endArray(int level)
{
    m_out.append('\n');
    indent(level);
    m_out.append(']');
    m_first = false;
}
