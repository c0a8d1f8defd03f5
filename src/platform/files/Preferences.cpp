#include "platform/files/Preferences.h"

#include "platform/files/AppPaths.h"
#include "platform/files/DataFile.h"
#include "platform/time/Clock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>
#include <utility>

namespace {
std::unique_ptr<Preferences> g_standard;

// QJsonDocument refuses a document nested deeper than this, the object that
// holds the preferences being the first level.
constexpr int kDeepestDocument = 1024;

// A preferences text with the values no reader can hold taken out.
struct HoldableText
{
    QByteArray json;
    // The top-level keys that held such a value somewhere inside them.
    QStringList spoiledKeys;
};

bool isTokenByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-'
           || c == '.';
}

// Whether a bare token is a value no reader can hold: a number written as
// JSON writes numbers but beyond what a double holds (1e400, -1e400, 1e-400),
// or a NaN or infinity as some writers put them.
bool isUnholdableNumber(const QByteArray &token)
{
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    static const QRegularExpression notANumber(QStringLiteral("^[+-]?(nan|inf|infinity)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromLatin1(token);
    if (notANumber.match(text).hasMatch())
        return true;
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    token.toDouble(&ok); // the conversion QJsonDocument uses: it refuses the same numbers
    return !ok;
}

// Replaces each value no reader can hold by null and names the top-level key
// it belongs to: an unholdable number outside strings, and the whole value of
// a top-level key that is nested deeper than QJsonDocument reads (a document
// it refuses whole). Any other fault is left as it is, so that a text that is
// not JSON still fails to parse. Strings are stepped over whole, escapes
// included. The walk keeps no stack, so no nesting is too deep for it.
HoldableText withoutUnholdableValues(const QByteArray &json)
{
    HoldableText out;
    out.json.reserve(json.size());
    int depth = 0;
    QString currentKey;
    const auto spoil = [&out, &currentKey] {
        if (!out.spoiledKeys.contains(currentKey))
            out.spoiledKeys << currentKey;
    };
    // The array or object value of the current top-level key: where it
    // starts in the output, and the deepest level reached inside it.
    qsizetype valueStart = -1;
    int deepest = 0;
    qsizetype i = 0;
    while (i < json.size()) {
        const char c = json.at(i);
        if (c == '"') {
            qsizetype end = i + 1;
            while (end < json.size() && json.at(end) != '"')
                end += json.at(end) == '\\' ? 2 : 1;
            end = std::min(end + 1, json.size());
            const QByteArray quoted = json.mid(i, end - i);
            out.json += quoted;
            i = end;
            if (depth == 1) {
                qsizetype next = i;
                while (next < json.size() && QChar::isSpace(uchar(json.at(next))))
                    ++next;
                if (next < json.size() && json.at(next) == ':')
                    currentKey = QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString();
            }
            continue;
        }
        if (isTokenByte(c)) {
            qsizetype end = i;
            while (end < json.size() && isTokenByte(json.at(end)))
                ++end;
            const QByteArray token = json.mid(i, end - i);
            if (isUnholdableNumber(token)) {
                out.json += "null";
                if (depth >= 1)
                    spoil();
            } else {
                out.json += token;
            }
            i = end;
            continue;
        }
        out.json += c;
        ++i;
        if (c == '{' || c == '[') {
            if (depth == 1)
                valueStart = out.json.size() - 1;
            deepest = std::max(deepest, ++depth);
        } else if ((c == '}' || c == ']') && --depth == 1 && valueStart >= 0) {
            if (deepest > kDeepestDocument) {
                out.json.truncate(valueStart);
                out.json += "null";
                spoil();
            }
            valueStart = -1;
            deepest = 0;
        }
    }
    return out;
}

} // namespace

Preferences::Preferences(const QString &name, QObject *parent)
    : QObject(parent)
    , m_path(AppPaths::configDir() + QStringLiteral("/") + name + QStringLiteral(".json"))
{
    load();
}

Preferences::~Preferences()
{
    // Nobody is told any more: whoever listened may be going too.
    const QSignalBlocker quiet(this);
    flush();
}

Preferences &Preferences::standard()
{
    if (!g_standard)
        g_standard = std::make_unique<Preferences>();
    return *g_standard;
}

void Preferences::resetStandard()
{
    g_standard.reset();
}

bool Preferences::fileExists() const
{
    return QFile::exists(m_path);
}

void Preferences::load()
{
    // A save killed mid-write may have left its temporary file behind.
    DataFile::removeLeftovers(m_path);
    const DataFile::ReadResult result = DataFile::read(m_path);
    if (result.status == DataFile::ReadStatus::Missing)
        return;
    if (result.status == DataFile::ReadStatus::Ok) {
        QJsonParseError error{};
        QJsonDocument doc = QJsonDocument::fromJson(result.bytes, &error);
        QStringList spoiledKeys;
        if (error.error != QJsonParseError::NoError) {
            // One value no reader can hold (a number beyond a double, a
            // value nested deeper than the reader takes) costs that key
            // only: it reads as its default and every other key stands.
            const HoldableText holdable = withoutUnholdableValues(result.bytes);
            doc = QJsonDocument::fromJson(holdable.json, &error);
            spoiledKeys = holdable.spoiledKeys;
        }
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            m_values = doc.object();
            for (const QString &key : std::as_const(spoiledKeys)) {
                m_values.remove(key);
                qWarning("%s: \"%s\" holds a value that cannot be read; it reads as its default", qPrintable(m_path),
                         qPrintable(key));
            }
            return;
        }
    }
    // Never overwrite a file we could not read: keep it beside a fresh one.
    const QString kept = DataFile::setAside(m_path);
    m_keptAsideAs = kept;
    m_lastError = kept.isEmpty() ? QStringLiteral("preferences file unreadable: %1").arg(m_path)
                                 : QStringLiteral("preferences file unreadable, kept as %1").arg(kept);
    qWarning("%s", qPrintable(m_lastError));
}

