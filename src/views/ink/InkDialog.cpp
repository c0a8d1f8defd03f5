#include "views/ink/InkDialog.h"

#include "views/ink/ReadingOrder.h"

#include <QAction>

namespace {

// A dialog of the window it opens over: a title and a close button, never
// the buttons to minimise or maximise it; or, asked for without a frame,
// none of the desktop's at all.
Qt::WindowFlags dialogFlags(Qt::WindowFlags flags)
{
    // (A sheet asked for as Qt::Sheet | Qt::Dialog is Qt::Drawer, a window
    // type only macOS knows: elsewhere an ordinary window.)
    flags &= ~(Qt::WindowType_Mask | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // A sheet drawn without a frame keeps none (a title hint would bring
    // the frame back).
    if (flags & Qt::FramelessWindowHint)
        return flags | Qt::Dialog;
    return flags | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

} // namespace

InkDialog::InkDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, dialogFlags(flags))
{
    auto *close = new QAction(this);
    close->setShortcuts(QKeySequence::Close);
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QDialog::reject);
    addAction(close);
}

bool InkDialog::focusNextPrevChild(bool next)
{
    return ReadingOrder::focusNext(this, next);
}
