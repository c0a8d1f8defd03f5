/*
 * Makes a row of checkable InkButtons act as one exclusive choice, with the chosen segment drawn
 * as an indigo chip. Clicks pass through the QButtonGroup to choose, which records the index,
 * restyles every segment and emits currentChanged only for a change made by the user.
 * setCurrentIndex takes the same path without emitting. An event filter on each segment moves the
 * choice with the Left and Right arrow keys.
 */
#include "views/ink/SegmentedControl.h"

#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/PaperSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace {
// The chosen segment reads strongest: paper on indigo, as a lit chip; the
// others are soft ink that darkens under the pointer.
InkLook segmentLook(bool chosen)
{
    InkLook look = InkLook::plain(Kiv::font(12), chosen ? Tone{Kiv::Colour::paper} : Tone{Kiv::Colour::inkSoft},
                                  chosen ? Tone{Kiv::Colour::paper} : Tone{Kiv::Colour::ink});
    look.shape = InkLook::Shape::rounded;
    look.cornerRadius = 5;
    look.fill = chosen ? Tone{Kiv::Colour::indigo} : Tone::clear();
    look.fillHover = chosen ? Tone{Kiv::Colour::indigo} : Tone{Kiv::Colour::ink, 0.05};
    look.padding = QMarginsF(12, 3, 12, 3);
    return look;
}
} // namespace

SegmentedControl::SegmentedControl(const QStringList &segments, QWidget *parent)
    : QWidget(parent)
{
    // Either/or to a reader: a group of radio buttons, one of them chosen.
    InkAccessible::setRole(this, QAccessible::Grouping);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // In an exclusive group, checking one button unchecks the others.
    m_group.setExclusive(true);
    for (const QString &text : segments) {
        auto *button = new InkButton(text, segmentLook(false), this);
        button->setCheckable(true);
        InkAccessible::setRadio(button);
        button->installEventFilter(this);
        // Each button's id is its index in m_segments, so idClicked hands choose the index it
        // needs.
        m_group.addButton(button, int(m_segments.size()));
        m_segments << button;
        layout->addWidget(button);
    }
    connect(&m_group, &QButtonGroup::idClicked, this, [this](int id) { choose(id, true); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The first segment starts chosen, with no signal; with no segments choose rejects the index
    // and nothing is chosen.
    setCurrentIndex(0);
}

InkButton *SegmentedControl::segment(int index) const
{
    // An index out of range gives null.
    return index >= 0 && index < count() ? m_segments[index] : nullptr;
}

void SegmentedControl::setCurrentIndex(int index)
{
    choose(index, false);
}

void SegmentedControl::choose(int index, bool byUser)
{
    // An out-of-range index is ignored and the current choice stays.
    if (index < 0 || index >= count())
        return;
    const bool changed = index != m_current;
    m_current = index;
    // Segments are restyled even when the index is unchanged, so the chosen one is re-checked and
    // lit.
    restyle();
    // Changes made by code stay silent; only a user's change of segment is signalled.
    if (changed && byUser)
        emit currentChanged(index);
}

void SegmentedControl::restyle()
{
    for (int i = 0; i < count(); ++i) {
        m_segments[i]->setChecked(i == m_current);
        // Tab reaches the chosen segment; the arrows reach the others.
        m_segments[i]->setFocusPolicy(i == m_current ? Qt::StrongFocus : Qt::ClickFocus);
        m_segments[i]->setLook(segmentLook(i == m_current));
    }
}

bool SegmentedControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only Left and Right move the choice; other keys pass through untouched.
        const int step = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int at = int(m_segments.indexOf(static_cast<InkButton *>(watched)));
        if (step != 0 && at >= 0) {
            const int next = at + step;
            if (next >= 0 && next < count()) {
                choose(next, true);
                // Focus follows the choice, since restyle left only the chosen segment reachable
                // by Tab.
                m_segments[next]->setFocus(Qt::TabFocusReason);
            }
            // An arrow key is consumed even at either end of the row, where it changes nothing.
            return true;
        }
    }
    return false;
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only a rounded hairline border with radius 7 is painted, with no fill; the segments paint
    // themselves.
    PaperSheet::paint(painter, rect(), 7, Qt::NoBrush, Kiv::hairline());
}
