#pragma once

#include "views/ink/FocusReturn.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <optional>
#include <utility>

// A small window of paper (rounded, with a soft shadow: PopupPanel) that
// opens beside a control (below it unless told otherwise) and closes on a
// click elsewhere, on Escape or by close().
// It holds one content widget; it belongs to its anchor, so it goes when
// the anchor goes. Escape and a click outside close it; dismissed() tells
// the owner, however it closed. Ctrl+W closes it too; Tab goes in reading
// order. A screen reader finds it among the program's windows as a dialog
// named by its title (PopoverAccessible).
class Popover : public QFrame
{
    Q_OBJECT
public:
    explicit Popover(QWidget *anchor);

    // The content, laid out edge to edge (its own margins pad it).
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Opens on the given side of the anchor: Qt::BottomEdge below it,
    // Qt::TopEdge above, Qt::LeftEdge / Qt::RightEdge beside it; it moves
    // to the other side when there is no room, and stays inside the
    // anchor's window where it fits there, else runs past it as little as
    // it must, on the screen. Content wider than the window has room for
    // is narrowed to it (as far as the content's least width allows), and
    // wraps there (PopoverFit). While open
    // it follows its anchor when the anchor moves (a list re-sorted, a page
    // scrolled) and closes when the anchor is hidden or scrolled away.
    // The keyboard goes to `first`, else to the first control inside in
    // reading order. When it closes, the keyboard goes back to the control
    // that opened it (FocusReturn; the anchor where none did), unless a
    // click elsewhere took it there.
    void open(Qt::Edge edge = Qt::BottomEdge, QWidget *first = nullptr);
    // Opens in the same place without taking the keyboard: what the user
    // types still goes where it went. Its buttons take clicks; a click or
    // the wheel elsewhere, Escape in the anchor's window, another popover
    // opened this way, or the program losing the desktop's focus closes it.
    // open() later makes it an ordinary popover, as does Tab where the
    // keyboard would go on to a control under the popover (the panel comes
    // before what it covers).
    void openAside(Qt::Edge edge = Qt::BottomEdge);
    bool isAside() const { return m_aside; }
    // Whether its last closing came from a press outside it (the user went
    // on elsewhere), not from Escape or its own controls.
    bool closedByPressOutside() const { return m_pressedOutside; }

    // Where a window of `size` opens beside `anchor` (global coordinates)
    // within `screen` (the available area).
    static QPoint placement(const QRect &anchor, const QSize &size, const QRect &screen, Qt::Edge edge, int gap = 6);
    // The same inside `window` (the anchor's window, global coordinates)
    // where it fits there on one side of the anchor or the other, else
    // running past it as little as it must, within `screen` (PopoverFit).
    static QPoint placement(const QRect &anchor, const QSize &size, const QRect &window, const QRect &screen,
                            Qt::Edge edge, int gap = 6);

signals:
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void hideEvent(QHideEvent *event) override;

private:
    void place(Qt::Edge edge);
    // Narrows the content to the room the window has (PopoverFit::width),
    // or gives it back its own width where the window has room again.
    void fitWidth(const QRect &window, const QRect &screen);
    void setAside(bool aside);
    // Watches the anchor and what holds it while open.
    void watchAnchor(bool watch);
    bool isAnchorOrAbove(QObject *object) const;
    // Whether Tab from the keyboard's place in the anchor's window would go
    // on to a control under the popover.
    bool coversNextStop(bool forward) const;

    QPointer<QWidget> m_anchor;
    // Who opened it, and where the keyboard was then (the window takes it
    // back there by itself when the popover closes).
    FocusReturn m_opener;
    QPointer<QWidget> m_focusBefore;
    QWidget *m_content = nullptr;
    bool m_aside = false;
    bool m_pressedOutside = false;
    bool m_switching = false;
    Qt::Edge m_edge = Qt::BottomEdge;
    QList<QPointer<QWidget>> m_watched;
    // The content's own width limits while fitWidth() has narrowed it.
    std::optional<std::pair<int, int>> m_ownWidths;
};
