/*
 * Holds state-free functions that map the application's state to a page kind, a kind to its object
 * name, and two flags to whether the introduction shows.
 */
#include "app/RootPage.h"

namespace RootPage {

Kind of(RootTab tab, bool preparing, bool hasMode, bool sweeping)
{
    switch (tab) {
    case RootTab::pomodoro:
        if (preparing)
            return Kind::preparation;
        // Preparing wins over the mode: with preparing and hasMode both true, the result is
        // preparation.
        return hasMode ? Kind::running : Kind::modeSelection;
    case RootTab::day:
        return Kind::day;
    case RootTab::tasks:
        return sweeping ? Kind::sweep : Kind::tasks;
    case RootTab::daily:
        return Kind::daily;
    }
    // Reached only for a tab value outside the listed cases, which falls back to mode selection.
    return Kind::modeSelection;
}

QString objectName(Kind kind)
{
    switch (kind) {
    case Kind::preparation:
        return QStringLiteral("page.preparation");
    case Kind::modeSelection:
        return QStringLiteral("page.modeSelection");
    case Kind::running:
        return QStringLiteral("page.timer");
    case Kind::day:
        return QStringLiteral("page.day");
    case Kind::tasks:
        return QStringLiteral("page.tasks");
    case Kind::sweep:
        return QStringLiteral("page.sweep");
    case Kind::daily:
        return QStringLiteral("page.daily");
    }
    return {};
}

bool showsIntro(bool hasSeenIntro, bool snapshot)
{
    // An unseen introduction in a snapshot still gives false.
    return !hasSeenIntro && !snapshot;
}

} // namespace RootPage
