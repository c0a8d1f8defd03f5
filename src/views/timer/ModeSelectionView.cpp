/*
 * Builds the timer's start column: garden, a heading, the task title field, a second heading, one
 * ModeRow per card from ModeCard::all for the run's durations, and a saying. Normally the column
 * sits in a vertical scroll area; in a snapshot context it is added directly. A card's click goes
 * through choose: a card flagged opensRoundsPicker opens a sheet holding a RoundsPicker, and any
 * other card begins its mode on the RunModel. m_sheet is a QPointer, so it becomes null once the
 * sheet, deleted on close, is gone, and the picker can open again.
 */
#include "views/timer/ModeSelectionView.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "model/RootTab.h"
#include "model/RunModel.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/KaresansuiView.h"
#include "views/ink/SayingView.h"
#include "views/ink/SheetDialog.h"
#include "views/ink/TextBlock.h"
#include "views/timer/ModeCard.h"
#include "views/timer/ModeRow.h"
#include "views/timer/Padded.h"
#include "views/timer/RoundsPicker.h"
#include "views/timer/TaskTitleField.h"

#include <QDialog>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A centred, tracked serif line marked as a level-1 heading, so assistive tools can jump between
// the two section titles.
TextBlock *heading(const QString &text, QWidget *parent)
{
    auto *label = TextBlock::label(text, Kiv::tracked(Kiv::font(13, Kiv::Design::serif), 6, 0.72),
                                   Tone{Kiv::Colour::inkSoft}, parent);
    label->setAlignment(Qt::AlignCenter);
    InkAccessible::setHeading(label, 1);
    return label;
}

} // namespace

ModeSelectionView::ModeSelectionView(RunModel &run, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_run(run)
    , m_context(context)
{
    setObjectName(QStringLiteral("timer.modeSelection"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QWidget *column = buildColumn();
    // Snapshots take the bare column with no scroll area, so the whole column is rendered at once.
    if (context.snapshot) {
        outer->addWidget(column);
        return;
    }
    // The column fills the visible height (the gaps take the rest) and
    // scrolls when the window is shorter than it.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("timer.modeSelection.scroll"));
    scroll->setAccessibleName(L(titleKey(RootTab::pomodoro)));
    // No Tab stop of its own (its ring would go round the whole page): Tab
    // goes from card to card and the page scrolls to the one with the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, the column takes the viewport's width and at least its height, which lets the
    // stretches share out spare room. With no horizontal bar, the texts wrap to the width instead.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // All three layers stop filling their backgrounds, so whatever is painted behind the view
    // shows through.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    scroll->setWidget(column);
    outer->addWidget(scroll);
}

QWidget *ModeSelectionView::buildColumn()
{
    auto *column = new QWidget(this);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto *garden = new KaresansuiView(68, true, column);
    garden->setObjectName(QStringLiteral("timer.modeSelection.garden"));
    Padded::add(stack, garden, QMargins(20, 8, 20, 0));

    auto *first = heading(L(QStringLiteral("何にとりかかりますか")), column);
    first->setObjectName(QStringLiteral("timer.modeSelection.whatHeading"));
    Padded::add(stack, first, QMargins(0, 10, 0, 0));

    m_title = new TaskTitleField(m_run, m_context, L(QStringLiteral("たとえば、原稿を書く")), true, column);
    Padded::add(stack, m_title, QMargins(40, 14, 40, 0));

    stack->addSpacing(14);
    // This is the first of three stretches with factor 1 (with the two below), so spare height is
    // split equally among the three gaps.
    stack->addStretch(1);

    auto *second = heading(L(QStringLiteral("どう進めますか")), column);
    second->setObjectName(QStringLiteral("timer.modeSelection.howHeading"));
    Padded::add(stack, second, QMargins(0, 0, 0, 10));

    // The cards keep room for their shadows inside themselves, so the
    // stack's spacing and side padding are that much smaller.
    const QMargins room = ModeRow::shadowRoom();
    auto *cards = new QVBoxLayout;
    // With shadowRoom (3, 1, 3, 5) the margins are 9 on each side and the spacing is 6 − 1 − 5 =
    // 0. The drawn cards then stand 12 from the sides and 6 apart, the 5 below one card plus the 1
    // above the next.
    cards->setContentsMargins(12 - room.left(), 0, 12 - room.right(), 0);
    cards->setSpacing(6 - room.top() - room.bottom());
    for (const ModeCard &card : ModeCard::all(m_run.durations())) {
        if (card.setApart)
            cards->addSpacing(int(std::round(14 * Kiv::scale())));
        auto *row = new ModeRow(card, column);
        m_cards << row;
        cards->addWidget(row);
        // The row is captured, so choose reads that card's own ModeCard; `this` as context drops
        // the connection if the view goes.
        connect(row, &QAbstractButton::clicked, this, [this, row] { choose(row); });
    }
    stack->addLayout(cards);

    stack->addSpacing(32);
    stack->addStretch(1);
    auto *saying = new SayingView(column);
    saying->setObjectName(QStringLiteral("timer.modeSelection.saying"));
    Padded::add(stack, saying, QMargins(20, 0, 20, 0));
    stack->addSpacing(16);
    stack->addStretch(1);
    return column;
}

void ModeSelectionView::choose(ModeRow *card)
{
    // Opening the picker begins nothing; only the picker's own confirmation does.
    if (card->card().opensRoundsPicker) {
        openRoundsPicker();
        return;
    }
    m_run.begin(card->card().mode);
}

RoundsPicker *ModeSelectionView::roundsPicker() const
{
    // The picker is searched among the sheet's descendants, and there is none once the sheet has
    // been deleted.
    return m_sheet ? m_sheet->findChild<RoundsPicker *>() : nullptr;
}

void ModeSelectionView::openRoundsPicker()
{
    // A second press while the sheet is open does nothing, so at most one sheet exists.
    if (m_sheet)
        return;
    auto *sheet = new SheetDialog(this, int(std::round(420 * Kiv::scale())));
    sheet->setObjectName(QStringLiteral("timer.roundsSheet"));
    sheet->setWindowTitle(L(QStringLiteral("どれを回りますか")));
    // Deleted on close, which turns m_sheet back to null for the guard above.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(sheet->body());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picker = new RoundsPicker(m_run, m_context, sheet->body());
    layout->addWidget(picker);
    // Its bar stays in view, and its list gives way in a short window.
    sheet->setFoot(picker->foot());
    sheet->setGivesWay([picker](int width, int room) { picker->giveWay(width, room); });
    // The picker can ask to be dismissed, and closing the sheet also deletes it.
    connect(picker, &RoundsPicker::dismissRequested, sheet, &QDialog::close);
    m_sheet = sheet;
    // QDialog::open shows the sheet window-modal and returns at once; choose does not wait for it.
    sheet->open();
}
