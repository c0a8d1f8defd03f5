/*
 * Learns KWin's ids for the program's windows and reports where they stand. It runs a listing
 * script through KWinScript and takes the answer on the windows() slot, which is registered on the
 * bus at kPath. list() numbers each request and keeps its callback in m_answers; windows() finds
 * that callback by the number carried back, read() parses the JSON, and learn() drops ids KWin no
 * longer lists and matches waiting windows to new ids before the callbacks run. withId() and ask()
 * put windows into m_waiting, while the event filter forgets an id on hide and queues a listing
 * once a waiting window is exposed.
 */
#include "platform/desktop/KWinWindows.h"

#include "platform/desktop/KWinScript.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <algorithm>
#include <cmath>

namespace {

const QString kInterface = QStringLiteral("org.quillmere.Windows");

// KWin's rectangles are in logical pixels, and at a fractional scale they
// may start or end within one: a window's taken whole, every pixel it
// touches; an area only the pixels it holds whole.
enum class Pixels { touched, held };
QRect rectOf(const QJsonValue &value, Pixels pixels)
{
    // Anything but four numbers gives a null rect, which read() treats as absent.
    const QJsonArray numbers = value.toArray();
    if (numbers.size() != 4
        || !std::all_of(numbers.begin(), numbers.end(), [](const QJsonValue &n) { return n.isDouble(); }))
        return {};
    const double left = numbers[0].toDouble();
    const double top = numbers[1].toDouble();
    const double right = left + numbers[2].toDouble();
    const double bottom = top + numbers[3].toDouble();
    // Example with x 10.5 and width 100, so right is 110.5. Touched runs from floor 10 to ceil 111
    // minus one, covering pixels 10 to 110, a width of 101. Held runs from ceil 11 to floor 110
    // minus one, covering pixels 11 to 109, a width of 99. The minus one is there because QRect's
    // corner-point form includes its bottom-right pixel.
    const auto in = [](double v) { return int(std::ceil(v)); };
    const auto out = [](double v) { return int(std::floor(v)); };
    if (pixels == Pixels::held)
        return {QPoint(in(left), in(top)), QPoint(out(right) - 1, out(bottom) - 1)};
    return {QPoint(out(left), out(top)), QPoint(in(right)-1, in(bottom)-1)};
}

// The window's size as the compositor has it: its surface's, in the
// compositor's logical pixels (Qt's own scale factor aside).
QSize surfaceSize(const QWindow *window)
{
    // Before a platform window exists, the QWindow's own size is used.
    if (const QPlatformWindow *native = window->handle())
        return native->geometry().size();
    return window->size();
}

} // namespace

KWinWindows *KWinWindows::forThisDesktop()
{
    // Only Wayland platform plugins inside a KDE session get an instance; X11 and other desktops
    // get null.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || !KWinScript::isKWinSession())
        return nullptr;
    // One for the program's life, going with the application.
    static QPointer<KWinWindows> shared;
    // The QPointer turns null if the application deletes the instance, so a later call builds a
    // new one instead of returning the deleted one.
    if (!shared)
        shared = new KWinWindows(new KWinScript, QDBusConnection::sessionBus(), QCoreApplication::instance());
    return shared;
}

KWinWindows::KWinWindows(const QDBusConnection &bus, const QString &folder, QObject *parent)
    : KWinWindows(new KWinScript(bus, folder), bus, parent)
{
}

KWinWindows::KWinWindows(KWinScript *kwin, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_kwin(kwin)
    , m_bus(bus)
{
    // Parenting the script runner here ties its lifetime to this object.
    m_kwin->setParent(this);
    connect(m_kwin, &KWinScript::lost, this, [this] {
        // Once KWin is gone no answer will come, so waiting callbacks are dropped without being
        // called.
        m_waiting.clear();
        m_answers.clear();
        emit lost();
    });
    // Exporting scriptable slots lets KWin's callDBus reach windows(); if registration fails,
    // isAvailable() stays false.
    m_registered = m_bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots);
}

KWinWindows::~KWinWindows()
{
    // Filters come off the watched windows that are still alive; destroyed ones were already
    // removed from m_watched.
    for (QWindow *window : std::as_const(m_watched))
        window->removeEventFilter(this);
    if (m_registered)
        m_bus.unregisterObject(kPath);
}

bool KWinWindows::isAvailable() const
{
    return m_registered && m_kwin->isAvailable();
}

