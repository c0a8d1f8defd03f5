/*
 * Keeps the stay button in step with the run model: each change refreshes its title, label, tool
 * tip and visibility from TimerViewState, and a click passes the held title to RunModel::stay.
 * When the text is too wide, shownText cuts only the title, between the label's fixed words, and
 * minimumSizeHint keeps room for those words with an ellipsis in the title's place.
 */
#include "views/timer/StayButton.h"

#include "core/L.h"
#include "model/RunModel.h"
#include "views/ink/TitleCut.h"
#include "views/timer/TimerViewState.h"

#include <QFontMetricsF>
#include <cmath>

StayButton::StayButton(RunModel &run, QWidget *parent)
    : DwellButton(QString(), parent)
    , m_run(run)
{
    setObjectName(QStringLiteral("timer.stayButton"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the dwell stops the run, which refreshes this button.
        const QString title = m_title;
        if (!title.isEmpty())
            m_run.stay(title);
    });
    connect(&m_run, &RunModel::changed, this, &StayButton::refresh);
    refresh();
}

void StayButton::refresh()
{
    const TimerViewState state = TimerViewState::of(m_run);
    m_title = state.stayTitle.value_or(QString());
    setText(state.stayLabel);
    setToolTip(state.stayToolTip);
    updateGeometry();
    // Shown only inside its host (never as a window of its own).
    const bool shown = state.stayTitle.has_value();
    if (parentWidget() || !shown)
        setVisible(shown);
}

std::pair<QString, QString> StayButton::words() const
{
    // The label is formatted with this marker where the title goes and then split at it, so the
    // words before and after follow whatever L gives for the label.
    const QString marker(QChar(0xFFFC));
    const QString label = L(QStringLiteral("「{0}」に留まる"), marker);
    const qsizetype at = label.indexOf(marker);
    return {label.left(at), label.mid(at + 1)};
}

QString StayButton::shownText(const QFontMetricsF &metrics, double room) const
{
    if (m_title.isEmpty())
        return DwellButton::shownText(metrics, room);
    const auto [before, after] = words();
    return TitleCut::fitted(before, m_title, after, metrics, room);
}

QSize StayButton::minimumSizeHint() const
{
    const QSize least = DwellButton::minimumSizeHint();
    if (m_title.isEmpty())
        return least;
    const auto [before, after] = words();
    const QMarginsF &padding = look().padding;
    // Example: words 120.3 wide with padding of 10 on each side come to 141; that is raised to the
    // base minimum width if smaller, and held to the size hint's width.
    const double words = QFontMetricsF(look().font).horizontalAdvance(before + QChar(0x2026) + after);
    const int wide = int(std::ceil(words + padding.left() + padding.right()));
    return {std::min(sizeHint().width(), std::max(least.width(), wide)), least.height()};
}
