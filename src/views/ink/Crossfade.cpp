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
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
// The looks are compared in squares of this many logical pixels.
constexpr int kTile = 8;
// A difference above this (in any channel) is a change of look: the same
// drawing gives the same pixels, and a faint tint that changes (a hovered
// button's fill in another colour) is a change too.
constexpr int kSame = 2;
// How far the paper's grain strays from its colour, in any channel.
constexpr int kGrain = 6;

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > kSame || std::abs(qGreen(a) - qGreen(b)) > kSame
           || std::abs(qBlue(a) - qBlue(b)) > kSame;
}
} // namespace

// Over the parts that change: the old picture going to the paper, then the
// paper lifting off the new look; or, blended, the old picture over the
// whole widget, thinning as the new look comes through.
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
        if (m_owner->m_kind == Kind::blended) {
            painter.setOpacity(old);
            painter.drawPixmap(at, picture);
        } else if (m_owner->m_fade.value() < 0.5) {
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
        if (!m_owner->m_between.isNull())
            painter.drawPixmap(QPointF(0, 0), m_owner->m_between);
        else if (!m_owner->m_paper.isNull())
            painter.drawImage(QPointF(0, 0), m_owner->m_paper);
        else
            painter.fillRect(rect(), Kiv::paper());
    }

    Crossfade *m_owner;
};

Crossfade::Crossfade(QWidget *target, Kind kind)
    : QObject(target)
    , m_target(target)
    , m_kind(kind)
{
    connect(&m_fade, &Animation::stepped, this, &Crossfade::stepped);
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
    // The paint the picture takes is no paint of the screen's.
    const bool seen = m_seen;
    QImage image = window->grab(QRect(m_target->mapTo(window, QPoint(0, 0)), m_target->size())).toImage();
    m_seen = seen;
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
    // Taken again before anything of the change under way was painted (a
    // change that comes in steps): the screen still shows the picture.
    if (!m_seen && m_fade.isRunning() && !m_picture.isNull())
        return true;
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

QRegion Crossfade::changedAreas(const QImage &now, const QImage &old)
{
    if (now.size() != old.size())
        return QRegion(QRect(QPoint(0, 0), (QSizeF(now.size()) / now.devicePixelRatio()).toSize()));
    const QImage a = now.convertToFormat(QImage::Format_RGB32);
    const QImage b = old.convertToFormat(QImage::Format_RGB32);
    const double dpr = now.devicePixelRatio();
    const int tile = std::max(1, int(std::lround(kTile * dpr)));
    const int columns = (a.width() + tile - 1) / tile, rows = (a.height() + tile - 1) / tile;
    // The squares where anything differs.
    std::vector<char> changed(std::size_t(columns) * std::size_t(rows), 0);
    auto at = [columns](int c, int r) { return std::size_t(r) * std::size_t(columns) + std::size_t(c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int y = r * tile; y < std::min((r + 1) * tile, a.height()) && !changed[at(c, r)]; ++y) {
                const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
                const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
                for (int x = c * tile; x < std::min((c + 1) * tile, a.width()); ++x)
                    if (differs(p[x], q[x])) {
                        changed[at(c, r)] = 1;
                        break;
                    }
            }
    // Each group of touching squares fades as one rectangle round it, so no
    // square of a changed thing stands out from its neighbours.
    QRegion areas;
    std::vector<std::pair<int, int>> stack;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (changed[at(c, r)] != 1)
                continue;
            int left = c, right = c, top = r, bottom = r;
            changed[at(c, r)] = 2;
            stack.assign(1, {c, r});
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (y + dy >= 0 && y + dy < rows && x + dx >= 0 && x + dx < columns
                            && changed[at(x + dx, y + dy)] == 1) {
                            changed[at(x + dx, y + dy)] = 2;
                            stack.push_back({x + dx, y + dy});
                        }
            }
            // A little round it, for the soft edges of what it holds.
            areas += QRect(
                QPoint(int(left * tile / dpr) - 2, int(top * tile / dpr) - 2),
                QPoint(int(std::ceil((right + 1) * tile / dpr)) + 1, int(std::ceil((bottom + 1) * tile / dpr)) + 1));
        }
    return areas;
}

