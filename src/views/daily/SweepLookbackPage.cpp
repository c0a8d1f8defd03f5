/*
 * Shows what happened since the last sweep, rebuilt from the SweepModel each time refresh runs.
 * The constructor lays out the fixed parts: the title, the words block with its empty day list,
 * the heading for titles, the no-rounds message, the empty lines container and the next button.
 * refresh reads the model's lookback summary and the words of its days, clears both containers and
 * refills them. Each day gets a label and up to two word lines, and each summary line becomes a
 * LookbackRow given the summary's total minutes. Either block is hidden when it has nothing to
 * show, and the button label comes from SweepFlow::lookbackNext.
 */
#include "views/daily/SweepLookbackPage.h"

#include "core/L.h"
#include "model/SweepModel.h"
#include "stores/Lookback.h"
#include "views/daily/LookbackRow.h"
#include "views/daily/SweepFlow.h"
#include "views/daily/SweepLine.h"
#include "views/daily/SweepParts.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

using namespace SweepParts;

namespace {

// The widest a block of the page grows (times the text scale), besides
// its sides.
constexpr double kMaxWidth = 420;

// A block centred in the page, at most 420 wide (times the scale) within
// its 32-point sides.
QWidget *bounded(QVBoxLayout *column, int top)
{
    // The gap goes into the column, outside the centred block.
    gap(column, top);
    auto *content = new QWidget(column->parentWidget());
    // At scale 1 with 32-point sides, the block is at most ceil(420) + 64 = 484 points wide.
    content->setMaximumWidth(int(std::ceil(kMaxWidth * Kiv::scale())) + 2 * side());
    content->setContentsMargins(side(), 0, side(), 0);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // With stretch 1000 beside two stretches of 1, the block takes almost all the width until it
    // reaches its maximum, and the stretches then split what is left, centring it.
    row->addWidget(content, 1000);
    row->addStretch(1);
    column->addLayout(row);
    return content;
}

// Empties a layout completely, nested layouts included, so that refresh can fill it again from
// nothing.
void clear(QLayout *layout)
{
    // Removing item 0 until takeAt returns null takes every item, spacers included.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Widgets are deleted later, through the event loop, not immediately.
        if (QWidget *w = item->widget())
            w->deleteLater();
        else if (QLayout *inner = item->layout())
            clear(inner);
        // For a nested layout this also deletes that layout, once its own items are gone.
        delete item;
    }
}

// A line of words with its mark ("朝" or "暮"), the two on one baseline.
void addWordLine(QVBoxLayout *entry, const QString &mark, const QString &text)
{
    QWidget *parent = entry->parentWidget();
    const QFont markFont = Kiv::font(12, Kiv::Design::serif);
    const QFont textFont = Kiv::font(14, Kiv::Design::serif);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *markLabel = TextBlock::label(mark, markFont, {Kiv::Colour::inkGhost}, parent);
    // The mark keeps its natural width and does not shrink when the words wrap.
    markLabel->setMinimumWidth(markLabel->sizeHint().width());
    markLabel->setAccessibleName(QString());
    // Lower the mark so its baseline meets the first line of the text.
    const double drop = Kiv::baselineFor(textFont, Kiv::lineHeight(textFont) / 2)
                        - Kiv::baselineFor(markFont, Kiv::lineHeight(markFont) / 2);
    markLabel->setContentsMargins(0, 0, 0, 0);
    auto *markColumn = new QVBoxLayout;
    // A negative drop is clamped to 0, since a top margin cannot pull the mark upward.
    markColumn->setContentsMargins(0, std::max(0, int(std::lround(drop))), 0, 0);
    markColumn->addWidget(markLabel);
    // The stretch holds the mark at the top beside a text of several lines.
    markColumn->addStretch(1);
    row->addLayout(markColumn);
    auto *words = new TextBlock(text, textFont, {Kiv::Colour::ink}, parent);
    words->setObjectName(QStringLiteral("sweep.words"));
    // The words take all the width the mark leaves.
    row->addWidget(words, 1);
    entry->addLayout(row);
}

} // namespace

