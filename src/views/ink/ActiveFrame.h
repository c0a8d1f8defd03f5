#pragma once

#include <QList>

class QWidget;

// Which frame a screen reader is told is the active one. A popover is a
// popup that the desktop never activates, and a sheet a dialog inside its
// window, so while one is open the window under it stays the active window
// and a reader names that window again and reads the frame anew as the
// keyboard moves inside. While a frame
// (a popover, a sheet) is open over a window it is the only active frame a reader
// is told of: the window says it is not active, the frame that it is, and
// both activations are told as they change (the window's by Qt's bridge,
// the frame's, which the bridge drops for a dialog, by AtSpiSupplement).
// When it closes, the window (or the frame under it) is active again.
class ActiveFrame
{
public:
    // `frame` opened over `window` and takes the keyboard.
    static void opened(QWidget *frame, QWidget *window);
    // `frame` closed (or is going): what was under it is active again.
    static void closed(QWidget *frame);

    // Whether `frame` is open and the top frame over its window.
    static bool isActive(const QWidget *frame);
    // Whether a frame is open over `window`.
    static bool isCovered(const QWidget *window);
    // The open frames, the latest last.
    static QList<QWidget *> frames();
};
