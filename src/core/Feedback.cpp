/*
 * Builds the feedback link and opens it. address() tries formURL first, which always gives none,
 * so it always falls through to mailURL. mailURL needs a recipient from ProjectAddresses and
 * percent-encodes the translated subject and body before QUrl parses the result strictly. send()
 * opens whatever address() gives through Desktop and, failing that, reports through the caller's
 * callback.
 */
#include "core/Feedback.h"

#include "core/L.h"
#include "core/ProjectAddresses.h"
#include "platform/desktop/Desktop.h"

#include <QSysInfo>

namespace Feedback {

namespace {
QByteArray component(const QString &text)
{
    // Only the unreserved characters stay as they are; everything else,
    // the sub-delimiters included, becomes a %XX escape of its UTF-8 bytes.
    return QUrl::toPercentEncoding(text);
}
} // namespace

QString recipient()
{
    return ProjectAddresses::current().feedbackMail;
}

bool offered()
{
    return !recipient().isEmpty();
}

std::optional<QUrl> formURL(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<QUrl> mailURL(const QString &version, const QString &platform)
{
    // The system line comes from system() here; the three-argument form lets a caller pass a fixed
    // line in its place.
    return mailURL(version, platform, system());
}

std::optional<QUrl> mailURL(const QString &version, const QString &platform, const QString &systemLine)
{
    // Checked first, so no mailto link is ever built around an empty recipient.
    if (!offered())
        return std::nullopt;
    // For example, "Linux" and "Debian GNU/Linux 12" give "Linux ・ Debian GNU/Linux 12".
    const QString platformLine = platform + QStringLiteral(" ・ ") + systemLine;
    const QString subject = L(QStringLiteral("Ondrevelについて"));
    // The leading blank lines leave room for the user to write above the divider; {0} takes the
    // version and {1} the platform line.
    const QString body = L(QStringLiteral("\n\n────────────\nここから上に、お書きください。\n"
                                          "記録や作務の中身は、こちらには送られません。\n版 {0}（{1}）"),
                           version, platformLine);
    const QByteArray encoded = QByteArrayLiteral("mailto:") + recipient().toUtf8() + QByteArrayLiteral("?subject=")
                               + component(subject) + QByteArrayLiteral("&body=") + component(body);
    // The bytes are passed already encoded, so QUrl keeps the escapes as they are. In strict mode
    // any byte not allowed in a URL makes the result invalid, and the caller then gets none.
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString system()
{
    // An empty name or "unknown" counts as no name, and the kernel type and version are used
    // instead, e.g. "linux 6.1.0".
    QString pretty = QSysInfo::prettyProductName();
    if (!pretty.isEmpty() && pretty != QStringLiteral("unknown"))
        return pretty;
    return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

QString platform()
{
    return QStringLiteral("Linux");
}

std::optional<QUrl> address(const QString &version)
{
    const QString shown = version.isEmpty() ? QStringLiteral("?") : version;
    if (std::optional<QUrl> form = formURL(shown, platform(), QString()))
        return form;
    return mailURL(shown, platform());
}

QString noMailProgramNotice()
{
    return L(QStringLiteral("メールのアプリを開けませんでした。{0} へお送りください。"), recipient());
}

bool send(const QString &version, Desktop &desktop, const std::function<void(const QString &)> &tell)
{
    const std::optional<QUrl> url = address(version);
    if (url && desktop.openUrl(*url))
        return true;
    // Without a recipient the notice would name an empty address, so nothing is told; a null tell
    // is also allowed.
    if (tell && offered())
        tell(noMailProgramNotice());
    return false;
}

} // namespace Feedback
