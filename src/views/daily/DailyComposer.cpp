/*
 * The form for a new practice, shown in a popover: a title field, a two-segment choice between the
 * every-day and now-and-then groups, an explanation that follows the choice, and an add button.
 * Return in the field and the add button both emit commit; the composer adds nothing itself, its
 * owner reads draft() and the chosen group and calls reset() once the practice is in.
 * setOccasional keeps the flag, the segment shown and the explanation in step.
 */
#include "views/daily/DailyComposer.h"

#include "core/L.h"
#include "core/SpokenText.h"
#include "model/PracticeShelf.h"
#include "views/ink/InkButton.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/SegmentedControl.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

DailyComposer::DailyComposer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("daily.composer"));
    setFixedWidth(int(std::ceil(240 * Kiv::scale())));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->addWidget(
        TextBlock::label(L("くり返すこと"), Kiv::tracked(Kiv::font(12), 2, 0.24), {Kiv::Colour::inkSoft}, this));
    m_field = new PlainLineEdit(this);
    m_field->setObjectName(QStringLiteral("daily.composer.title"));
    m_field->setFont(Kiv::font(13));
    m_field->setPlaceholderText(L("坐禅、日記、素振り…"));
    // The placeholder is shown as written, while its accessible description is its spoken form.
    m_field->setAccessibleDescription(spokenText(QStringLiteral("坐禅、日記、素振り…")));
    m_field->setAccessibleName(L("くり返すこと"));
    column->addWidget(m_field);
    m_group = new SegmentedControl({L("日々"), L("折々")}, this);
    m_group->setObjectName(QStringLiteral("daily.composer.group"));
    // Shown as written in both languages, said in the reader's.
    const QString said[] = {spokenText(QStringLiteral("日々")), spokenText(QStringLiteral("折々"))};
    // The control as a whole is named by both spoken names joined with a slash; each segment then
    // gets its own.
    m_group->setAccessibleName(said[0] + QLatin1Char('/') + said[1]);
    // Two, matching the two segments the control was built with.
    for (int i = 0; i < 2; ++i)
        m_group->segment(i)->setAccessibleName(said[i]);
    column->addWidget(m_group);
    // Starts with the every-day wording, matching m_occasional's starting value of false.
    m_explanation =
        new TextBlock(PracticeShelf::composerExplanation(false), Kiv::font(12), {Kiv::Colour::inkFaint}, this);
    m_explanation->setObjectName(QStringLiteral("daily.composer.explanation"));
    m_explanation->setBreaksByPhrase(true);
    // The explanation takes both forms composerExplanation gives, without and with its second
    // flag, as setText's two texts.
    m_explanation->setText(PracticeShelf::composerExplanation(false), PracticeShelf::composerExplanation(false, true));
    column->addWidget(m_explanation);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    InkLook look = InkLook::plain(Kiv::font(13), {Kiv::Colour::indigo}, {Kiv::Colour::indigo});
    look.opacityHover = 0.75;
    auto *add = new InkButton(L("足す"), look, this);
    add->setObjectName(QStringLiteral("daily.composer.add"));
    add->setAccessibleName(add->text());
    row->addWidget(add);
    column->addLayout(row);

    // Segment 1 is the now-and-then group; the choice goes through setOccasional so the flag and
    // the explanation follow the control.
    connect(m_group, &SegmentedControl::currentChanged, this, [this](int index) { setOccasional(index == 1); });
    connect(m_field, &QLineEdit::returnPressed, this, &DailyComposer::commit);
    connect(add, &QAbstractButton::clicked, this, &DailyComposer::commit);
}

QString DailyComposer::draft() const
{
    return m_field->text();
}

void DailyComposer::setOccasional(bool occasional)
{
    m_occasional = occasional;
    // Keeps the control showing the same group when the flag is set from reset or from outside.
    m_group->setCurrentIndex(occasional ? 1 : 0);
    m_explanation->setText(PracticeShelf::composerExplanation(occasional),
                           PracticeShelf::composerExplanation(occasional, true));
}

void DailyComposer::reset()
{
    m_field->clear();
    // Back to the every-day group, as at construction.
    setOccasional(false);
}
