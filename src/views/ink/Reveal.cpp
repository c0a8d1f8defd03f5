#include "views/ink/Reveal.h"

#include "views/ink/Motion.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <cmath>

namespace {

// The boxes opening now (a handful at most, most of the time none).
QList<Reveal *> g_opening;

} // namespace

Reveal::Reveal(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_curve(Motion::easeInOut())
{
    connect(&m_move, &Animation::stepped, this, &Reveal::onStep);
    content->setParent(this);
    content->move(0, 0);
    content->show();
    m_effect = new QGraphicsOpacityEffect(content);
    m_effect->setEnabled(false);
    content->setGraphicsEffect(m_effect);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_move.setValue(1);
}

Reveal::~Reveal()
{
    g_opening.removeOne(this);
}

QWidget *Reveal::comingAt(const QWidget *top, const QPoint &global)
{
    for (const Reveal *box : std::as_const(g_opening)) {
        if (box->window() != top || !box->isVisible())
            continue;
        // The content stands laid out at its full height from the start.
        const QPoint local = box->m_content->mapFromGlobal(global);
        if (!box->m_content->rect().contains(local))
            continue;
        QWidget *there = box->m_content->childAt(local);
        return there ? there : box->m_content;
    }
    return nullptr;
}

void Reveal::setMotion(int durationMs, const QEasingCurve &curve)
{
    m_durationMs = durationMs;
    m_curve = curve;
}

int Reveal::naturalHeight(int width) const
{
    if (width <= 0)
        width = m_content->sizeHint().width();
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
}

double Reveal::opacity() const
{
    return Motion::mix(m_fadeFrom, m_fadeTo, m_move.value());
}

int Reveal::heightForWidth(int width) const
{
    const int target = m_shown ? naturalHeight(width) : 0;
    if (!m_move.isRunning())
        return target;
    return int(std::lround(Motion::mix(m_fromHeight, target, m_move.value())));
}

QSize Reveal::sizeHint() const
{
    const int width = m_content->sizeHint().width();
    return {width, heightForWidth(this->width() > 0 ? this->width() : width)};
}

QSize Reveal::minimumSizeHint() const
{
    return {m_content->minimumSizeHint().width(), sizeHint().height()};
}

void Reveal::setShown(bool shown)
{
    if (shown == m_shown && !m_move.isRunning() && isVisibleTo(parentWidget()) == shown)
        return;
    const bool wasOnScreen = isVisible();
    m_fromHeight = wasOnScreen ? height() : 0;
    const double fadeFrom = wasOnScreen ? opacity() : 0;
    m_shown = shown;
    if (shown)
        show();
    m_fadeFrom = fadeFrom;
    startMove(shown ? 1 : 0);
}

void Reveal::setShownNow(bool shown)
{
    g_opening.removeOne(this);
    m_shown = shown;
    m_move.setValue(1);
    m_fadeFrom = m_fadeTo = shown ? 1 : 0;
    m_effect->setEnabled(false);
    setVisible(shown);
    updateGeometry();
    placeContent();
}

void Reveal::follow()
{
    if (!m_shown || !isVisible())
        return;
    const int from = height();
    if (from == naturalHeight(width()) && !m_move.isRunning())
        return;
    m_fromHeight = from;
    m_fadeFrom = opacity();
    startMove(1);
}

void Reveal::startMove(double fadeTo)
{
    m_fadeTo = fadeTo;
    m_move.start(this, 0, 1, m_durationMs, m_curve);
    g_opening.removeOne(this);
    if (m_shown && m_move.isRunning())
        g_opening.append(this);
}

void Reveal::noteOpened()
{
    // Open once its motion is over and the box stands at its full height:
    // the window lays it out on a later turn than the last step (and a
    // window too short for it never gives it all).
    if (m_move.isRunning() || !g_opening.contains(this))
        return;
    if (!m_shown || height() >= naturalHeight(width()))
        g_opening.removeOne(this);
    else
        QMetaObject::invokeMethod(
            this, [this] { g_opening.removeOne(this); }, Qt::QueuedConnection);
}

void Reveal::onStep()
{
    const double level = opacity();
    m_effect->setOpacity(level);
    m_effect->setEnabled(m_move.isRunning() && level < 1);
    updateGeometry();
    placeContent();
    if (!m_move.isRunning()) {
        noteOpened();
        if (!m_shown)
            hide();
    }
    emit stepped();
}

void Reveal::placeContent()
{
    const int w = width() > 0 ? width() : m_content->sizeHint().width();
    m_content->setGeometry(0, 0, w, naturalHeight(w));
}

void Reveal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContent();
    noteOpened();
}

bool Reveal::event(QEvent *event)
{
    // The content's layout changed: lay it out again at its full height;
    // at rest the box takes the new height at once (follow() moves to it).
    if (event->type() == QEvent::LayoutRequest) {
        placeContent();
        if (!m_move.isRunning())
            updateGeometry();
    }
    return QWidget::event(event);
}
