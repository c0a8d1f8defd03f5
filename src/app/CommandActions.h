#pragma once

#include "app/MenuEntry.h"

#include <QList>
#include <QObject>
#include <functional>

class AppSettings;
class KeepAbove;
class QAction;
class QWidget;
class RunModel;

// The timer's menu commands as actions, one set for the whole program and
// added to every window, so that their shortcuts work wherever the user is
// (the main window, history, glossary, settings) and a right click on a
// window's paper (or the menu key) offers them as its menu. Titles and
// enabled states follow the run's mode and state, the "alwaysOnTop"
// setting and whether the desktop can keep a window on top; nothing is
// recomputed on the clock's ticks.
//
// After the commands' own entries comes Quit (Ctrl+Q), since the program
// keeps running in the tray once its windows are closed.
class CommandActions : public QObject
{
    Q_OBJECT
public:
    // keepAbove: the desktop's way of keeping a window on top (null: taken
    // to be there).
    CommandActions(RunModel &run, AppSettings &settings, std::function<void()> quit, KeepAbove *keepAbove = nullptr,
                   QObject *parent = nullptr);

    // Adds every action to the window and makes them its context menu.
    void attach(QWidget *window);

    const QList<QAction *> &actions() const { return m_actions; }
    // The action with that object name ("commands.startPause"), or null.
    QAction *action(const QString &id) const;

private:
    void refresh();

    QList<MenuEntry> entries() const;

    RunModel &m_run;
    AppSettings &m_settings;
    KeepAbove *m_keepAbove;
    QList<QAction *> m_actions;
};
