#pragma once

#include "views/tasks/TodoPopover.h"

class InkButton;
class QPlainTextEdit;
class TaskRowModel;

// The note of a task row: the user's part of the task's notes in an editor
// on a rounded sheet of paper; "決める" (or Ctrl+Return in the editor)
// saves it through the row's model and closes. Progress lines stay as they are.
class NotePopover : public TodoPopover
{
    Q_OBJECT
public:
    NotePopover(QWidget *anchor, TaskRowModel &model);

    // Opens below the anchor with the keyboard in the editor.
    void openForTyping();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_editor = nullptr;
    InkButton *m_done = nullptr;
};