bool Preferences::write(QString *error)
{
    const QByteArray bytes = QJsonDocument(m_values).toJson(QJsonDocument::Indented);
    const bool ok = DataFile::writeAtomically(m_path, bytes, false, error);
    m_lastError = ok ? QString() : *error;
    if (m_unsaved == !ok)
        return ok;
    m_unsaved = !ok;
    emit unsavedChanged();
    return ok;
}

void Preferences::save()
{
    QString error;
    if (!write(&error))
        emit saveFailed(error);
}

void Preferences::writeSoon()
{
    const qint64 now = Clock::current().nowMSecs();
    if (!m_writeDue) {
        m_writeDue = true;
        m_firstChangeMs = now;
    }
    m_lastChangeMs = now;
    // Each change looks once more when it has had time to settle, on the
    // clock current now. No wait is ever cancelled, so none outlives the
    // clock it was set on.
    armSettle(kSettleMs);
}

void Preferences::armSettle(qint64 ms)
{
    const quint64 wait = ++m_settleWait;
    ClockTimer::singleShot(ms, this, [this, wait] { settle(wait); });
}

void Preferences::settle(quint64 wait)
{
    if (!m_writeDue)
        return;
    const qint64 now = Clock::current().nowMSecs();
    const qint64 quiet = now - m_lastChangeMs;
    const qint64 waited = now - m_firstChangeMs;
    // A clock set back writes at once rather than waiting on a time gone.
    if (quiet >= kSettleMs || waited >= kLongestWaitMs || quiet < 0 || waited < 0) {
        flush();
        return;
    }
    // Not settled yet. When a later wait is armed, that one looks. This was
    // the last one: it ended early (a coarse timer may end a wait up to a
    // twentieth before its time), so it waits again for what is left,
    // rather than leaving the change to the next one.
    if (wait == m_settleWait)
        armSettle(std::max<qint64>(1, std::min(kSettleMs - quiet, kLongestWaitMs - waited)));
}

bool Preferences::flush()
{
    if (!m_writeDue)
        return !m_unsaved;
    m_writeDue = false;
    save();
    return !m_unsaved;
}

bool Preferences::retrySave()
{
    if (m_writeDue)
        return flush();
    if (!m_unsaved)
        return true;
    QString error;
    return write(&error);
}

void Preferences::registerDefaults(const QJsonObject &defaults)
{
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

QJsonValue Preferences::value(const QString &key) const
{
    auto it = m_values.constFind(key);
    if (it != m_values.constEnd())
        return *it;
    auto dit = m_defaults.constFind(key);
    if (dit != m_defaults.constEnd())
        return *dit;
    return QJsonValue(QJsonValue::Undefined);
}

void Preferences::setValue(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull()) {
        remove(key);
        return;
    }
    auto it = m_values.constFind(key);
    if (it != m_values.constEnd() && *it == value)
        return;
    m_values.insert(key, value);
    writeSoon();
    emit changed(key);
}

void Preferences::remove(const QString &key)
{
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    writeSoon();
    emit changed(key);
}

std::optional<QString> Preferences::string(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<double> Preferences::number(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

std::optional<bool> Preferences::boolean(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<QStringList> Preferences::stringList(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isArray())
        return std::nullopt;
    QStringList out;
    for (const auto &item : v.toArray()) {
        if (!item.isString())
            return std::nullopt;
        out << item.toString();
    }
    return out;
}
