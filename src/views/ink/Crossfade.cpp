#include "views/ink/Crossfade.h"

#include "core/Kiv.h"
#include "views/ink/KivBackground.h"
#include "views/ink/Motion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// The looks are compared in squares of this many logical pixels; a square
// with any pixel that differs fades whole.
constexpr int kTile = 8;
// A difference below this (in any channel) is the same look.
constexpr int kSame = 10;

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > kSame || std::abs(qGreen(a) - qGreen(b)) > kSame
           || std::abs(qBlue(a) - qBlue(b)) > kSame;
}
} // namespace

// Over the parts that change: the old picture going to the paper, then the
// paper lifting off the new look.
class Crossfade::Cover : public QWidget
{
public:
    Cover(Crossfade *owner, QWidget *target)
        : QWidget(target)
        , m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_owner->isRunning() || m_owner->m_picture.isNull())
            return;
        QPainter painter(this);
        const QRegion &changed = m_owner->m_changed;
        // The widgets this fades centre what they hold: a change of width
        // (a scroll bar coming) keeps the old look over the new.
        const QPixmap &picture = m_owner->m_picture;
        const QPointF at((this->width() - picture.width() / picture.devicePixelRatio()) / 2, 0);
        const double old = m_owner->oldLevel();
        if (m_owner->m_fade.value() < 0.5) {
            // The first half shows nothing of the new look: the old one
            // stands where it stays the same (what settles late into place
            // stays hidden), and goes to the paper where it changes.
            painter.setClipRegion(QRegion(rect()) - changed);
            painter.drawPixmap(at, picture);
            painter.setClipRegion(changed);
            drawPaper(painter, 1.0);
            painter.setOpacity(old);
            painter.drawPixmap(at, picture);
        } else {
            painter.setClipRegion(changed);
            drawPaper(painter, 1.0 - m_owner->newLevel());
        }
    }

private:
    void drawPaper(QPainter &painter, double opacity)
    {
        if (opacity <= 0)
            return;
        painter.setOpacity(opacity);
        if (m_owner->m_paper.isNull())
            painter.fillRect(rect(), Kiv::paper());
        else
            painter.drawPixmap(QPointF(0, 0), m_owner->m_paper);
    }

    Crossfade *m_owner;
};

Crossfade::Crossfade(QWidget *target)
    : QObject(target)
    , m_target(target)
{
    target->installEventFilter(this);
}

Crossfade::~Crossfade()
{
    delete m_cover.data();
}

QImage Crossfade::grabNow(bool withCover) const
{
    const bool covered = !withCover && m_cover && m_cover->isVisible();
    if (covered)
        m_cover->hide();
    // The window draws the paper; taking the picture from it keeps the
    // paper under the look.
    QWidget *window = m_target->window();
    QImage image = window->grab(QRect(m_target->mapTo(window, QPoint(0, 0)), m_target->size())).toImage();
    if (covered)
        m_cover->show();
    return image;
}

QImage Crossfade::paperUnder() const
{
    QPoint offset;
    KivBackground *paper = KivBackground::under(m_target, &offset);
    if (!paper)
        return {};
    const qreal dpr = m_target->devicePixelRatioF();
    const QImage &layer = paper->layer(dpr);
    QImage part = layer.copy(QRect(QPointF(offset * dpr).toPoint(), QSizeF(m_target->size() * dpr).toSize()));
    part.setDevicePixelRatio(dpr);
    return part;
}

bool Crossfade::capture()
{
    m_picture = QPixmap();
    // A look never painted was never seen: nothing of it to fade (a round
    // that starts as its screen comes shows "Pause" at once, not "Begin"
    // going over to it).
    const bool seen = m_seen;
    m_seen = false;
    if (!seen || Motion::isInstant() || !m_target->isVisible() || m_target->width() <= 0 || m_target->height() <= 0)
        return false;
    // What is on screen, a fade under way included.
    m_picture = QPixmap::fromImage(grabNow(true));
    return !m_picture.isNull();
}

void Crossfade::compare()
{
    // The new look once the layouts have followed the change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QImage now = grabNow(false).convertToFormat(QImage::Format_RGB32);
    const QImage old = m_picture.toImage().convertToFormat(QImage::Format_RGB32);
    if (now.size() != old.size()) {
        m_changed = QRegion(m_target->rect());
        return;
    }
    const double dpr = now.devicePixelRatio();
    const int tile = std::max(1, int(std::lround(kTile * dpr)));
    for (int ty = 0; ty < now.height(); ty += tile)
        for (int tx = 0; tx < now.width(); tx += tile) {
            bool moved = false;
            for (int y = ty; y < std::min(ty + tile, now.height()) && !moved; ++y) {
                const auto *a = reinterpret_cast<const QRgb *>(now.constScanLine(y));
                const auto *b = reinterpret_cast<const QRgb *>(old.constScanLine(y));
                for (int x = tx; x < std::min(tx + tile, now.width()); ++x)
                    if (differs(a[x], b[x])) {
                        moved = true;
                        break;
                    }
            }
            // The square and a little around it, for the soft edges of
            // what it holds.
            if (moved)
                m_changed += QRect(int(tx / dpr) - 2, int(ty / dpr) - 2, kTile + 4, kTile + 4);
        }
}

void Crossfade::play(int durationMs, const QEasingCurve &curve)
{
    if (m_picture.isNull())
        return;
    const QImage paper = paperUnder();
    m_paper = paper.isNull() ? QPixmap() : QPixmap::fromImage(paper);
    m_changed = QRegion();
    compare();
    m_comparedAtMiddle = false;
    if (!m_cover)
        m_cover = new Cover(this, m_target);
    m_cover->setGeometry(m_target->rect());
    m_cover->raise();
    m_cover->show();
    m_fade.start(
        m_cover,
        [this] {
            if (m_fade.isRunning()) {
                // As the new look comes in: what changed since the start
                // (a run that began moving meanwhile) fades in too.
                if (!m_comparedAtMiddle && m_fade.value() >= 0.5) {
                    m_comparedAtMiddle = true;
                    compare();
                }
                if (m_cover)
                    m_cover->update();
                return;
            }
            // The last step: the picture goes and the cover with it.
            m_picture = QPixmap();
            m_paper = QPixmap();
            if (m_cover)
                m_cover->hide();
        },
        0, 1, durationMs, curve);
}

void Crossfade::stop()
{
    if (m_fade.isRunning())
        m_fade.finish();
}

double Crossfade::oldLevel() const
{
    if (!m_fade.isRunning())
        return 0;
    return std::max(0.0, 1.0 - 2.0 * m_fade.value());
}

double Crossfade::newLevel() const
{
    if (!m_fade.isRunning())
        return 1;
    return std::max(0.0, 2.0 * m_fade.value() - 1.0);
}

bool Crossfade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target && event->type() == QEvent::Paint)
        m_seen = true;
    else if (watched == m_target && event->type() == QEvent::Hide)
        m_seen = false;
    if (watched == m_target && m_cover) {
        if (event->type() == QEvent::Resize)
            m_cover->setGeometry(m_target->rect());
        else if (event->type() == QEvent::ChildAdded && m_cover->isVisible())
            m_cover->raise(); // stays over children added during the fade
    }
    return QObject::eventFilter(watched, event);
}
