#include "views/timer/TimerControls.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "model/RunModel.h"
#include "views/ink/Crossfade.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/Reveal.h"
#include "views/ink/TextBlock.h"
#include "views/timer/ColumnRow.h"
#include "views/timer/CompleteTaskButton.h"
#include "views/timer/EncoreButton.h"
#include "views/timer/Padded.h"
#include "views/timer/PrimaryButton.h"
#include "views/timer/PutDownButton.h"
#include "views/timer/QuietButton.h"
#include "views/timer/TimerViewState.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

using namespace ColumnRow;

TimerControls::TimerControls(QWidget *column, QVBoxLayout *columnLayout)
    : QObject(column)
{
    // Where a walk shows its offer of one more sitting when the room below
    // the controls is the paused panel's alone (RunningFit).
    m_encoreSlot = new QWidget(column);
    m_encoreSlot->setObjectName(QStringLiteral("timer.encoreAbove"));
    auto *slotLayout = new QVBoxLayout(m_encoreSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(0);
    m_encoreSlot->hide();
    columnLayout->addWidget(m_encoreSlot);

    makeControls(column);
    columnLayout->addWidget(m_controls);

    makePanel();
    // It comes and goes with a fade, into room the column keeps for it
    // below the controls (so that nothing above it moves).
    m_panelBox = new Reveal(m_panel, column);
    m_panelBox->setShownNow(false);
    columnLayout->addWidget(m_panelBox);

    // What the screen is for stays in view whatever the window's size.
    for (QWidget *w :
         {static_cast<QWidget *>(m_reset), static_cast<QWidget *>(m_primary), static_cast<QWidget *>(m_nextPhase),
          static_cast<QWidget *>(m_putDown), static_cast<QWidget *>(m_encore), static_cast<QWidget *>(m_encoreLine)})
        LayoutRole::setPrimaryControl(w);
}

void TimerControls::makeControls(QWidget *column)
{
    m_controls = new QWidget(column);
    m_controls->setObjectName(QStringLiteral("timer.controls"));
    m_controlsFade = new Crossfade(m_controls);
    auto *layout = new QHBoxLayout(m_controls);
    layout->setContentsMargins(0, kGaps[atControls], 0, 0);
    m_reset = new QuietButton(L(QStringLiteral("戻す")), m_controls);
    m_reset->setObjectName(QStringLiteral("timer.resetButton"));
    m_primary = new PrimaryButton(m_controls);
    // Where the focus goes when this screen comes in its place.
    m_primary->setProperty("pageFocus", true);
    m_nextPhase = new QuietButton(L(QStringLiteral("次へ")), m_controls);
    // 18 between the three, and clear of the window's sides by the
    // header's margin; where the primary button (whose frame grows with the
    // text scale) would not leave them that room in the narrowest window
    // beside its scroll bar, they close up to the least gap between two
    // controls, and then the primary button's frame gives up width.
    const int room = kNarrowestWindow - column->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2 * kSideMargin;
    const int others = m_reset->sizeHint().width() + m_nextPhase->sizeHint().width();
    const int buttons = others + m_primary->sizeHint().width();
    layout->setSpacing(std::clamp((room - buttons) / 2, kLeastGap, 18));
    if (buttons + 2 * kLeastGap > room)
        m_primary->setFixedWidth(room - others - 2 * kLeastGap);
    m_nextPhase->setObjectName(QStringLiteral("timer.nextButton"));
    layout->addStretch();
    layout->addWidget(m_reset);
    layout->addWidget(m_primary);
    layout->addWidget(m_nextPhase);
    layout->addStretch();
}

void TimerControls::makePanel()
{
    // Each item a row of its own, 14 below the one above.
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("timer.pausedPanel"));
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    m_panelLayout->setSpacing(0);
    m_help = new TextBlock(QString(), Kiv::font(9), {Kiv::Colour::inkFaint}, m_panel);
    m_help->setObjectName(QStringLiteral("timer.pausedHelp"));
    m_help->setAlignment(Qt::AlignHCenter);
    m_helpRow = Padded::wrap(m_help, QMargins(24, kGaps[atHelp], 24, 0), m_panel);
    m_panelLayout->addWidget(m_helpRow);
    m_putDownRow = new QWidget(m_panel);
    auto *putDownLayout = new QHBoxLayout(m_putDownRow);
    putDownLayout->setContentsMargins(0, kGaps[atPutDown], 0, 0);
    putDownLayout->setSpacing(14);
    m_putDown = new PutDownButton(m_putDownRow);
    m_complete = new CompleteTaskButton(m_putDownRow);
    putDownLayout->addStretch();
    putDownLayout->addWidget(m_putDown);
    putDownLayout->addWidget(m_complete);
    putDownLayout->addStretch();
    m_panelLayout->addWidget(m_putDownRow);
    makeEncore();
    m_panelLayout->addWidget(m_encoreRow);
    // The line under the offer as it reads either way, measured so that the
    // room the screen keeps for it stays the same when the choice turns.
    for (TextBlock *&twin : m_encoreLineTwins) {
        twin = new TextBlock(QString(), Kiv::font(9), {Kiv::Colour::inkFaint}, m_encoreRow);
        twin->hide();
    }
}

