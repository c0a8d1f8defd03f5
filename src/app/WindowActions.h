#pragma once

#include <QString>
#include <functional>

class KeepAbove;

// What the screens of the main window ask of the program's windows: open
// (or bring forward) the single window with an identifier ("history",
// "glossary"), open the settings window, or keep the main window above the
// others. The shell fills it; a view left without one does nothing.
struct WindowActions
{
    std::function<void(const QString &id)> openWindow;
    std::function<void()> openSettings;
    // How this desktop keeps the main window above the others (or says it
    // cannot); null: the pin is a preference alone and no window is touched.
    KeepAbove *keepAbove = nullptr;

    void open(const QString &id) const
    {
        if (openWindow)
            openWindow(id);
    }
    void settings() const
    {
        if (openSettings)
            openSettings();
    }
};
