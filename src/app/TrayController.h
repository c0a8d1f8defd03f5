#pragma once

#include "app/MenuBarMenu.h"
#include "app/TrayIconPainter.h"
#include "core/Mode.h"
#include "core/Models.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class RunModel;
class TrayItemAdaptor;

// The tray item: its icon drawn from the run, its tooltip (exactly the
// run's tray title, which hosts that show text beside the icon show
// there too) and its menu (MenuBarMenu). All three are kept
// whether or not the desktop has a tray, so they can be checked headless;
// show() puts them into the desktop's tray when there is one.
//
// Nothing here runs a timer: the title and the icon follow the run's
// changes and its clock, which ticks only while a run is under way.
// The tooltip is set when its text changes, the icon when its ring passes a
// step, the menu's status line when its clock changes; the menu is brought
// up to date when the mode, phase or state changes and each time it opens,
// keeping its actions (a tray host knows the items by ids that must hold).
class TrayController : public QObject
{
    Q_OBJECT
public:
    TrayController(RunModel &run, ShellActions shell, QObject *parent = nullptr);
    ~TrayController() override;

    // Shows the item in the desktop's tray; does nothing without one.
    void show();
    // The desktop's tray item once show() made one, else null.
    QSystemTrayIcon *tray() const { return m_tray; }

    QMenu *menu() const { return m_menu; }
    QString toolTip() const { return m_toolTip; }
    TrayIconPainter::State iconState() const { return m_iconState; }
    QIcon icon() const { return m_icon; }

signals:
    void iconChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillMenu();
    void queueFill();
    void followTitle();
    void followIcon(bool redraw);
    void followClock();
    void showLabel();
    // The token the tray host handed for the user's latest click, once.
    QString takeActivationToken();

    RunModel &m_run;
    ShellActions m_shell;
    // The same, for the menu's entries.
    ShellActions m_menuShell;
    QMenu *m_menu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    // The item's D-Bus interface with the label and the host's activation
    // token, where the tray is a StatusNotifierItem host.
    QPointer<TrayItemAdaptor> m_item;
    QString m_toolTip;
    TrayIconPainter::State m_iconState;
    QIcon m_icon;
    bool m_fillQueued = false;
    // The run's mode, phase and state as the menu was last filled for.
    struct Step
    {
        std::optional<Mode> mode;
        Phase phase = Phase::focus;
        RunState state = RunState::idle;
        bool operator==(const Step &) const = default;
    };
    Step stepOfRun() const;
    Step m_menuStep;
    bool m_menuOpen = false;    // between the menu's aboutToShow and aboutToHide
    qint64 m_shownSecond = -1;  // of the status line's clock
    QPointer<QAction> m_status; // the menu's status line, when it has one
    qint64 m_titleSecond = -1;  // of the tooltip's
    bool m_titleStale = true;
};
