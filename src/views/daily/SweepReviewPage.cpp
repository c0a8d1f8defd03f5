/*
 * Builds the review page for one task: a step heading, a fixed question, the task's title, why it
 * is quiet, a fixed note and its place among the tasks. The two choice buttons sit in a separate
 * actions widget that the screen places below the page. The constructor lays everything out once
 * with empty texts. refresh then fills them from the sweep and the task, or hides both the texts
 * and the actions when there is no task. A press only emits answered, with true for keep and false
 * for set down, and leaves the effect to whoever listens.
 */
#include "views/daily/SweepReviewPage.h"

#include "core/L.h"
#include "stores/Sweep.h"
#include "views/daily/SweepHeadings.h"
#include "views/daily/SweepLine.h"
#include "views/daily/SweepParts.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace SweepParts;

SweepReviewPage::SweepReviewPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sweep.asking"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The texts sit in an inner widget so that refresh can hide them all at once, while the page
    // widget itself stays under the screen's control.
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SweepHeadings(0, m_content));
    gap(column, 26);
    line(column, L(QStringLiteral("これは、まだ自分のものですか")), Kiv::tracked(Kiv::font(12), 2, 0.24),
         {Kiv::Colour::inkSoft}, 0)
        ->setObjectName(QStringLiteral("sweep.question"));
    // The title wraps between its words however long it is, drawn smaller
    // beyond three lines and while the page gives way.
    m_title = block(column, QString(), Kiv::font(26, Kiv::Design::serif), {Kiv::Colour::ink}, 20);
    m_title->setObjectName(QStringLiteral("sweep.taskTitle"));
    m_title->setMostLines(3);
    m_reason = line(column, QString(), Kiv::font(11), {Kiv::Colour::inkFaint}, 10);
    m_reason->setObjectName(QStringLiteral("sweep.reason"));
    block(column, L(QStringLiteral("下ろしたものは消えません。作務の「放下したもの」に残り、いつでも戻せます。")),
          Kiv::font(10), {Kiv::Colour::inkFaint}, 14);
    m_position = line(column, QString(), Kiv::font(10), {Kiv::Colour::inkGhost}, 18);
    m_position->setObjectName(QStringLiteral("sweep.position"));

    // Fills m_actions with the widget whose layout comes back here. That widget is not added to
    // this page's column, so the screen can take it through actions() and keep it in view apart
    // from the page.
    QBoxLayout *foot = SweepParts::actions(this, &m_actions);
    gap(foot, 30);
    auto *choices = new QHBoxLayout;
    choices->setSpacing(14);
    choices->addStretch(1);
    m_keep = choice(L(QStringLiteral("そのまま|払い")), {Kiv::Colour::inkSoft}, m_actions);
    m_keep->setObjectName(QStringLiteral("sweep.keep"));
    m_setDown = choice(L(QStringLiteral("下ろす")), {Kiv::Colour::inkSoft}, m_actions);
    m_setDown->setObjectName(QStringLiteral("sweep.setDown"));
    choices->addWidget(m_keep);
    choices->addWidget(m_setDown);
    choices->addStretch(1);
    foot->addLayout(choices);
    // Both choices go out through the one signal, told apart only by the flag.
    connect(m_keep, &QAbstractButton::clicked, this, [this] { emit answered(true); });
    connect(m_setDown, &QAbstractButton::clicked, this, [this] { emit answered(false); });
}

void SweepReviewPage::refresh(const SweepFlow::Sweeping &sweeping, const std::optional<LocalTask> &task,
                              const QDateTime &now)
{
    // Both must be hidden, because the actions live outside this page's content. With no task the
    // page shows only its empty shell, and neither choice can be pressed.
    m_content->setVisible(task.has_value());
    m_actions->setVisible(task.has_value());
    if (!task)
        return;
    // The two choices stand where they stood, now for this task.
    m_keep->setSubject(task->title);
    m_setDown->setSubject(task->title);
    m_title->setText(task->title);
    // The reason is worked out from the task and the time passed in, so the same task can read
    // differently at another moment.
    m_reason->setText(Sweep::reason(*task, now));
    m_position->setText(SweepFlow::position(sweeping));
}
