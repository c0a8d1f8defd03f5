#pragma once

#include "core/Mode.h"
#include "core/Models.h"
#include "sound/ChimeBell.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Ambience;
class AppSettings;
class ClockTimer;
class PomodoroEngine;

// What the program plays around a run: the bells, and the sitting's
// ambience, which sounds while a focus phase runs and fades in every other
// step and state; and the ambience's preview in the settings, after which
// the ambience is given back to the run. A change of the scene or the
// volume, made here or arriving by sync, is heard at once.
class RunSounds : public QObject
{
    Q_OBJECT
public:
    // Length of an ambience preview.
    static constexpr double kPreviewSeconds = 14.0;

    // Rings a bell; tells the user a notice.
    using Ring = std::function<void(ChimeBell)>;
    using Tell = std::function<void(const QString &)>;

    // All must outlive it. ambience: none, the shared one; ring: empty,
    // the shared bells.
    RunSounds(const AppSettings &settings, const PomodoroEngine &engine, Ambience *ambience, Ring ring, Tell tell,
              QObject *parent = nullptr);
    ~RunSounds() override;

    void ring(ChimeBell bell);
    // The bell chosen in the settings, read when it rings.
    ChimeBell chosenBell() const;

    // Plays the sitting's ambience in a running focus phase, else none; a
    // sound that cannot start is told.
    void follow(Phase phase, RunState state);
    // The same as the run stands now.
    void followTheRun();

    // Plays the chosen ambience for a while, or ends the preview playing.
    void preview();
    bool isPreviewing() const { return m_previewing; }

signals:
    void previewingChanged();

private:
    Ambience &ambience() const;
    void endPreview();
    void setPreviewing(bool previewing);

    const AppSettings &m_settings;
    const PomodoroEngine &m_engine;
    Ambience *m_ambience;
    Ring m_ring;
    Tell m_tell;
    bool m_previewing = false;
    std::unique_ptr<ClockTimer> m_previewWatch;
};
