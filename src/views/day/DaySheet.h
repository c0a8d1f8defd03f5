#pragma once

#include "views/ink/InkDialog.h"

#include <functional>

class InkButton;
class QVBoxLayout;

// A sheet of the day page: a window-modal dialog on paper, 400 × scale wide,
// its content stacked 20 pt in from every side. It is a sheet of the main
// window, not a window of its own: transient for it, drawn without a
// frame (so no desktop gives it buttons to minimise or maximise it) but
// with a hairline edge, and hung from the top of the window, centred on it
// and kept on the screen (where the desktop lets the program place it).
// Escape closes it; closing it any way tells dismissed() once.
class DaySheet : public InkDialog
{
    Q_OBJECT
public:
    DaySheet(const QString &objectName, int spacing, QWidget *parent);

    QVBoxLayout *column() const { return m_column; }

    // Where a sheet of `size` stands over a window whose own area (without
    // its frame) is `window`, on a screen whose available area is
    // `available`: its top edge on the window's, centred across it, and
    // moved as little as keeps it on the screen.
    static QPoint placed(QSize size, const QRect &window, const QRect &available);

protected:
    // The editors' foot: the remove link on the left (it runs `remove` and
    // closes the sheet), cancel and OK on the right. Object names are
    // `day.<editor>.remove|cancel|ok`; the caller connects OK.
    InkButton *addEditorButtons(const QString &editor, const QString &removeText, std::function<void()> remove);

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_column = nullptr;
};
