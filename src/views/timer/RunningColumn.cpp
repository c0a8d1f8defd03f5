#include "views/timer/RunningColumn.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/ReadingOrder.h"
#include "views/ink/RhythmView.h"
#include "views/ink/TextBlock.h"
#include "views/timer/ColumnRow.h"
#include "views/timer/IsshinView.h"
#include "views/timer/NextRoundLine.h"
#include "views/timer/StayButton.h"
#include "views/timer/TaskTitleField.h"
#include "views/timer/TimerControls.h"
#include "views/timer/TimerFace.h"

#include <QVBoxLayout>

using namespace ColumnRow;

RunningColumn::RunningColumn(RunModel &run, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("timer.column"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_face = new TimerFace(this);
    column->addWidget(m_face);
    makeRoundsLine(run, context);
    column->addWidget(m_roundsLine);
    column->addWidget(m_stayRow);
    makeAsides(run, context);
    column->addWidget(m_isshinRow);
    column->addWidget(m_rhythmRow);
    m_controls = new TimerControls(this, column);
    const TimerControls &c = *m_controls;
    m_rowLayouts = {m_face->clock()->layout(),  nullptr,
                    m_roundsLine->layout(),     m_stayRow->layout(),
                    m_isshinRow->layout(),      m_rhythmRow->layout(),
                    c.controls()->layout(),     c.helpRow()->layout(),
                    c.putDownRow()->layout(),   c.encoreButtonRow()->layout(),
                    c.encoreLineRow()->layout()};
}

void RunningColumn::makeRoundsLine(RunModel &run, const ViewContext &context)
{
    // The next task in a rounds walk, with the stay button in a row of its
    // own below it (its gap closes with the others in a short window),
    // else the round's title field.
    m_roundsLine = new QWidget(this);
    auto *roundsLayout = new QVBoxLayout(m_roundsLine);
    roundsLayout->setContentsMargins(44, kGaps[atRounds], 44, 0);
    roundsLayout->setSpacing(0);
    m_next = new NextRoundLine(run, m_roundsLine);
    m_stay = new StayButton(run);
    m_stayRow = centred(m_stay, kGaps[atStay], this);
    m_stayRow->layout()->setContentsMargins(44, kGaps[atStay], 44, 0);
    m_titleField = new TaskTitleField(run, context, L(QStringLiteral("いま、何に向かうか")), false, m_roundsLine);
    roundsLayout->addWidget(m_next);
    roundsLayout->addWidget(m_titleField);
}

void RunningColumn::makeAsides(RunModel &run, const ViewContext &context)
{
    // The card of the present moment's mind, shown during focus.
    m_isshin = new IsshinView(run, context);
    m_isshinRow = centred(m_isshin, kGaps[atIsshin], this);
    // Clear of the window's edges by the screen's margin: a long line
    // wraps within the column, never against the edge.
    m_isshinRow->layout()->setContentsMargins(kSideMargin, kGaps[atIsshin], kSideMargin, 0);

    m_rhythm = new RhythmView;
    m_rhythm->setObjectName(QStringLiteral("timer.rhythm"));
    m_rhythmRow = centred(m_rhythm, kGaps[atRhythm], this);
}

void RunningColumn::show(const TimerViewState &s, const TimerViewState &kept, const TimerViewState::Inputs &inputs,
                         const RunModel::Now &now)
{
    // The column is a group named by the phase and the mode ("Savor ·
    // Shōza"): a reader names it as the keyboard comes into it, so the
    // round's begin is said before the control the keyboard is handed to
    // as the preparation ends (the pause button).
    const QString name = s.modeName ? s.title + QStringLiteral(" · ") + *s.modeName : s.title;
    if (accessibleName() != name)
        InkAccessible::setGroup(this, name);
    m_face->place(s.face, s.largeClock, m_face->placedGone());
    m_face->setInputs(now.progress, now.phase, now.state == RunState::running);
    m_face->setSeconds(now.remaining);
    m_face->setBreakTexts(s.breakInstruction, s.breakNote);

    m_next->setVisible(s.nextRoundTitle.has_value());
    m_titleField->setVisible(s.showsTitleField);
    m_wantsStay = s.stayTitle.has_value();
    m_wantsIsshin = s.showsIsshin;
    m_sitFace = inputs.focusVisual == FocusVisual::ring ? TimerViewState::Face::ring : TimerViewState::Face::incense;
    showStrip(s.strip);
    m_controls->show(s, kept);
    showRows();
}

void RunningColumn::showStrip(const std::optional<RhythmPlan> &strip)
{
    if (strip != m_shownPlan) {
        m_shownPlan = strip;
        if (strip) {
            m_rhythm->setRhythm(strip->phases, strip->endless, strip->openEnded, strip->current, 7);
            // The step moves on with the phase: the screen's one fade
            // carries it, with no motion of the strip's own under it.
            m_rhythm->finishMove();
        }
    }
    m_wantsRhythm = strip.has_value();
}

void RunningColumn::followClock(const RunModel::Tick &now)
{
    // The face draws its frame with this tick, in the same wake-up as the digits.
    m_face->setSeconds(now.remaining);
    m_face->setInputs(now.progress, now.phase, now.state == RunState::running);
    m_face->beat();
}

RunningFit::Column RunningColumn::measureSit(int width) const
{
    using Fit = RunningFit;
    Fit::Column column;
    column.controls = atControls;
    // Rows of larger text keep farther apart, as the text grows.
    column.closedGap = Fit::closedGapAt(Kiv::scale());
    std::vector<Fit::Row> &rows = column.rows;
    rows.resize(rowCount);
    const bool ring = m_sitFace == TimerViewState::Face::ring;
    column.face = m_face->sitFace(ring);
    // The large clock under the incense, or held on the ring.
    rows[atClock] = {m_face->sitClockHeight(), ring ? 0 : kGaps[atClock], Fit::Kind::keep,
                     ring ? Fit::Place::onFace : Fit::Place::underFace};
    // A title being written in stays.
    rows[atRounds] = {heightIn(m_titleField, width - 88), kGaps[atRounds],
                      ReadingOrder::holdsFocus(m_roundsLine) ? Fit::Kind::keep : Fit::Kind::title};
    rows[atIsshin] = {heightIn(m_isshin, width - 2 * kSideMargin), kGaps[atIsshin], Fit::Kind::aside};
    rows[atRhythm] = {m_rhythm->sizeHint().height(), kGaps[atRhythm], Fit::Kind::aside};
    m_controls->measureSit(rows, width);
    return column;
}

RunningFit::Column RunningColumn::measureColumn(int width) const
{
    using Fit = RunningFit;
    if (m_face->placedLarge().value_or(true))
        return measureSit(width);
    Fit::Column column = measureSit(width);
    column.face = m_face->placedFaceHeights();

    // A break's clock as it stands under the face or alone (over the ring
    // it is the ring's to hold): its digits, the instruction and, as a
    // note, the fallback note. The clock's lines stand 24 in from either
    // edge, the rounds line 44.
    const int lines = width - 48;
    const bool ring = m_face->placedFace() == TimerViewState::Face::ring;
    const Fit::Place withFace = ring ? Fit::Place::onFace : Fit::Place::underFace;
    std::vector<Fit::Row> &rows = column.rows;
    rows[atClock] = {m_face->breakClockHeight(lines), ring ? 0 : kGaps[atClock], Fit::Kind::keep, withFace};
    rows[atNote] = {m_face->noteHeight(lines), 0, Fit::Kind::note, withFace};
    // In a rounds walk the next round's line and the stay button, which
    // never go.
    if (m_titleField->isHidden())
        rows[atRounds] = {heightIn(m_next, width - 88), kGaps[atRounds], Fit::Kind::keep};
    if (m_wantsStay)
        rows[atStay] = {m_stay->sizeHint().height(), kGaps[atStay], Fit::Kind::keep};
    rows[atIsshin] = {};
    if (!m_wantsRhythm)
        rows[atRhythm] = {};
    // The offer of one more sitting, below the controls where it has room,
    // else above them.
    if (m_controls->wantsEncore())
        m_controls->measureEncore(rows, width);
    return column;
}

void RunningColumn::applyLayout(const RunningFit::Layout &layout, int width)
{
    m_controls->holdEncoreLine(width);
    m_layout = layout;
    m_face->applyLayout(layout, layout.gaps[atClock]);
    m_controls->placeEncore(layout.encoreAbove);
    for (std::size_t row = atRounds; row < rowCount; ++row) {
        QMargins margins = m_rowLayouts[row]->contentsMargins();
        margins.setTop(layout.shown[row] ? layout.gaps[row] : kGaps[row]);
        m_rowLayouts[row]->setContentsMargins(margins);
    }
    showRows();
}

void RunningColumn::showRows()
{
    // Everything the look wants until the column has been laid out (and
    // always in a still picture, which grows to hold it all).
    auto left = [this](At row) { return m_layout.shown.size() != rowCount || m_layout.shown[row]; };
    m_face->note()->setVisible(!m_face->placedLarge().value_or(true) && left(atNote));
    m_roundsLine->setVisible(left(atRounds));
    m_stayRow->setVisible(m_wantsStay && left(atStay));
    m_isshinRow->setVisible(m_wantsIsshin && left(atIsshin));
    m_rhythmRow->setVisible(m_wantsRhythm && left(atRhythm));
    m_controls->showRows(left(atHelp), left(atEncoreLine));
}
