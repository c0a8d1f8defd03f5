#pragma once

#include "model/PracticeShelfModel.h"
#include "views/ink/ViewContext.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class DailyCardPanel;
class DailyNotePanel;
class PlaceCalendar;
class PlainLineEdit;
class Popover;
class QAbstractButton;
class QMenu;
class QSpacerItem;
class TextBlock;
class TodayMark;

// One practice on the shelf: a rounded card with the today mark (for every-
// day practices), the title, and a faint line with the last day it was
// worked on, as the shelf's model shows it (PracticeShelfModel::Card). A
// click on the title opens the action panel; a secondary click the context
// menu; a rename edits the title in place. The card keeps only its view
// state; what it does goes through the shelf's model.
class DailyCard : public QWidget
{
    Q_OBJECT
public:
    DailyCard(PracticeShelfModel &practices, const ViewContext &context, const PracticeShelfModel::Card &card,
              QWidget *parent = nullptr);

    const TodoItem &item() const { return m_card.item; }
    // A newer look at the same practice (title, notes, mark, tally).
    void setCard(const PracticeShelfModel::Card &card);

    // Starts a rename: the field shows the title and takes the focus.
    void startRename();
    bool isEditing() const { return m_editing; }
    // The action panel, the month calendar and the note panel, opened as
    // from their buttons.
    void openPanel();
    void openPlaces();
    void openNote();
    DailyCardPanel *panel() const;
    PlaceCalendar *placePicker() const;
    DailyNotePanel *notePanel() const;

    // The context menu's items (begin, rename, move, back to tasks, delete).
    QMenu *buildMenu(QWidget *parent);
    // Adds the move, back-to-tasks and delete items to a menu.
    static void addMoves(QMenu *menu, PracticeShelfModel &practices, const PracticeShelfModel::Card &card);

    QString tallyText() const;
    bool showsTodayMark() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The action panel again, with the keyboard on its control named
    // `control` (where a picker it handed over to closed).
    void reopenPanelAt(const QString &control);
    // Does it to this practice through the shelf's model, if there is one.
    void act(PracticeShelfModel::Act act, const QString &text = QString());
    void commitRename();
    void setHovering(bool hovering);

    PracticeShelfModel &m_practices;
    ViewContext m_context;
    PracticeShelfModel::Card m_card;
    bool m_hovering = false;
    bool m_editing = false;

    TodayMark *m_mark = nullptr;
    QAbstractButton *m_title = nullptr;
    PlainLineEdit *m_field = nullptr;
    TextBlock *m_tally = nullptr;
    QSpacerItem *m_tallyIndent = nullptr;
    QPointer<Popover> m_panel;
    QPointer<Popover> m_places;
    QPointer<PlaceCalendar> m_calendar;
    QPointer<Popover> m_note;
};
