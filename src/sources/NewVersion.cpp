/*
 * Asks the update feed whether a newer build is published. check() builds the feed address,
 * applies the one-day gap and sends one request, whose reply decode() validates: the JSON shape,
 * the version order and the link. checkStamped() wraps check() with the last-look time kept in
 * preferences. Version pieces stay digit strings, so comparing them never overflows.
 */
#include "sources/NewVersion.h"

#include "platform/time/Clock.h"
#include "platform/net/Http.h"
#include "platform/files/Preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

const QString NewVersion::kLastLookedKey = QStringLiteral("lastLookedForVersionAt");

namespace {

// A version piece as a decimal number without leading zeros ("" is 0), so
// that numbers of any size compare without overflow.
QString numberOf(const QString &piece)
{
    // Non-numeric characters are skipped, so "2rc03" gives the digits "203" and "v7" gives "7".
    QString digits;
    for (QChar c : piece) {
        // Every numeric character is kept (also superscripts, fractions and
        // numerals); any that is not an ASCII digit spoils the whole piece.
        if (!c.isNumber())
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString(); // digits of another script do not read as a number
        digits += c;
    }
    // Leading zeros are dropped so that length alone orders numbers of different size: "007"
    // becomes "7" and "000" becomes "", which reads as 0.
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

QStringList numbersOf(const QString &version)
{
    QStringList out;
    for (const QString &piece : version.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        out.append(numberOf(piece));
    return out;
}

// -1, 0 or 1 as a is smaller, equal or larger than b.
int compareNumbers(const QString &a, const QString &b)
{
    // With no leading zeros, the longer string is the larger number ("10" beats "9"); at equal
    // length, the digit characters compare in numeric order.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::optional<NewVersion::Found> decode(const HttpResult &result, const QString &here)
{
    if (!result.replied || result.tooLarge || result.status != 200)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(result.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject feed = doc.object();
    const QJsonValue version = feed.value(QStringLiteral("version"));
    const QJsonValue url = feed.value(QStringLiteral("url"));
    const QJsonValue note = feed.value(QStringLiteral("note"));
    if (!version.isString() || !url.isString())
        return std::nullopt;
    // A note may be absent or null; any other non-text note rejects the whole feed.
    if (!note.isUndefined() && !note.isNull() && !note.isString())
        return std::nullopt;
    if (!NewVersion::isNewer(version.toString(), here))
        return std::nullopt;
    // StrictMode rejects malformed addresses instead of repairing them; the scheme is lowercased
    // so that "HTTPS" also passes.
    const QUrl address(url.toString(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return std::nullopt;
    NewVersion::Found found;
    found.version = version.toString();
    found.url = address;
    if (note.isString())
        found.note = note.toString();
    return found;
}

} // namespace

bool NewVersion::isNewer(const QString &candidate, const QString &running)
{
    const QStringList a = numbersOf(candidate);
    const QStringList b = numbersOf(running);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        // value() gives "" past the end, which counts as 0: "1.4" against "1.4.0" is equal, while
        // "1.10" against "1.9" is newer at the second position.
        const int c = compareNumbers(a.value(i), b.value(i));
        if (c != 0)
            return c > 0;
    }
    return false;
}

void NewVersion::check(const QString &here, const std::optional<QDateTime> &lastLooked, const QDateTime &now, Done done,
                       const NewVersionConfig &config)
{
    QUrl address = config.updateHost;
    // Any path already in updateHost is replaced by the feed's path.
    address.setPath(QStringLiteral("/latest.json"));
    if (!address.isValid() || address.host().isEmpty()) {
        done(std::nullopt);
        return;
    }
    // A lastLooked that lies in the future gives a negative gap and also sends nothing.
    if (lastLooked && lastLooked->secsTo(now) < kGapSeconds) {
        done(std::nullopt);
        return;
    }
    HttpRequest request;
    request.url = address;
    request.timeoutMs = config.timeoutMs;
    request.maxBodyBytes = kMaxFeedBytes;
    Http::send(request, nullptr,
               [here, done = std::move(done)](const HttpResult &result) { done(decode(result, here)); });
}

void NewVersion::checkStamped(Preferences &prefs, const QString &here, Done done, const NewVersionConfig &config)
{
    std::optional<QDateTime> lastLooked;
    // Zero, negative or missing means never looked; the stored seconds may be fractional and
    // become milliseconds here.
    if (const auto seconds = prefs.number(kLastLookedKey); seconds && *seconds > 0)
        lastLooked = QDateTime::fromMSecsSinceEpoch(qint64(*seconds * 1000.0));
    // The reply can arrive after prefs is destroyed; the guard then skips the stamp, but done
    // still runs.
    QPointer<Preferences> target(&prefs);
    check(
        here, lastLooked, Clock::current().now(),
        [target, done = std::move(done)](const std::optional<Found> &found) {
            if (found && target)
                target->setValue(kLastLookedKey, double(Clock::current().now().toMSecsSinceEpoch()) / 1000.0);
            done(found);
        },
        config);
}
