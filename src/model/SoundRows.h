#pragma once

#include <QList>
#include <QPair>
#include <QString>

class AppSettings;

// What the sound rows show for the settings of the moment.
struct SoundRows
{
    using Options = QList<QPair<QString, QString>>; // (tag, text)

    bool showsBell = true;     // the bell picker, its description and "Ring"
    bool showsLibrary = false; // the user's sounds (the custom scene)
    bool showsScene = true;    // the scene's description and the volume row
    QString bellDetail;
    QString sceneDetail;
    bool previewing = false;
    QString previewLabel; // "Try", or "Stop" while a preview plays

    // The preview's label follows whether a preview plays.
    static SoundRows of(const AppSettings &settings, bool previewing);

    // The five bells tagged with their stored names, the thirteen scenes
    // tagged with theirs.
    static Options bellOptions();
    static Options sceneOptions();

    // The open panel's filter: exactly the extensions the library takes,
    // so no file is offered that the library would refuse.
    static QString nameFilter();
};