// The first arg() fills %1, the three-argument arg() fills %2 to %4 in one pass, and the last
// fills %5. Service, path and interface go in as JavaScript string literals through quoted().
QString KWinWindows::listScript(qint64 pid, const QString &service, int request)
{
    // Plasma 6 lists windows by windowList(), 5 by clientList(); Plasma 5
    // tells a window's own rectangle as its buffer's.
    return QStringLiteral("var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                          "var found = [];\n"
                          "for (var i = 0; i < windows.length; ++i) {\n"
                          "    var w = windows[i];\n"
                          "    if (w.pid != %1 || !w.normalWindow)\n"
                          "        continue;\n"
                          "    var f = w.frameGeometry;\n"
                          "    var c = w.clientGeometry ? w.clientGeometry : w.bufferGeometry;\n"
                          "    var a = workspace.clientArea(KWin.PlacementArea, w);\n"
                          "    found.push({id: String(w.internalId), frame: [f.x, f.y, f.width, f.height],\n"
                          "                inner: [c.x, c.y, c.width, c.height], area: [a.x, a.y, a.width, a.height],\n"
                          "                minimized: w.minimized});\n"
                          "}\n"
                          "callDBus(%2, %3, %4, \"windows\", JSON.stringify({request: %5, windows: found}));\n")
        .arg(pid)
        .arg(KWinScript::quoted(service), KWinScript::quoted(kPath), KWinScript::quoted(kInterface))
        .arg(request);
}

QString KWinWindows::forWindow(qint64 pid, const QString &id, const QString &body)
{
    // The two-argument arg() fills %2 and %3 together, so a % sequence inside body is not
    // substituted again. The id is compared as a string literal against String(w.internalId).
    return QStringLiteral("var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                          "for (var i = 0; i < windows.length; ++i) {\n"
                          "    var w = windows[i];\n"
                          "    if (w.pid == %1 && String(w.internalId) == %2) {\n"
                          "%3"
                          "    }\n"
                          "}\n")
        .arg(pid)
        .arg(KWinScript::quoted(id), body);
}

QList<DesktopWindow> KWinWindows::read(const QString &json)
{
    QList<DesktopWindow> windows;
    // Unreadable JSON yields an empty object, and so an empty list.
    const QJsonArray listed = QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("windows")).toArray();
    for (const auto &value : listed) {
        const QJsonObject window = value.toObject();
        DesktopWindow read;
        read.id = window.value(QLatin1String("id")).toString();
        read.frame = rectOf(window.value(QLatin1String("frame")), Pixels::touched);
        read.inner = rectOf(window.value(QLatin1String("inner")), Pixels::touched);
        read.area = rectOf(window.value(QLatin1String("area")), Pixels::held);
        read.minimized = window.value(QLatin1String("minimized")).toBool();
        // Entries with no id or no valid frame are skipped; inner and area may stay null.
        if (!read.id.isEmpty() && read.frame.isValid())
            windows << read;
    }
    return windows;
}

QHash<QWindow *, QString> KWinWindows::match(const QList<DesktopWindow> &listed, const QList<QString> &known,
                                             const QList<Unknown> &unknown)
{
    // Only windows whose ids no program window holds yet can be new ones.
    QList<const DesktopWindow *> fresh;
    for (const DesktopWindow &window : listed)
        if (!known.contains(window.id))
            fresh << &window;
    QHash<QWindow *, QString> found;
    QList<Unknown> left = unknown;
    // By size where that tells them apart.
    for (auto it = left.begin(); it != left.end();) {
        const QSize size = it->size;
        const auto sized = [size](const DesktopWindow *w) {
            // The inner rect is compared when present, else the frame.
            return (w->inner.isValid() ? w->inner : w->frame).size() == size;
        };
        // A size pairs only when exactly one fresh window and exactly one unknown window have it.
        // Unknown windows of 800x600 and 400x300, against fresh windows of those sizes, both
        // match; two unknown 800x600 windows match neither.
        if (std::count_if(fresh.begin(), fresh.end(), sized) == 1
            && std::count_if(left.begin(), left.end(), [size](const Unknown &u) { return u.size == size; }) == 1) {
            const auto one = std::find_if(fresh.begin(), fresh.end(), sized);
            found.insert(it->window, (*one)->id);
            // Matched windows leave both lists, so later sizes and the single-window fallback see
            // only what remains.
            fresh.erase(one);
            it = left.erase(it);
        } else {
            ++it;
        }
    }
    // The one new window left is the one left unknown.
    if (left.size() == 1 && fresh.size() == 1)
        found.insert(left.first().window, fresh.first()->id);
    return found;
}

void KWinWindows::watch(QWindow *window)
{
    if (m_watched.contains(window))
        return;
    m_watched << window;
    window->installEventFilter(this);
    // The destroyed handler clears every record of the window, so nothing refers to it afterwards.
    connect(window, &QObject::destroyed, this, [this, window] {
        m_watched.removeAll(window);
        m_ids.remove(window);
        m_waiting.remove(window);
    });
}

