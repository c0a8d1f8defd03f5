#pragma once

class QEvent;
class QObject;

// Whether an event an application-wide event filter is given is the user's
// own input, not something the program sent itself. The desktop's input
// comes marked as such (spontaneous), but a screen reader's bridge (Qt's
// AT-SPI bridge) takes each key the desktop hands a window, asks the reader
// about it and then posts a copy to that window, no longer marked: a key a
// window is given is the user's all the same, and so is the same event as
// the window hands it on to its focused widget. Other events count when the
// desktop sent them.
namespace UserKey {
bool isUsers(const QObject *watched, const QEvent *event);
} // namespace UserKey