void TimerControls::makeEncore()
{
    m_encoreRow = new QWidget(m_panel);
    auto *layout = new QVBoxLayout(m_encoreRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_encore = new EncoreButton(m_encoreRow);
    m_encoreButtonRow = centred(m_encore, kGaps[atEncore], m_encoreRow);
    layout->addWidget(m_encoreButtonRow);
    m_encoreLine = new TextBlock(QString(), Kiv::font(9), {Kiv::Colour::inkFaint}, m_encoreRow);
    m_encoreLine->setObjectName(QStringLiteral("timer.encoreLine"));
    m_encoreLine->setAlignment(Qt::AlignHCenter);
    m_encoreLineRow = Padded::wrap(m_encoreLine, QMargins(24, kGaps[atEncoreLine], 24, 0), m_encoreRow);
    layout->addWidget(m_encoreLineRow);
}

void TimerControls::connectTo(RunModel *run)
{
    connect(m_reset, &QAbstractButton::clicked, run, &RunModel::reset);
    connect(m_primary, &QAbstractButton::clicked, run, &RunModel::startOrPause);
    connect(m_nextPhase, &QAbstractButton::clicked, run, &RunModel::next);
    connect(m_putDown, &QAbstractButton::clicked, run, &RunModel::putDown);
    connect(m_complete, &QAbstractButton::clicked, run, &RunModel::completeTask);
    connect(m_encore, &QAbstractButton::clicked, run, &RunModel::toggleEncore);
}

std::vector<QAbstractButton *> TimerControls::actions() const
{
    return {m_nextPhase, m_reset, m_encore, m_putDown, m_complete};
}

void TimerControls::show(const TimerViewState &s, const TimerViewState &kept)
{
    for (std::size_t chosen = 0; chosen < m_encoreLineTwins.size(); ++chosen)
        m_encoreLineTwins[chosen]->setText(TimerViewState::encoreLineOf(chosen == 1));
    const RoundButtons &b = s.buttons;
    m_reset->setEnabled(b.reset.enabled);
    m_primary->setText(b.primary.title);
    m_primary->setTint(b.primaryTint);

    const RoundButtons &k = kept.buttons;
    m_help->setText(kept.pausedHelp);
    m_putDownRow->setVisible(k.putDown.visible);
    m_complete->setVisible(k.complete.visible);
    m_complete->setToolTip(k.complete.toolTip);
    m_wantsEncore = k.encore.visible;
    m_encore->setChosen(k.encoreChosen);
    m_encore->setText(k.encore.title);
    m_encoreLine->setText(kept.encoreLine);
}

void TimerControls::showPanel(bool shown, bool settled, bool newState)
{
    if (settled)
        m_panelBox->setShownNow(shown); // the screen's fade shows the new look settled
    else if (shown != m_panelBox->isShown())
        m_panelBox->setShown(shown);
    else if (newState)
        m_panelBox->follow(); // what it holds changed with the run
}

void TimerControls::placeEncore(bool above)
{
    above = above && m_wantsEncore;
    if (above != (m_encoreRow->parentWidget() == m_encoreSlot)) {
        if (above)
            m_encoreSlot->layout()->addWidget(m_encoreRow);
        else
            m_panelLayout->addWidget(m_encoreRow);
        // The panel's height changes with it at once.
        m_panelLayout->invalidate();
        m_encoreSlot->layout()->invalidate();
        m_panel->updateGeometry();
        m_panelBox->setShownNow(m_panelBox->isShown());
    }
    m_encoreSlot->setVisible(above);
}

void TimerControls::holdEncoreLine(int width)
{
    // Held at the height the fit kept for it, the line takes no more nor
    // less whichever way it reads: the rows around it stand still.
    m_encoreLine->setHeldHeight(encoreLineHeight(width));
}

int TimerControls::encoreLineHeight(int width) const
{
    const int lines = width - 48;
    return std::max(heightIn(m_encoreLineTwins[0], lines), heightIn(m_encoreLineTwins[1], lines));
}

void TimerControls::showRows(bool help, bool encoreLine)
{
    m_helpRow->setVisible(help);
    m_encoreRow->setVisible(m_wantsEncore);
    m_encoreLineRow->setVisible(encoreLine);
}

void TimerControls::measureSit(std::vector<RunningFit::Row> &rows, int width) const
{
    rows[atControls] = {innerHeight(m_controls, width), kGaps[atControls]};
    // The paused panel's room is kept in every state of the phase.
    rows[atHelp] = {heightIn(m_help, width - 48), kGaps[atHelp], RunningFit::Kind::note};
    rows[atPutDown] = {innerHeight(m_putDownRow, width), kGaps[atPutDown]};
}

void TimerControls::measureEncore(std::vector<RunningFit::Row> &rows, int width) const
{
    // Its line measured as it reads either way, so that it stands where it
    // stood when the choice turns.
    rows[atEncore] = {innerHeight(m_encoreButtonRow, width), kGaps[atEncore], RunningFit::Kind::keep,
                      RunningFit::Place::column, true};
    rows[atEncoreLine] = {encoreLineHeight(width), kGaps[atEncoreLine], RunningFit::Kind::note,
                          RunningFit::Place::column, true};
}