QImage Crossfade::between(const QImage &old, const QImage &now, const QImage &paper, const QRegion &areas)
{
    if (old.size() != now.size() || (!paper.isNull() && paper.size() != now.size()))
        return {};
    const double dpr = now.devicePixelRatio();
    QImage out =
        paper.isNull() ? QImage(now.size(), QImage::Format_RGB32) : paper.convertToFormat(QImage::Format_RGB32);
    if (paper.isNull())
        out.fill(Kiv::paper());
    const QImage a = old.convertToFormat(QImage::Format_RGB32);
    const QImage b = now.convertToFormat(QImage::Format_RGB32);
    const QRect whole(QPoint(0, 0), now.size());
    std::unordered_map<quint32, std::pair<int, QRgb>> counts;
    for (const QRect &logical : areas) {
        const QRect area = QRect((QPointF(logical.topLeft()) * dpr).toPoint(), (QSizeF(logical.size()) * dpr).toSize())
                               .intersected(whole);
        if (area.isEmpty())
            continue;
        // The colour most of the area has in the two looks: where it is not
        // the paper (a button's faint fill under a label that changes), the
        // looks go through it, evenly; else through the paper itself.
        counts.clear();
        for (const QImage *image : {&a, &b})
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(image->constScanLine(y));
                for (int x = area.left(); x <= area.right(); ++x) {
                    auto &[count, colour] = counts[(line[x] >> 3) & 0x1f1f1f];
                    if (count++ == 0)
                        colour = line[x];
                }
            }
        const auto most = std::max_element(
            counts.begin(), counts.end(), [](const auto &l, const auto &r) { return l.second.first < r.second.first; });
        const QRgb common = most->second.second;
        // The paper's grain varies by a few levels.
        const QRgb paperThere = out.pixel(area.center());
        if (std::abs(qRed(common) - qRed(paperThere)) <= kGrain
            && std::abs(qGreen(common) - qGreen(paperThere)) <= kGrain
            && std::abs(qBlue(common) - qBlue(paperThere)) <= kGrain)
            continue;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            std::fill(line + area.left(), line + area.right() + 1, common);
        }
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

void Crossfade::compare()
{
    // The new look once the layouts have followed the change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QImage now = grabNow(false);
    const QImage old = m_picture.toImage();
    m_changed += changedAreas(now, old);
    const QImage common = between(old, now, m_paper, m_changed);
    m_between = common.isNull() ? QPixmap() : QPixmap::fromImage(common);
}

void Crossfade::play(int durationMs, const QEasingCurve &curve)
{
    if (m_picture.isNull())
        return;
    if (m_kind == Kind::blended) {
        // Every pixel takes the same share of each look: nothing to compare.
        m_changed = QRegion(m_target->rect());
        m_comparedAtMiddle = true;
    } else {
        m_paper = paperUnder();
        m_changed = QRegion();
        compare();
        m_comparedAtMiddle = false;
    }
    if (!m_cover)
        m_cover = new Cover(this, m_target);
    m_cover->setGeometry(m_target->rect());
    m_cover->raise();
    m_cover->show();
    m_fade.start(m_cover, 0, 1, durationMs, curve);
}

void Crossfade::stepped()
{
    if (m_fade.isRunning()) {
        // As the new look comes in: what changed since the start (a run
        // that began moving meanwhile) fades in too.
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
    m_paper = QImage();
    m_between = QPixmap();
    if (m_cover)
        m_cover->hide();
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
    if (m_kind == Kind::blended)
        return 1.0 - m_fade.value();
    return std::max(0.0, 1.0 - 2.0 * m_fade.value());
}

double Crossfade::newLevel() const
{
    if (!m_fade.isRunning())
        return 1;
    if (m_kind == Kind::blended)
        return m_fade.value();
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
