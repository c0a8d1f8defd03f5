#pragma once

#include "views/day/DayLineActions.h"
#include "views/day/DayLineRules.h"

#include <QWidget>

class SlotHalf;
class QLabel;

// One hour of the timeline: the hour label (lit at the present hour), the
// grid lines, and the upper half (hh:00–hh:30) and the lower half
// (hh:30–hh+1) stacked beside it; the timeline makes the halves and hands
// each what it draws. A plan dragged here moves to hh:00 (only UUID texts
// are taken).
class SlotRow : public QWidget
{
    Q_OBJECT
public:
    // Lays out the two halves, which it takes.
    SlotRow(int hour, SlotHalf *upper, SlotHalf *lower, bool snapshot, QWidget *parent = nullptr);

    // The hour as the timeline shows it (its label lit at the present
    // hour), and where a plan dropped on it goes.
    void set(const SlotRowModel &model, const DayLineActions *actions);
    const SlotRowModel &model() const { return m_model; }

    // The UUIDs among dropped texts, in order (one per line).
    static QList<QUuid> droppedIDs(const QStringList &texts);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDropTargeted(bool on);

    SlotRowModel m_model;
    bool m_built = false;
    bool m_snapshot = false;
    bool m_dropTargeted = false;
    const DayLineActions *m_actions = nullptr;
    QLabel *m_label = nullptr;
    SlotHalf *m_upper = nullptr;
    SlotHalf *m_lower = nullptr;
};
