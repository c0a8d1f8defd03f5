/*
 * The first page of a sweep. The constructor builds the sweep word and its reading from
 * Shikunichi, an explanation and a count line that start empty, and the begin button in the
 * actions widget the screen keeps below the page. refresh fills the two empty texts from the sweep
 * and the current time, and a click on begin emits advance.
 */
#include "views/daily/SweepOpeningPage.h"

#include "core/L.h"
#include "stores/Shikunichi.h"
#include "views/daily/SweepLine.h"
#include "views/daily/SweepParts.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"

#include <QVBoxLayout>

using namespace SweepParts;

SweepOpeningPage::SweepOpeningPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sweep.opening"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Kept for heading(), so the screen can shrink the word while the page gives way.
    m_word = line(column, Shikunichi::word(), Kiv::tracked(Kiv::font(64, Kiv::Design::serif), 10, 1.2),
                  {Kiv::Colour::ink}, 0);
    m_word->setObjectName(QStringLiteral("sweep.word"));
    line(column, Shikunichi::reading(), Kiv::tracked(Kiv::font(12), 3, 0.36), {Kiv::Colour::inkFaint}, 6);
    // Empty until refresh, which depends on the time.
    m_text = block(column, QString(), Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::inkSoft}, 26);
    m_text->setObjectName(QStringLiteral("sweep.explanation"));
    m_text->setLineSpacing(5);
    m_count = line(column, QString(), Kiv::font(10), {Kiv::Colour::inkFaint}, 20);
    m_count->setObjectName(QStringLiteral("sweep.countLine"));
    QBoxLayout *foot = SweepParts::actions(this, &m_actions);
    m_begin = button(foot, L(QStringLiteral("はじめる")), Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::indigo}, 18);
    m_begin->setObjectName(QStringLiteral("sweep.begin"));
    connect(m_begin, &QAbstractButton::clicked, this, &SweepOpeningPage::advance);
}

void SweepOpeningPage::refresh(const SweepFlow::Sweeping &sweeping, const QDateTime &now)
{
    // The fixed explanation and the closing for `now` are joined into one block, separated by a
    // newline.
    m_text->setText(Shikunichi::explanation() + QLatin1Char('\n') + Shikunichi::closing(now));
    // The count line changes with the number of targets, or says none wait when there is no sweep.
    m_count->setText(SweepFlow::countLine(sweeping));
}
