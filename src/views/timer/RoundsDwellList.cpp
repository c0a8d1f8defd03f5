/*
 * Shows the completion view's heading, an optional question and one button per offered title, all
 * taken from DwellChoices built over the run model. Every change of the run refreshes the texts.
 * The buttons are rebuilt only when the title list differs, and a button's click hands its title
 * to the run model's dwell.
 */
#include "views/timer/RoundsDwellList.h"

#include "core/Kiv.h"
#include "model/RunModel.h"
#include "views/ink/TextBlock.h"
#include "views/timer/DwellButton.h"
#include "views/timer/DwellChoices.h"

#include <QVBoxLayout>
#include <cmath>

RoundsDwellList::RoundsDwellList(RunModel &run, QWidget *parent)
    : QWidget(parent)
    , m_run(run)
    , m_heading(TextBlock::label(QString(), Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::ink}))
    , m_question(TextBlock::label(QString(), Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::inkSoft}))
    , m_buttons(new QWidget)
    , m_buttonsLayout(new QVBoxLayout(m_buttons))
{
    setObjectName(QStringLiteral("timer.roundsDwellList"));
    m_heading->setObjectName(QStringLiteral("timer.roundsHeading"));
    m_question->setObjectName(QStringLiteral("timer.roundsQuestion"));
    for (TextBlock *label : {m_heading, m_question}) {
        label->setAlignment(Qt::AlignCenter);
        label->setMaxLines(3);
    }
    // Its spacings grow with the text, keeping the rows in proportion.
    auto scaled = [](double points) { return int(std::lround(points * Kiv::scale())); };
    m_buttonsLayout->setContentsMargins(0, scaled(4), 0, 0);
    m_buttonsLayout->setSpacing(scaled(6));

    auto *column = new QVBoxLayout(this);
    // The side margins stay fixed while the vertical spacings scale.
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(scaled(8));
    column->addWidget(m_heading);
    column->addWidget(m_question);
    column->addWidget(m_buttons);

    connect(&m_run, &RunModel::changed, this, &RoundsDwellList::refresh);
    // Called once here so the first texts and buttons show before any change signal arrives.
    refresh();
}

void RoundsDwellList::refresh()
{
    const DwellChoices choices = DwellChoices::of(m_run);
    m_heading->setText(choices.heading);
    m_question->setText(choices.question.value_or(QString()));
    // Hidden rather than only emptied, so the layout leaves no gap where the question was.
    m_question->setVisible(choices.question.has_value());
    // Comparing the lists keeps the existing buttons when a change touches only the texts.
    if (choices.titles != m_titles)
        rebuild(choices.titles);
}

void RoundsDwellList::rebuild(const QStringList &titles)
{
    m_titles = titles;
    // The list may change from inside one of its buttons' clicks (the dwell
    // stops the run): old buttons go later, never from under their handler.
    for (DwellButton *button : std::as_const(m_buttonList)) {
        m_buttonsLayout->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_buttonList.clear();
    for (const QString &title : titles) {
        auto *button = new DwellButton(title, m_buttons);
        m_buttonList << button;
        // The title is captured by value, so a click always dwells on the title its button was
        // made for.
        connect(button, &QAbstractButton::clicked, this, [this, title] { m_run.dwell(title); });
        m_buttonsLayout->addWidget(button, 0, Qt::AlignHCenter);
    }
    // With no titles, the empty button area is hidden too.
    m_buttons->setVisible(!titles.isEmpty());
}
