#include "platform/desktop/KWinPlacement.h"

#include "platform/desktop/KWinScript.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kInterface = QStringLiteral("org.quillmere.Placement");

QRect rectOf(const QJsonValue &value)
{
    const QJsonArray numbers = value.toArray();
    if (numbers.size() != 4)
        return {};
    return {numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt()};
}

} // namespace

KWinPlacement::KWinPlacement(QObject *parent)
    : KWinPlacement(new KWinScript, QDBusConnection::sessionBus(), parent)
{
}

KWinPlacement::KWinPlacement(const QDBusConnection &bus, const QString &folder, QObject *parent)
    : KWinPlacement(new KWinScript(bus, folder), bus, parent)
{
}

KWinPlacement::KWinPlacement(KWinScript *kwin, const QDBusConnection &bus, QObject *parent)
    : PlacementWay(parent)
    , m_kwin(kwin)
    , m_bus(bus)
{
    m_kwin->setParent(this);
    connect(m_kwin, &KWinScript::lost, this, [this] { m_waiting.clear(); });
    m_registered = m_bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots);
}

KWinPlacement::~KWinPlacement()
{
    if (m_registered)
        m_bus.unregisterObject(kPath);
}

KWinPlacement *KWinPlacement::forThisDesktop(QObject *parent)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || !KWinScript::isKWinSession())
        return nullptr;
    return new KWinPlacement(parent);
}

bool KWinPlacement::isAvailable() const
{
    return m_registered && m_kwin->isAvailable();
}

QString KWinPlacement::askScript(qint64 pid, const QString &title, const QString &service, int request)
{
    // Plasma 6 lists windows by windowList(), 5 by clientList(); Plasma 5
    // tells a window's own rectangle as its buffer's.
    return QStringLiteral(
               "var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
               "var found = [];\n"
               "var area = null;\n"
               "for (var i = 0; i < windows.length; ++i) {\n"
               "    var w = windows[i];\n"
               "    if (w.pid != %1 || !w.normalWindow)\n"
               "        continue;\n"
               "    var f = w.frameGeometry;\n"
               "    var c = w.clientGeometry ? w.clientGeometry : w.bufferGeometry;\n"
               "    found.push({title: w.caption, frame: [f.x, f.y, f.width, f.height],\n"
               "                inner: [c.x, c.y, c.width, c.height], minimized: w.minimized});\n"
               "    if (w.caption == %2) {\n"
               "        var a = workspace.clientArea(KWin.PlacementArea, w);\n"
               "        area = [a.x, a.y, a.width, a.height];\n"
               "    }\n"
               "}\n"
               "callDBus(%3, %4, %5, \"frames\", JSON.stringify({request: %6, windows: found, area: area}));\n")
        .arg(pid)
        .arg(KWinScript::quoted(title), KWinScript::quoted(service), KWinScript::quoted(kPath),
             KWinScript::quoted(kInterface))
        .arg(request);
}

QString KWinPlacement::placeScript(qint64 pid, const QString &title, const QRect &frame)
{
    return KWinScript::forEachWindow(
        pid, title,
        QStringLiteral("        w.frameGeometry = {x: %1, y: %2, width: %3, height: %4};\n")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height()));
}

DesktopFrames KWinPlacement::read(const QString &json)
{
    DesktopFrames frames;
    const QJsonObject answer = QJsonDocument::fromJson(json.toUtf8()).object();
    frames.area = rectOf(answer.value(QLatin1String("area")));
    const QJsonArray windows = answer.value(QLatin1String("windows")).toArray();
    for (const auto &value : windows) {
        const QJsonObject window = value.toObject();
        DesktopWindow read;
        read.title = window.value(QLatin1String("title")).toString();
        read.frame = rectOf(window.value(QLatin1String("frame")));
        read.inner = rectOf(window.value(QLatin1String("inner")));
        read.minimized = window.value(QLatin1String("minimized")).toBool();
        if (read.frame.isValid())
            frames.windows << read;
    }
    return frames;
}

void KWinPlacement::ask(const QString &title, std::function<void(const DesktopFrames &)> done)
{
    if (!isAvailable())
        return;
    const int request = ++m_asked;
    m_waiting[request] = std::move(done);
    m_kwin->run(QStringLiteral("frames"),
                askScript(QCoreApplication::applicationPid(), title, m_bus.baseService(), request));
}

void KWinPlacement::place(const QString &title, const QRect &frame)
{
    m_kwin->run(QStringLiteral("place"), placeScript(QCoreApplication::applicationPid(), title, frame));
}

void KWinPlacement::frames(const QString &json)
{
    const int answered = QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("request")).toInt();
    const auto done = m_waiting.take(answered);
    if (done)
        done(read(json));
}
