#pragma once

#include "views/ink/Animation.h"
#include "views/ink/ViewContext.h"

#include <QPointer>
#include <QWidget>

class InkButton;
class PlainLineEdit;
class RunModel;
class TextBlock;
#include "views/ink/Popover.h"

// The one-line field that says what the round is for. It edits the
// engine's task title directly (every keystroke sets it; Return only gives
// up the keyboard), shows a vermilion dot at its left while that title
// belongs to the task taken from the list, and opens the task picker in a
// popover from its list button. A line under it turns indigo while it has
// the keyboard. Drawn as a still picture it shows plain text instead of a
// field and never takes the keyboard.
//
// Its prompt is a question and reads whole: where the field is too narrow
// for it on one line (a large text size) it stands in centred lines, and
// the field is always as tall as those lines, or as the title's one line
// where that is more, whether the prompt shows or a title does; so its
// height follows only its width and the text size, never the typing.
class TaskTitleField : public QWidget
{
    Q_OBJECT
public:
    TaskTitleField(RunModel &run, const ViewContext &context, const QString &placeholder, bool focusOnAppear,
                   QWidget *parent = nullptr);

    PlainLineEdit *edit() const { return m_edit; }
    InkButton *listButton() const { return m_list; }
    // The picker's popover while it is open.
    Popover *pickerPopover() const { return m_popover; }
    bool showsLinkDot() const;
    // The dot's and the underline's fades (0 at rest, 1 shown / focused).
    double linkDotLevel() const;
    double underlineLevel() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void openPicker();

    class Dot;
    class Underline;
    class Cell;

    ViewContext m_context;
    RunModel &m_run;
    bool m_focusOnAppear;
    bool m_focusedOnce = false;
    Dot *m_dot = nullptr;
    Cell *m_cell = nullptr;
    PlainLineEdit *m_edit = nullptr;
    TextBlock *m_still = nullptr;
    InkButton *m_list = nullptr;
    Underline *m_underline = nullptr;
    QPointer<Popover> m_popover;
};
