#pragma once

#include "app/RootPage.h"
#include "app/WindowActions.h"
#include "views/ink/ViewContext.h"

#include <QWidget>
#include <optional>

class AppModel;
class CommandsButton;
class FooterBar;
class KivBackground;
class NoticePill;
class PinButton;
class QSpacerItem;
class QVBoxLayout;
class TabMeaning;
class TopTabs;
class VersionBanner;

// The working interface of the main window, once the introduction has been
// seen: on the paper, the tab row, the line that explains the selected tab,
// the selected page and the footer; floating over them the menu button of
// the window's commands (top leading), the pin (top trailing), the notice
// (bottom) and the news of a newer version (top). The tab's meaning leads on
// to the glossary's window, as the footer does. It follows the model: the
// page, the tab's mark, the notice and the news change with the model's
// state. When it first comes on screen it asks for a newer version (never in
// still pictures), and it keeps its window on top while "alwaysOnTop" is set.
class RootWorkspace : public QWidget
{
    Q_OBJECT
public:
    RootWorkspace(AppModel &model, const ViewContext &context, WindowActions actions, QWidget *parent = nullptr);

    RootPage::Kind pageKind() const { return *m_kind; }
    QWidget *page() const { return m_page; }
    FooterBar *footer() const { return m_footer; }
    CommandsButton *commandsButton() const { return m_commands; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshPage();
    void refreshTabs();
    void refreshNotice();
    void refreshVersion();
    void placeOverlays();
    // Stands the notice where it covers no control, or in room of its own
    // that the page yields above the footer when no such place is left.
    void placeNotice();
    // The rectangles, in this widget, of the controls the notice must leave
    // uncovered: every shown and enabled control but the notice's own, as
    // much of each as its parents show.
    QList<QRect> controlRects() const;
    // The least height `page` may be at its width.
    static int leastHeight(const QWidget *page);
    // Keeps the window above the others while "alwaysOnTop" is set.
    void applyWindowLevel();

    AppModel &m_model;
    ViewContext m_context;
    WindowActions m_actions;
    KivBackground *m_paper = nullptr;
    TopTabs *m_tabs = nullptr;
    TabMeaning *m_meaning = nullptr;
    QVBoxLayout *m_pageArea = nullptr;
    QWidget *m_page = nullptr;
    std::optional<RootPage::Kind> m_kind;
    FooterBar *m_footer = nullptr;
    CommandsButton *m_commands = nullptr;
    PinButton *m_pin = nullptr;
    NoticePill *m_notice = nullptr;
    // The notice's own room between the page and the footer, empty unless
    // the notice finds no place over the page that covers no control.
    QSpacerItem *m_noticeRoom = nullptr;
    // What the room was made for: the pill's size, this widget's, the page.
    struct RoomFor
    {
        QSize pill;
        QSize area;
        const QWidget *page = nullptr;
        bool operator==(const RoomFor &) const = default;
    };
    RoomFor m_roomFor;
    // The lines the pill shows in that room (0: all).
    int m_roomLines = 0;
    bool m_placingNotice = false;
    VersionBanner *m_version = nullptr;
};
