/*
 * Builds the timer screen's header and places the phase's title by hand over its bar. The bar
 * layout holds the back control, the mode's name, a stretch and a spacing, but the title is a
 * child outside the layout, so placeTitle sets its geometry after setTitles and after every resize
 * or layout request.
 */
#include "views/timer/TimerHeader.h"

#include "core/Kiv.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/TextBlock.h"
#include "views/timer/BackButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <algorithm>

TimerHeader::TimerHeader(QWidget *parent)
    : QWidget(parent)
{
    auto *bar = new QHBoxLayout(this);
    bar->setContentsMargins(14, 12, 14, 0);
    bar->setSpacing(4);
    m_back = new BackButton(this);
    m_modeName = TextBlock::label(QString(), Kiv::font(12), {Kiv::Colour::inkSoft}, this);
    m_modeName->setObjectName(QStringLiteral("timer.modeName"));
    bar->addWidget(m_back);
    bar->addWidget(m_modeName);
    bar->addStretch();
    bar->addSpacing(26); // balances the back control
    m_title = TextBlock::label(QString(), Kiv::tracked(Kiv::font(13, Kiv::Design::serif), 6.0, 0.72),
                               {Kiv::Colour::inkSoft}, this);
    m_title->setObjectName(QStringLiteral("timer.headerTitle"));
    InkAccessible::setHeading(m_title, 1); // the phase's name heads the screen
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The title is not in the layout, so this strut keeps the bar at least as tall as the title.
    bar->addStrut(m_title->sizeHint().height());
}

void TimerHeader::setTitles(const QString &title, const std::optional<QString> &modeName)
{
    m_title->setText(title);
    m_modeName->setText(modeName.value_or(QString()));
    m_modeName->setVisible(modeName.has_value());
    placeTitle();
}

bool TimerHeader::event(QEvent *event)
{
    // The base handling runs first, so the layout has placed the back control and the mode's name
    // before placeTitle reads their geometry.
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        placeTitle();
    return done;
}

void TimerHeader::placeTitle()
{
    const QMargins margins = layout()->contentsMargins();
    const int width = this->width();
    const int wanted = std::min(m_title->sizeHint().width(), width - margins.left() - margins.right());
    // Clear of the back control and the mode's name, with a gap of 8.
    const QWidget *left =
        m_modeName->isVisibleTo(this) ? static_cast<QWidget *>(m_modeName) : static_cast<QWidget *>(m_back);
    const int taken = left->geometry().right() + 1 + 8;
    int x = (width - wanted) / 2;
    // For example, with width 300, wanted 200 and taken 80, x is 50, which is less than 80, so x
    // becomes 80 + max(0, (300 - 14 - 80 - 200) / 2) = 83.
    if (x < taken)
        x = taken + std::max(0, (width - margins.right() - taken - wanted) / 2);
    const int room = std::max(0, width - margins.right() - x);
    // The width is clipped to the room left of the right margin, so the title never runs past it.
    m_title->setGeometry(x, margins.top(), std::min(wanted, room), height() - margins.top());
}
