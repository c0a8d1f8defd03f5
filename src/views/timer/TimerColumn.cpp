/*
 * Emits relaid once the base widget has handled each layout request, so holders can measure again.
 */
#include "views/timer/TimerColumn.h"

#include <QEvent>

bool TimerColumn::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        emit relaid();
    return done;
}
