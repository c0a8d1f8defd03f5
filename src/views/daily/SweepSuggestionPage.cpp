/*
 * Builds a page of daily suggestions from one fixed Suggestions set: headings for its step, a
 * title, a lead, a line that fades between suggestions, a note, and a foot of two buttons in a
 * separate actions widget. The name prefixes every object name, so two pages built from different
 * sets stay distinct. refresh picks the line for a time and an offset of asks through
 * SweepFlow::suggestionLine. setSuggestionShare shrinks that line in step with the title when the
 * screen makes the page give way. The page keeps no count of asks; its buttons only emit another
 * and next.
 */
#include "views/daily/SweepSuggestionPage.h"

#include "core/L.h"
#include "views/daily/FadingText.h"
#include "views/daily/SweepFit.h"
#include "views/daily/SweepHeadings.h"
#include "views/daily/SweepLine.h"
#include "views/daily/SweepParts.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"

#include <QVBoxLayout>

using namespace SweepParts;

namespace {

// The lead line's size and the suggestion's, in points times the text size.
constexpr double kLeadSize = 14;
// Both sizes feed SweepFit::mainLineShare, so changing either also changes how far the suggestion
// may shrink.
constexpr double kLineSize = 18;

} // namespace

SweepSuggestionPage::SweepSuggestionPage(const SweepFlow::Suggestions &suggestions, const QString &name,
                                         QWidget *parent)
    : QWidget(parent)
    , m_suggestions(suggestions)
{
    setObjectName(QStringLiteral("sweep.") + name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SweepHeadings(suggestions.current, this));
    gap(column, 26);
    m_title = line(column, suggestions.title, Kiv::tracked(Kiv::font(30, Kiv::Design::serif), 4, 0.48),
                   {Kiv::Colour::ink}, 0);
    m_title->setObjectName(QStringLiteral("sweep.%1.title").arg(name));
    line(column, suggestions.lead, Kiv::font(kLeadSize, Kiv::Design::serif), {Kiv::Colour::inkSoft}, 20);

    gap(column, 18);
    // The full-size font is kept apart so that each share scales from it, not from an already
    // shrunk font. Otherwise two calls at 0.8 would leave the line at 0.64 of its size.
    m_lineFont = Kiv::font(kLineSize, Kiv::Design::serif);
    m_line = new FadingText(m_lineFont, {Kiv::Colour::ink}, this);
    m_line->setObjectName(QStringLiteral("sweep.%1.suggestion").arg(name));
    m_line->setContentsMargins(side(), 0, side(), 0);
    column->addWidget(m_line);
    block(column, suggestions.note, Kiv::font(10), {Kiv::Colour::inkGhost}, 22);

    QBoxLayout *foot = SweepParts::actions(this, &m_actions);
    InkButton *another =
        button(foot, L(QStringLiteral("ほかのすすめを見る")), Kiv::font(10), {Kiv::Colour::inkFaint}, 10);
    another->setObjectName(QStringLiteral("sweep.%1.another").arg(name));
    // Button signals are forwarded as the page's own, so the screen decides what another and next
    // do.
    connect(another, &QAbstractButton::clicked, this, &SweepSuggestionPage::another);
    InkButton *next = button(foot, suggestions.next, Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::indigo}, 22);
    next->setObjectName(QStringLiteral("sweep.%1.next").arg(name));
    connect(next, &QAbstractButton::clicked, this, &SweepSuggestionPage::next);
}

void SweepSuggestionPage::refresh(const QDateTime &now, int offset, bool fade)
{
    // The same time with offset 0 gives the day's suggestion; each higher offset asks for the next
    // one after it.
    m_line->setText(SweepFlow::suggestionLine(m_suggestions, now, offset), fade);
}

void SweepSuggestionPage::setSuggestionShare(double share)
{
    // The page's point: never set smaller than the lead above it.
    QFont font = m_lineFont;
    // The size is the full size times the factor that mainLineShare returns for the share, so a
    // factor of 0.9 gives nine tenths of the full size.
    font.setPointSizeF(m_lineFont.pointSizeF() * SweepFit::mainLineShare(share, kLineSize, kLeadSize));
    m_line->setFont(font);
}

QString SweepSuggestionPage::shown() const
{
    // Returns the text as last set, even while it is still fading in.
    return m_line->text();
}
