#pragma once

#include <QWidget>

class ChipButton;
class TaskPlacement;
class TextBlock;

// Puts one local task on today, tomorrow or its other days, or takes it
// off again: a heading with a hint, then the today and tomorrow chips (lit
// when the task lies on that day), one lit chip for its later days and a
// calendar chip. It keeps no state: it reads the placed days from the
// task's placement at every refresh (on every change of the day notes) and
// sends each tap to it. The calendar is its host's: the calendar chip, and the
// other-days chip when there are several other days, emit
// calendarRequested().
class PlaceDayChips : public QWidget
{
    Q_OBJECT
public:
    // hint: the small text beside the heading; empty: the standard one.
    explicit PlaceDayChips(TaskPlacement &placement, const QString &hint = QString(), QWidget *parent = nullptr);

    void refresh();

signals:
    void calendarRequested();

private:
    TaskPlacement &m_placement;
    ChipButton *m_today = nullptr;
    ChipButton *m_tomorrow = nullptr;
    ChipButton *m_other = nullptr;
    ChipButton *m_calendar = nullptr;
};