SweepLookbackPage::SweepLookbackPage(SweepModel &sweep, QWidget *parent)
    : QWidget(parent)
    , m_sweep(sweep)
{
    setObjectName(QStringLiteral("sweep.looking"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = line(column, L(QStringLiteral("かえりみ")), Kiv::tracked(Kiv::font(44, Kiv::Design::serif), 6, 0.72),
                   {Kiv::Colour::ink}, 0);
    line(column, L(QStringLiteral("顧 ・ 前の四九日（しくにち）から、今日まで")), Kiv::tracked(Kiv::font(12), 1, 0.12),
         {Kiv::Colour::inkFaint}, 8);

    // The words block, left out altogether when no day has words.
    m_words = bounded(column, 0);
    m_words->setObjectName(QStringLiteral("sweep.wordsSection"));
    auto *words = new QVBoxLayout(m_words);
    words->setContentsMargins(0, 22, 0, 0);
    words->setSpacing(0);
    line(words, L(QStringLiteral("このあいだを、眺める。")), Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::inkSoft},
         0);
    line(words, L(QStringLiteral("朝と暮に残した言葉を、もう一度。")), Kiv::font(10), {Kiv::Colour::inkFaint}, 4);
    gap(words, 14);
    // Built without a parent, given its layout, then placed inside the words block; refresh
    // refills this list.
    m_wordsList = new QWidget;
    m_wordsList->setObjectName(QStringLiteral("sweep.wordsList"));
    auto *list = new QVBoxLayout(m_wordsList);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(14);
    m_wordsList->setParent(m_words);
    words->addWidget(m_wordsList);

    // This heading always shows; either the no-rounds message or the lines under it is visible.
    line(column, L(QStringLiteral("向き合ったもの")), Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::inkSoft}, 28);
    // Within the page's margins, wrapping where the page is narrow, the
    // gap above it outside it.
    m_empty = line(column, L(QStringLiteral("坐らなかった日にも、日は過ぎています。")), Kiv::font(11),
                   {Kiv::Colour::inkFaint}, 12);
    m_empty->setObjectName(QStringLiteral("sweep.noRounds"));
    m_lines = bounded(column, 0);
    m_lines->setObjectName(QStringLiteral("sweep.lines"));
    auto *lines = new QVBoxLayout(m_lines);
    lines->setContentsMargins(0, 14, 0, 0);
    lines->setSpacing(10);

    QBoxLayout *foot = SweepParts::actions(this, &m_actions);
    // Left without text; refresh sets it from the sweep.
    m_next = button(foot, QString(), Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::indigo}, 26);
    m_next->setObjectName(QStringLiteral("sweep.lookbackNext"));
    connect(m_next, &QAbstractButton::clicked, this, &SweepLookbackPage::advance);
}

void SweepLookbackPage::refresh()
{
    SweepModel &sweep = m_sweep;
    const Lookback::Summary summary = sweep.lookback();
    const QList<Lookback::DayWords> days = sweep.lookbackWords(summary);

    // The cast holds because the constructor gave m_wordsList a QVBoxLayout.
    QVBoxLayout *list = static_cast<QVBoxLayout *>(m_wordsList->layout());
    // Earlier days are removed before the current ones are added, so refresh can run any number of
    // times.
    clear(list);
    for (const Lookback::DayWords &day : days) {
        auto *entry = new QVBoxLayout;
        entry->setSpacing(3);
        // The entry is added to the list before its rows are filled.
        list->addLayout(entry);
        auto *label = TextBlock::label(day.label(), Kiv::font(10), {Kiv::Colour::inkFaint}, m_wordsList);
        label->setObjectName(QStringLiteral("sweep.dayLabel"));
        entry->addWidget(label);
        if (day.morning)
            addWordLine(entry, L(QStringLiteral("朝")), *day.morning);
        if (day.evening)
            addWordLine(entry, L(QStringLiteral("暮")), *day.evening);
    }
    // The trailing stretch is added again each time; clear removes it on the next refresh.
    list->addStretch(1);
    // With no day that has words, the whole block, its headings included, is hidden.
    m_words->setVisible(!days.isEmpty());

    QVBoxLayout *lines = static_cast<QVBoxLayout *>(m_lines->layout());
    clear(lines);
    // The rounds rows and the no-rounds message are decided by the session count alone.
    const bool rounds = summary.sessions > 0;
    m_empty->setVisible(!rounds);
    m_lines->setVisible(rounds);
    if (rounds)
        for (const Lookback::Line &l : summary.lines)
            lines->addWidget(new LookbackRow(l, summary.minutes, m_lines));

    // The label depends on whether the sweep has targets, so it is set anew on each refresh.
    m_next->setText(SweepFlow::lookbackNext(sweep.sweeping()));
    // The accessible name is kept the same as the visible label.
    m_next->setAccessibleName(m_next->text());
}
