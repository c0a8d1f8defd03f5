#pragma once

#include "views/ink/FocusReturn.h"

#include <QDialog>
#include <functional>

class QScrollArea;
class SheetShade;

// A sheet: a dialog drawn inside the window of the widget that opens it,
// never a window of its own, so no desktop can place it anywhere else.
// It hangs from the window's top edge, centred across it, no wider than
// the window (SheetFit), on the paper with a hairline edge, over the page
// shaded behind it (SheetShade); it moves with its window, follows the
// window's size, and stays where it stands when its content changes.
//
// While it is up it is what the window answers to: the shade takes every
// press behind it, the keyboard stays inside it (Tab in reading order,
// wrapping; a focus that strays to the page behind comes back), and the
// window's own shortcuts rest (only those inside the sheet work). Escape
// and Ctrl+W close it (as a rejection); accept(), reject() and done() end
// it as any dialog's, with finished(). Closed, it hands the keyboard back
// to the control that opened it (FocusReturn), or to the one drawn in its
// place; a finished() handler may move it on to what the sheet made or
// changed. To a reader it is a dialog named by its window title. It goes
// with the widget that opened it.
class SheetDialog : public QDialog
{
    Q_OBJECT
public:
    // owner: the widget it belongs to; width: the width it would like
    // (already at the text scale).
    SheetDialog(QWidget *owner, int width);
    ~SheetDialog() override;

    // Where the content goes: give it a layout. It scrolls inside the
    // sheet where the window is too short for it.
    QWidget *body() const { return m_body; }
    // A height of its own (already at the text scale) instead of the
    // content's, for a page that scrolls itself; 0: the content's.
    void setWantedHeight(int height);
    // A foot that stays in view below the content while the content
    // scrolls (a bar of actions), inside the sheet's edge.
    void setFoot(QWidget *foot);
    // Told, each time the sheet is placed, the width of its content and
    // the height the window leaves it above the foot, the content may give
    // way to it (a list that shrinks and scrolls itself) before the sheet
    // scrolls it.
    void setGivesWay(std::function<void(int width, int room)> giveWay);

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Stands in its window (SheetFit), at the height its content asks for.
    void place();
    int contentHeight(int width) const;
    int footHeight(int width) const;
    // Whether a shortcut inside the sheet answers to the key.
    bool ownsShortcut(const QKeyEvent *key) const;
    // The keyboard, strayed to the page behind, back inside the sheet.
    void keepFocus(QWidget *now);
    // The keyboard, held inside, back to the control that opened the sheet
    // (or, while the sheet goes with its window, only to that control).
    void handBackFocus(FocusReturn::Way way);

    SheetShade *m_shade = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_foot = nullptr;
    std::function<void(int, int)> m_giveWay;
    FocusReturn m_opener;
    QMetaObject::Connection m_focusWatch;
    QString m_named;
    int m_width = 0;
    int m_height = 0;
    bool m_placing = false;
    bool m_leaving = false;
};
