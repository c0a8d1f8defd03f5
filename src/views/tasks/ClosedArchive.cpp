/*
 * Shows one archive of closed tasks as a fold. A header with the title and count toggles m_open,
 * and a Reveal body holds one ClosedRow for each shown task plus a "show more" button. refresh is
 * the one place that brings the header text, chevron, accessibility, lines, more button and Reveal
 * into line with m_tasks, m_open and m_shown. setTasks, the header, the more button and each
 * Reveal step all call it. Lines are rebuilt only when the wanted tasks differ from the ones
 * shown, and never while the body is closing.
 */
#include "views/tasks/ClosedArchive.h"

#include "core/L.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/Motion.h"
#include "views/ink/Reveal.h"
#include "views/tasks/ClosedRow.h"

#include <QVBoxLayout>

ClosedArchive::ClosedArchive(const ViewContext &context, TaskListModel &list, const QString &title, const QString &hint,
                             const QString &name)
    : m_context(context)
    , m_list(list)
    , m_title(title)
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    InkLook look = InkLook::plain(Kiv::tracked(Kiv::font(12), 1.0, 0.12), {Kiv::Colour::inkSoft}, {Kiv::Colour::ink});
    look.padding = QMarginsF(18, 12, 18, 0);
    look.symbolSize = 8 * Kiv::scale();
    look.symbolAfterText = true;
    m_header = new InkButton(QString(), look);
    m_header->setObjectName(name + QStringLiteral(".header"));
    m_header->setToolTip(hint);
    connect(m_header, &InkButton::clicked, this, [this] {
        // Closing resets the page to its first step, so reopening starts short again.
        if (m_open)
            m_shown = ArchivePage::kStep;
        m_open = !m_open;
        refresh();
        emit heightChanged();
    });
    column->addWidget(m_header, 0, Qt::AlignLeft);

    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(5);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(0);
    bodyColumn->addLayout(m_lines);
    InkLook more = InkLook::plain(Kiv::font(12), {Kiv::Colour::indigo}, {Kiv::Colour::indigo});
    more.padding = QMarginsF(18, 4, 18, 0);
    m_more = new InkButton(QString(), more, body);
    m_more->setObjectName(name + QStringLiteral(".more"));
    connect(m_more, &InkButton::clicked, this, [this] {
        // Each press pages in one more step of tasks.
        m_shown += ArchivePage::kStep;
        refresh();
        emit heightChanged();
    });
    bodyColumn->addWidget(m_more, 0, Qt::AlignLeft);
    m_body = new Reveal(body, this);
    m_body->setObjectName(name + QStringLiteral(".body"));
    m_body->setMotion(kMotionMs, Motion::easeOut());
    // Starts closed, with no motion.
    m_body->setShownNow(false);
    // Every step of the motion moves what stands below; once closed,
    // the lines go.
    connect(m_body, &Reveal::stepped, this, [this] {
        if (!m_body->isMoving() && !m_body->isShown())
            refresh();
        emit heightChanged();
    });
    column->addWidget(m_body);
}

void ClosedArchive::setTasks(const QList<LocalTask> &tasks)
{
    m_tasks = tasks;
    refresh();
}

void ClosedArchive::refresh()
{
    // Example: a title of "Done" with 12 tasks reads "Done 12".
    m_header->setText(m_title + QLatin1Char(' ') + QString::number(m_tasks.size()));
    InkLook look = m_header->look();
    look.symbol = m_open ? Symbol::chevronDown : Symbol::chevronRight;
    m_header->setLook(look);
    m_header->setAccessibleName(m_header->text());
    // A fold: a reader hears whether it is open, and each flip; open, it
    // tells the tasks it shows.
    InkAccessible::setExpanded(m_header, m_open);
    // Only the tasks whose lines show while open are named. A closed fold gives an empty
    // description.
    QStringList shown;
    if (m_open)
        for (const LocalTask &task : m_tasks.mid(0, ArchivePage::of(int(m_tasks.size()), m_shown).rows))
            shown << task.title;
    const QString description = shown.join(QStringLiteral(", "));
    // The description is set only when it changes.
    if (m_header->accessibleDescription() != description)
        m_header->setAccessibleDescription(description);
    // A snapshot shows the lines even while the fold is closed.
    const bool rows = m_open || m_context.snapshot;
    // While it closes, the lines it had stay until they are covered.
    const bool closing = !rows && m_body->isShown() && m_body->isMoving();
    const ArchivePage page = ArchivePage::of(int(m_tasks.size()), rows ? m_shown : 0);
    // Lines show the tasks as the archive last read them; a change of
    // the store brings a new list and new lines.
    QList<LocalTask> wanted = m_tasks.mid(0, page.rows);
    // A longer list of lines while shown is the case that needs Reveal::follow below.
    const bool grew = rows && wanted.size() > m_shownTasks.size();
    // While closing, the old lines stay put so the shrinking box still covers what was there.
    if (wanted != m_shownTasks && !closing) {
        for (ClosedRow *line : m_rows) {
            line->hide();
            line->deleteLater();
        }
        m_rows.clear();
        for (const LocalTask &task : wanted) {
            // Lines are parented to the body widget that holds the more button.
            auto *line = new ClosedRow(m_context, m_list, task, m_more->parentWidget());
            connect(line, &ClosedRow::revived, this, &ClosedArchive::revived);
            m_lines->addWidget(line);
            // Shown now, so the layout counts it from the start.
            line->show();
            m_rows << line;
        }
        m_shownTasks = wanted;
    }
    if (!closing) {
        // "Show more" appears only while lines show and at least one task is left.
        m_more->setVisible(rows && page.remaining >= 1);
        m_more->setText(L(QStringLiteral("続きを見る（あと {0}）"), page.remaining));
    }
    // A change of open state animates through setShown; an open body that gained lines follows its
    // new height instead.
    if (rows != m_body->isShown())
        m_body->setShown(rows);
    else if (grew)
        m_body->follow();
    updateGeometry();
}
