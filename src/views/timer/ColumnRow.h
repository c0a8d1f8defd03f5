#pragma once

#include <QHBoxLayout>
#include <QLayout>
#include <QWidget>
#include <cstddef>

// The rows of the timer screen's column under the face, in the order the
// column is described to RunningFit, and the gap above each when there is
// room.
namespace ColumnRow {

enum At : std::size_t {
    atClock,
    atNote,
    atRounds,
    atStay,
    atIsshin,
    atRhythm,
    atControls,
    atHelp,
    atPutDown,
    atEncore,
    atEncoreLine,
    rowCount
};

inline constexpr int kGaps[rowCount] = {12, 0, 24, 14, 14, 20, 20, 14, 14, 14, 14};

// The main window's least width: every row of the screen fits it.
inline constexpr int kNarrowestWindow = 340;
// What stands in the column keeps this far from the window's sides, and
// two controls side by side at least this far apart.
inline constexpr int kSideMargin = 14;
inline constexpr int kLeastGap = 14;

// What a row holds: the height it asks for at `width`, without the gap
// above it.
inline int heightIn(const QWidget *content, int width)
{
    return content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
}

// A row's box at `width`, its own margins above and below left out.
inline int innerHeight(const QWidget *box, int width)
{
    const QMargins m = box->layout()->contentsMargins();
    const QLayout *layout = box->layout();
    const int whole =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    return whole - m.top() - m.bottom();
}

// A widget in a row of its own: centred, `top` pixels below what stands
// above it.
inline QWidget *centred(QWidget *content, int top, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, top, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content, 0, Qt::AlignHCenter);
    return box;
}

} // namespace ColumnRow
