#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

// One choice of several made with checkable buttons (the text sizes, a due
// day, a plan's length), as the keyboard and a screen reader expect a radio
// group: each button is a radio button; the group is one Tab stop, the
// chosen button (the first shown when none is); the arrow keys move to the
// next or previous shown button, round at the ends, and choose it (its
// click), so that where the focus is, is what is chosen. A button whose
// click does something else than choose (opens a calendar) stays out.
class RadioGroup : public QObject
{
    Q_OBJECT
public:
    explicit RadioGroup(QObject *parent);

    void add(QAbstractButton *button);
    QList<QAbstractButton *> buttons() const;
    // The button Tab stops at now.
    QAbstractButton *tabStop() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Gives the Tab stop to the chosen button, after a change of the
    // choice or of which buttons show.
    void refresh();
    void move(QAbstractButton *from, int step);

    QList<QPointer<QAbstractButton>> m_buttons;
};
