/*
 * Builds the note popover for one task row: a plain-text editor on a paper sheet, loaded with only
 * the user's part of the task's notes, and a done button that hands the text to the row's model
 * and closes. Ctrl+Return in the editor is caught by eventFilter and routed through the same
 * button, so both ways save identically.
 */
#include "views/tasks/NotePopover.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "model/TaskRowModel.h"
#include "views/ink/InkButton.h"
#include "views/ink/PaperSheet.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

NotePopover::NotePopover(QWidget *anchor, TaskRowModel &model)
    : TodoPopover(anchor, QStringLiteral("tasks.row.notePopover"))
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(heading(L(QStringLiteral("覚え書き"))));

    // The editor on a rounded sheet of paper with a hairline edge.
    auto *sheet = new PaperSheet(8);
    auto *sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(8, 8, 8, 8);
    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("tasks.row.noteEditor"));
    m_editor->setAccessibleName(L(QStringLiteral("覚え書き")));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(Kiv::font(13, Kiv::Design::serif));
    PlainLineEdit::applyPlainPalette(m_editor, {Kiv::Colour::ink});
    PlainLineEdit::applyPlainPalette(m_editor->viewport(), {Kiv::Colour::ink});
    // Tab leaves the editor instead of inserting a tab, so the keyboard can reach the done button.
    m_editor->setTabChangesFocus(true);
    // The editor holds only what ProgressNote::userText takes from the notes, so the rest of them
    // never appears here.
    m_editor->setPlainText(ProgressNote::userText(model.item().notes));
    sheetLayout->addWidget(m_editor);
    // The sheet fits 120 units of text at the current scale plus the 8 + 8 margins, e.g. 180 + 16
    // = 196 at scale 1.5.
    sheet->setFixedHeight(int(std::round(120 * Kiv::scale())) + 16);
    layout->addWidget(sheet);

    auto *footer = new QHBoxLayout;
    // Wraps where a narrowed panel has no room for it on one line.
    auto *kept =
        TextBlock::label(L(QStringLiteral("集中の積み上げは、別に残ります")), Kiv::font(10), {Kiv::Colour::inkFaint});
    kept->setMaxLines(2);
    footer->addWidget(kept, 1);
    m_done = new InkButton(L(QStringLiteral("決める")), InkLook::plain(Kiv::font(13, Kiv::Design::serif),
                                                                       {Kiv::Colour::indigo}, {Kiv::Colour::indigo}));
    m_done->setObjectName(QStringLiteral("tasks.row.noteDone"));
    footer->addWidget(m_done);
    layout->addLayout(footer);
    // If the model is destroyed while the popover is open, the done button only closes it.
    QPointer<TaskRowModel> to(&model);
    connect(m_done, &InkButton::clicked, this, [this, to] {
        if (to)
            to->setNote(m_editor->toPlainText());
        close();
    });
    // Ctrl+Return saves from inside the editor, where Return breaks the line.
    m_editor->installEventFilter(this);

    setContent(padded(column, 300));
}

void NotePopover::openForTyping()
{
    open(Qt::BottomEdge);
    m_editor->setFocus(Qt::PopupFocusReason);
}

bool NotePopover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers().testFlag(Qt::ControlModifier)) {
            // click() runs the same save-and-close as a pointer press; the key is consumed, so no
            // line break reaches the text.
            m_done->click();
            return true;
        }
    }
    // Every other event keeps the base popover's filtering.
    return TodoPopover::eventFilter(watched, event);
}
