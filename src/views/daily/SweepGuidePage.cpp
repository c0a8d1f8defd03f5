/*
 * Builds the last sweep page, where the guide is written and the sweep ends. A snapshot context
 * gets a fixed TextBlock in place of the editable GrowingTextField, so only one of m_field and
 * m_still is ever created, and setGuide and stopWriting check each before touching it. The field
 * and the ending button go into the separate actions widget that the screen places below the page.
 * Edits are passed on through edited, and both a submit from the field and a click on the button
 * emit finish.
 */
#include "views/daily/SweepGuidePage.h"

#include "core/L.h"
#include "views/daily/SweepFlow.h"
#include "views/daily/SweepLine.h"
#include "views/daily/SweepParts.h"
#include "views/ink/GrowingTextField.h"
#include "views/ink/HairlineRule.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace SweepParts;

SweepGuidePage::SweepGuidePage(const ViewContext &context, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sweep.standing"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Kept so heading() can hand the title to the screen, which shrinks it while the page gives
    // way.
    m_title = line(column, L(QStringLiteral("しるべ")), Kiv::tracked(Kiv::font(44, Kiv::Design::serif), 6, 0.72),
                   {Kiv::Colour::ink}, 0);
    line(column, L(QStringLiteral("標 ・ 次の四九日（しくにち）までの、向かう先")),
         Kiv::tracked(Kiv::font(12), 1, 0.12), {Kiv::Colour::inkFaint}, 8);
    line(column, L(QStringLiteral("次の四九日まで、何にあてますか")), Kiv::font(14, Kiv::Design::serif),
         {Kiv::Colour::inkSoft}, 24);
    block(column, L(QStringLiteral("空のままでも構いません。掲げたものは、次の四九日まで一日の頭に居ます。")),
          Kiv::font(10), {Kiv::Colour::inkFaint}, 12);

    // The field and the button that ends, kept in view below the page.
    QBoxLayout *foot = SweepParts::actions(this, &m_actions);
    gap(foot, 16);
    const QFont guideFont = Kiv::font(16, Kiv::Design::serif);
    // A snapshot shows plain text, starting from the empty guide's placeholder so the line already
    // has its height.
    if (context.snapshot) {
        m_still = new TextBlock(SweepFlow::guideShown(QString()), guideFont, {Kiv::Colour::ink}, m_actions);
        m_still->setObjectName(QStringLiteral("sweep.guideText"));
        m_still->setAlignment(Qt::AlignHCenter);
        m_still->setContentsMargins(side(), 0, side(), 0);
        foot->addWidget(m_still);
    } else {
        // The field grows from one line to three as the guide gets longer.
        m_field = new GrowingTextField(1, 3, m_actions);
        m_field->setObjectName(QStringLiteral("sweep.guide"));
        m_field->setFont(guideFont);
        m_field->setTone({Kiv::Colour::ink});
        m_field->setAlignment(Qt::AlignHCenter);
        m_field->setAccessibleName(L(QStringLiteral("次の四九日まで、何にあてますか")));
        auto *sides = new QHBoxLayout;
        sides->setContentsMargins(side(), 0, side(), 0);
        sides->addWidget(m_field);
        foot->addLayout(sides);
        // Only edits are forwarded; text put in through setGuide is not passed on as an edit.
        connect(m_field, &GrowingTextField::textEdited, this, &SweepGuidePage::edited);
        // Submitting from the field ends the sweep just as the button does.
        connect(m_field, &GrowingTextField::submitted, this, &SweepGuidePage::finish);
    }
    gap(foot, 6);
    auto *ruleRow = new QHBoxLayout;
    ruleRow->setContentsMargins(side(), 0, side(), 0);
    ruleRow->addWidget(new HairlineRule(m_actions));
    foot->addLayout(ruleRow);
    InkButton *ok =
        button(foot, L(QStringLiteral("これでよい")), Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::indigo}, 22);
    ok->setObjectName(QStringLiteral("sweep.ok"));
    connect(ok, &QAbstractButton::clicked, this, &SweepGuidePage::finish);
}

void SweepGuidePage::setGuide(const QString &guide)
{
    // The text is replaced only when it differs, so a guide that comes back from the field's own
    // edit leaves the field untouched.
    if (m_field && m_field->text() != guide)
        m_field->setText(guide);
    // In a snapshot the still text is updated, with an empty guide turned into the placeholder.
    if (m_still)
        m_still->setText(SweepFlow::guideShown(guide));
}

void SweepGuidePage::stopWriting()
{
    // With no field (in a snapshot) there is no focus to take away.
    if (m_field)
        m_field->clearFocus();
}