bool KWinWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWindowType())
        return QObject::eventFilter(watched, event);
    auto *window = static_cast<QWindow *>(watched);
    if (event->type() == QEvent::Hide) {
        // Hidden, it is no window of KWin's any more.
        m_ids.remove(window);
        // Dropping the waiting entry discards the callbacks given through withId() for this
        // showing; they are never called.
        m_waiting.remove(window);
    } else if (event->type() == QEvent::Expose && window->isExposed() && m_waiting.contains(window) && !m_listQueued) {
        // After the exposure is handled, as KWin sees it; once for the
        // exposures of one turn.
        m_listQueued = true;
        // The flag makes the exposures of several waiting windows in one event-loop turn produce a
        // single listing; it is cleared when the queued call runs.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_listQueued = false;
                // The listing's own callback does nothing, because learn(), which runs before it,
                // is what hands ids to waiting windows.
                list([](const QList<DesktopWindow> &) {});
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void KWinWindows::withId(QWindow *window, std::function<void(const QString &id)> then)
{
    if (!window || !isAvailable())
        return;
    watch(window);
    // A known id is handed over synchronously, before withId() returns.
    if (const auto known = m_ids.constFind(window); known != m_ids.constEnd()) {
        then(*known);
        return;
    }
    // The callback is stored before listing so that learn() finds it, and several callbacks for
    // one window queue in order. An unexposed window is listed later, by the event filter on its
    // first exposure; a visible minimized one is listed now.
    m_waiting[window] << std::move(then);
    // KWin knows a window once it has drawn its first picture.
    if (window->isExposed() || (window->isVisible() && (window->windowStates() & Qt::WindowMinimized)))
        list([](const QList<DesktopWindow> &) {});
}

void KWinWindows::ask(const QList<QWindow *> &windows, std::function<void(const DesktopFrames &)> done)
{
    if (!isAvailable())
        return;
    for (QWindow *window : windows) {
        watch(window);
        // operator[] adds an empty callback list, marking the window as waiting so learn() tries
        // to learn its id even with no one to call.
        if (!m_ids.contains(window) && !m_waiting.contains(window))
            m_waiting[window];
    }
    // Held as a QPointer, so a window destroyed before the answer compares as null and matches
    // nothing.
    QPointer<QWindow> first(windows.value(0));
    list([first, done = std::move(done)](const QList<DesktopWindow> &listed) {
        DesktopFrames frames;
        frames.windows = listed;
        // The area starts as the first listed entry's and is replaced by the first window's own
        // entry if it is listed; with nothing listed it stays null.
        for (const DesktopWindow &w : listed)
            if (!frames.area.isValid() || (first && w.window == first))
                frames.area = w.area;
        done(frames);
    });
}

void KWinWindows::list(std::function<void(const QList<DesktopWindow> &)> done)
{
    if (!isAvailable())
        return;
    // Request numbers start at 1, so an answer whose number cannot be read, where toInt gives 0,
    // never matches.
    const int request = ++m_asked;
    m_answers[request] = std::move(done);
    m_kwin->run(QStringLiteral("windows"),
                listScript(QCoreApplication::applicationPid(), m_bus.baseService(), request));
}

void KWinWindows::learn(QList<DesktopWindow> &listed)
{
    // Ids KWin lists no more belong to windows gone from it.
    for (auto it = m_ids.begin(); it != m_ids.end();) {
        const QString id = *it;
        if (std::none_of(listed.begin(), listed.end(), [&id](const DesktopWindow &w) { return w.id == id; }))
            it = m_ids.erase(it);
        else
            ++it;
    }
    QList<Unknown> unknown;
    // Only visible waiting windows are offered for matching; hidden ones keep waiting for a later
    // listing.
    for (auto it = m_waiting.constBegin(); it != m_waiting.constEnd(); ++it)
        if (it.key()->isVisible())
            unknown << Unknown{it.key(), surfaceSize(it.key())};
    const QHash<QWindow *, QString> found = match(listed, m_ids.values(), unknown);
    for (auto it = found.constBegin(); it != found.constEnd(); ++it)
        m_ids.insert(it.key(), it.value());
    // Each listed entry is tagged with its program window by reverse lookup, or null where that is
    // unknown.
    for (DesktopWindow &w : listed)
        w.window = m_ids.key(w.id, nullptr);
    for (auto it = found.constBegin(); it != found.constEnd(); ++it) {
        // take() removes the window from waiting before its callbacks run, and its id is already
        // in m_ids, so a callback asking again for it is answered at once.
        const QList<std::function<void(const QString &)>> waiting = m_waiting.take(it.key());
        for (const auto &then : waiting)
            then(it.value());
    }
}

void KWinWindows::windows(const QString &json)
{
    const int answered = QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("request")).toInt();
    // take() lets a request be answered once; a repeated or unknown number finds no callback and
    // is ignored.
    const auto done = m_answers.take(answered);
    if (!done)
        return;
    QList<DesktopWindow> listed = read(json);
    // learn() runs first, so the callback sees the windows tagged and the ids already handed out.
    learn(listed);
    done(listed);
}
