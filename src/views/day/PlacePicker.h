#pragma once

#include "stores/DayEvent.h"
#include "stores/LocalTask.h"
#include "views/day/DaySheet.h"

#include <functional>
#include <optional>

class DayPageModel;
class InkButton;
class PlainLineEdit;
class QScrollArea;
class QVBoxLayout;
class SegmentedControl;
class TextBlock;
class TimeAndLength;

// The sheet that fills a free stretch of the shown day's timeline: a plan
// or a deed, timed or (a plan) on the day only, a task from the open tasks
// or the daily practices, or a title typed on the spot. Timed plans and
// deeds go to the page's place closure; day-only plans and typed tasks the
// picker writes through the day page's model. Every placement closes the
// sheet. Still (a picture), the list is drawn whole, without scrolling.
class PlacePicker : public DaySheet
{
    Q_OBJECT
public:
    using Place =
        std::function<void(const std::optional<LocalTask> &task, bool isDaily, int start, int minutes, bool asDeed)>;
    PlacePicker(DayPageModel &page, bool still, DayLine::Opening gap, bool asDeedAtFirst, std::optional<int> now,
                Place place, QWidget *parent);

    int start() const;
    int minutes() const;

private:
    void setAsDeed(bool asDeed);
    void refresh();
    void rebuildList();
    void addSection(QVBoxLayout *into, QWidget *parent, const QString &title, const QList<LocalTask> &tasks,
                    bool daily);
    void choose(const LocalTask &task, bool daily);
    void placeDraft();

    DayPageModel &m_page;
    DayLine::Opening m_gap;
    std::optional<int> m_now;
    Place m_place;
    bool m_asDeed = false;
    bool m_dayOnly = false;
    bool m_showsUndated = false;

    SegmentedControl *m_mode = nullptr;
    TextBlock *m_title = nullptr;
    SegmentedControl *m_timing = nullptr;
    TextBlock *m_dayOnlyNote = nullptr;
    TimeAndLength *m_chooser = nullptr;
    PlainLineEdit *m_draft = nullptr;
    InkButton *m_placeDraft = nullptr;
    TextBlock *m_draftNote = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
};
