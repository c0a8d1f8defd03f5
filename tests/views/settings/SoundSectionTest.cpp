/*
 * Drives the sound section of the settings window through pointer, keyboard and fake desktop
 * panels. It checks which rows show for the bell switch and the scene, and that ring and preview
 * reach the rig's fake bells and audio output. It follows how volume changes reach settings and
 * the preferences file, and how the user's sound library is added to, chosen from, deleted from
 * and re-read. The fixture helpers look rows up by object name after processing events, so that
 * rows just rebuilt are counted only once they are visible.
 */
#include "views/settings/SettingsFixture.h"

#include "core/AppSettings.h"
#include "core/KivJSON.h"
#include "platform/files/Preferences.h"
#include "support/FileEvents.h"
#include "sound/AmbienceLibrary.h"
#include "views/settings/ChoiceRow.h"
#include "model/SoundRows.h"
#include "views/settings/SoundSection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <sys/inotify.h>

namespace {

// The sound rows over the rig's fake audio output and a sound library in
// the rig's temporary data folder.
struct SoundSectionTest : SettingsFixture
{
    // A file outside the library that the user may choose in the panel.
    QString fileOutside(const QString &name, const QByteArray &bytes = "RIFF....WAVE")
    {
        // Files are made under a "picked" folder of the rig's root, kept apart from the library
        // folder that AmbienceLibrary copies into. The bytes are flushed when the QFile closes on
        // return.
        const QString path = rig->dirs.root() + QStringLiteral("/picked/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    SoundSection &section() const { return *view->findChild<SoundSection *>(QStringLiteral("settings.sound")); }
    QStringList listed() const
    {
        QCoreApplication::processEvents(); // rows just built are shown
        // Only visible rows named "settings.sound.sound" are listed, by their text, in the order
        // findChildren returns them.
        QStringList names;
        for (ChoiceRow *row : view->findChildren<ChoiceRow *>(QStringLiteral("settings.sound.sound")))
            if (row->isVisibleTo(view.get()))
                names << row->text();
        return names;
    }
    ChoiceRow *row(const QString &name) const
    {
        QCoreApplication::processEvents();
        // Returns the first visible row with this text. When none matches it records a non-fatal
        // failure and returns null, so callers that dereference it stop the test.
        for (ChoiceRow *r : view->findChildren<ChoiceRow *>(QStringLiteral("settings.sound.sound")))
            if (r->text() == name && r->isVisibleTo(view.get()))
                return r;
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }
};

} // namespace

TEST_F(SoundSectionTest, RowsComeAndGoWithTheBellSwitchAndTheScene)
{
    build();
    // With default settings the bell rows and the volume show, but the add button does not, since
    // the scene is not the custom one.
    EXPECT_TRUE(shows(QStringLiteral("settings.sound.bell")));
    EXPECT_TRUE(shows(QStringLiteral("settings.sound.ring")));
    EXPECT_TRUE(shows(QStringLiteral("settings.sound.volume")));
    EXPECT_FALSE(shows(QStringLiteral("settings.sound.add")));
    EXPECT_EQ(optionTexts(QStringLiteral("settings.sound.scene")).size(), 13);

    // Switching the sound off hides the bell rows only. The scene picker stays, with its own rows.
    flip(QStringLiteral("settings.sound.enabled"));
    EXPECT_FALSE(shows(QStringLiteral("settings.sound.bell")));
    EXPECT_FALSE(shows(QStringLiteral("settings.sound.ring")));
    EXPECT_FALSE(shows(QStringLiteral("settings.sound.bellDetail")));
    EXPECT_TRUE(shows(QStringLiteral("settings.sound.scene")));

    // The test asserts that this option is stored as the scene "silent". A silent scene has no
    // volume, preview or detail rows.
    choose(QStringLiteral("settings.sound.scene"), QStringLiteral("無音"));
    EXPECT_EQ(rig->settings.ambienceScene(), QStringLiteral("silent"));
    EXPECT_FALSE(shows(QStringLiteral("settings.sound.volume")));
    EXPECT_FALSE(shows(QStringLiteral("settings.sound.preview")));
    EXPECT_FALSE(shows(QStringLiteral("settings.sound.sceneDetail")));
}

TEST_F(SoundSectionTest, RingRingsTheBellJustPicked)
{
    build();
    choose(QStringLiteral("settings.sound.bell"), QStringLiteral("引磬"));
    // The detail line follows the bell picked in the picker, as given by ChimeBell's own detail
    // text.
    EXPECT_EQ(text(QStringLiteral("settings.sound.bellDetail")), ChimeBell(ChimeBell::inkin).detail());
    click(QStringLiteral("settings.sound.ring"));
    // The fake records each rung bell, so exactly one entry is expected, and it is the bell just
    // picked.
    ASSERT_EQ(rig->bells.size(), 1);
    EXPECT_EQ(rig->bells.last(), ChimeBell::inkin);
}

TEST_F(SoundSectionTest, PreviewPlaysThroughTheOutputAndStopsOnTheSecondPress)
{
    build();
    EXPECT_EQ(text(QStringLiteral("settings.sound.preview")), QStringLiteral("試す"));
    click(QStringLiteral("settings.sound.preview"));
    // The label changes in the page model and in the shown button text alike.
    EXPECT_EQ(model->settingsPage().soundRows().previewLabel, QStringLiteral("止める"));
    EXPECT_TRUE(rig->audio->isRunning());
    EXPECT_TRUE(rig->ambience.isPlaying());
    // Pulling 48000 samples from the fake output must give a peak above zero, so the preview
    // really sounds and is not only marked as playing.
    EXPECT_GT(rig->audio->pull(48000).peak(), 0.0f) << "the scene sounds";
    EXPECT_EQ(text(QStringLiteral("settings.sound.preview")), QStringLiteral("止める"));

    click(QStringLiteral("settings.sound.preview"));
    EXPECT_EQ(model->settingsPage().soundRows().previewLabel, QStringLiteral("試す"));
    EXPECT_EQ(text(QStringLiteral("settings.sound.preview")), QStringLiteral("試す"));
    // The second press stops the ambience; whether the audio output keeps running is not checked.
    EXPECT_FALSE(rig->ambience.isPlaying());
}

TEST_F(SoundSectionTest, TheVolumeSliderWritesTheVolume)
{
    build();
    auto *volume = find<QSlider>(QStringLiteral("settings.sound.volume"));
    // The default volume shows as 35 on the slider.
    EXPECT_EQ(volume->value(), 35);
    EXPECT_EQ(volume->accessibleName(), QStringLiteral("音量"));
    volume->setFocus(Qt::TabFocusReason);
    QTest::keyClick(volume, Qt::Key_End);
    // Key_End moves the slider to its maximum, which is stored as 1.0 in the settings and in the
    // preferences at once.
    EXPECT_DOUBLE_EQ(rig->settings.ambienceVolume(), 1.0);
    EXPECT_EQ(rig->prefs.value(QStringLiteral("ambienceVolume")).toDouble(), 1.0);
    QTest::keyClick(volume, Qt::Key_Left);
    // One step left gives 0.99, so each slider step is worth 0.01 of volume.
    EXPECT_DOUBLE_EQ(rig->settings.ambienceVolume(), 0.99);
}

// Dragging the volume from one end to the other changes the setting at every
// step but writes the preferences file about once a second while the drag
// goes on, and once when it stops: the file then holds the last volume and
// the synced settings' change time, in the same write.
TEST_F(SoundSectionTest, DraggingTheVolumeWritesThePreferencesOnceItSettles)
{
    rig->settings.setAmbienceVolume(0.0);
    // Moving the clock by the settle time lets the write from setting the volume to 0 finish
    // before the watcher starts counting.
    rig->clock.advance(Preferences::kSettleMs);
    build();
    auto *volume = find<QSlider>(QStringLiteral("settings.sound.volume"));
    ASSERT_NE(volume, nullptr);
    view->activateWindow();
    QCoreApplication::processEvents();
    volume->ensurePolished();
    QStyleOptionSlider option;
    option.initFrom(volume);
    option.orientation = Qt::Horizontal;
    option.minimum = volume->minimum();
    option.maximum = volume->maximum();
    option.sliderPosition = option.sliderValue = volume->value();
    option.subControls = QStyle::SC_All;
    // The handle's rectangle is found from the style with the slider's current state, so the press
    // lands on the handle and starts a drag rather than a page step.
    const QRect handle = volume->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, volume);
    ASSERT_TRUE(handle.isValid());

    // The preferences folder is watched for files created or moved in, which is how each write of
    // preferences.json shows up.
    FileEvents writes(QFileInfo(rig->prefs.filePath()).absolutePath(), IN_CREATE | IN_MOVED_TO);
    ASSERT_TRUE(writes.isWatching());
    struct Drag
    {
        const char *name;
        int steps;
        int msPerStep;
        int mostWritesWhileDragging;
    };
    // A quick flick, a drag of two seconds and a slow one of six.
    const Drag drags[] = {{"a flick", 10, 15, 0}, {"two seconds", 100, 20, 2}, {"six seconds", 200, 30, 6}};
    bool rightward = true;
    for (const Drag &d : drags) {
        SCOPED_TRACE(d.name);
        const int y = handle.center().y();
        // Drags alternate direction, so each starts where the last one left the handle. Going left
        // it starts half a handle's width in from the right edge.
        const int from = rightward ? handle.center().x() : volume->width() - handle.width() / 2 - 1;
        const int to = rightward ? volume->width() - 1 : 0;
        // Which keys the drag changed, to tell should anything else write.
        QStringList keys;
        // The changed keys serve only in failure messages, to show which setting made an
        // unexpected write.
        const QMetaObject::Connection watching =
            QObject::connect(&rig->prefs, &Preferences::changed, [&keys](const QString &key) {
                if (!keys.contains(key))
                    keys << key;
            });
        QTest::mousePress(volume, Qt::LeftButton, {}, QPoint(from, y));
        const double first = rig->settings.ambienceVolume();
        int changes = 0;
        double last = first;
        for (int i = 1; i <= d.steps; ++i) {
            // Each step moves a fraction i/steps of the way, and the clock is then advanced by the
            // step's time.
            QTest::mouseMove(volume, QPoint(from + (to - from) * i / d.steps, y));
            rig->clock.advance(d.msPerStep);
            if (rig->settings.ambienceVolume() != last)
                ++changes;
            last = rig->settings.ambienceVolume();
        }
        QTest::mouseRelease(volume, Qt::LeftButton, {}, QPoint(to, y));
        EXPECT_EQ(rig->settings.ambienceVolume(), rightward ? 1.0 : 0.0);
        // The setting must change on at least 9 in 10 steps, capped by the slider's maximum. For
        // the flick that is 10 * 9 / 10 = 9 changes.
        EXPECT_GE(changes, std::min(d.steps, volume->maximum()) * 9 / 10) << "the setting follows the drag";
        EXPECT_LE(writes.take(QStringLiteral("preferences.json")), d.mostWritesWhileDragging)
            << keys.join(u' ').toStdString();

        // Once the settle time passes after release, exactly one write must follow.
        rig->clock.advance(Preferences::kSettleMs);
        EXPECT_EQ(writes.take(QStringLiteral("preferences.json")), 1)
            << "one write once the drag has stopped; keys changed: " << keys.join(u' ').toStdString();
        QObject::disconnect(watching);
        QFile file(rig->prefs.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        // The single write holds the final volume together with the synced settings' change time
        // and the unsent flag.
        EXPECT_EQ(stored.value(QStringLiteral("ambienceVolume")).toDouble(-1), rightward ? 1.0 : 0.0);
        EXPECT_EQ(stored.value(QStringLiteral("settingsChangedAt")).toString(),
                  KivJSON::dateString(rig->settings.settingsChangedAt()));
        EXPECT_EQ(stored.value(QStringLiteral("settingsUnsent")), QJsonValue(true));
        // Ten times the longest wait passes with no further write.
        rig->clock.advance(10 * Preferences::kLongestWaitMs);
        EXPECT_EQ(writes.take(QStringLiteral("preferences.json")), 0) << "nothing more once written";
        rightward = !rightward;
    }
}

TEST_F(SoundSectionTest, ThePanelOffersOnlyTheLibrarysFileTypesAndTheLibraryRefusesOthers)
{
    rig->settings.setAmbienceScene(QStringLiteral("custom"));
    build();
    // With the custom scene and an empty library, the empty note shows and no rows are listed.
    EXPECT_TRUE(shows(QStringLiteral("settings.sound.noSounds")));
    EXPECT_TRUE(listed().isEmpty());

    // Cancelled: nothing changes.
    desk.cancelNext();
    click(QStringLiteral("settings.sound.add"));
    ASSERT_EQ(desk.asked().size(), 1);
    const Desktop::FileQuestion question = desk.asked().first().question;
    EXPECT_EQ(question.confirm, QStringLiteral("追加"));
    EXPECT_EQ(question.message, QStringLiteral("くり返し流す音源を選んでください"));
    ASSERT_EQ(question.nameFilters.size(), 1);
    // Each extension must appear as "*.ext" followed by a space or a closing bracket, so a longer
    // pattern that merely starts with it does not count.
    for (const QString &extension : AmbienceLibrary::extensions())
        EXPECT_TRUE(question.nameFilters.first().contains(QStringLiteral("*.") + extension + QLatin1Char(' '))
                    || question.nameFilters.first().contains(QStringLiteral("*.") + extension + QLatin1Char(')')))
            << extension.toStdString();
    EXPECT_FALSE(question.nameFilters.first().contains(QStringLiteral("*.ogg")));
    EXPECT_FALSE(question.nameFilters.first().contains(QStringLiteral("*.*")));
    // No sound is chosen after a cancelled panel.
    EXPECT_FALSE(rig->settings.customSoundName());

    // A file of another type picked anyway is left out; the others are
    // added in order and the last one added becomes the chosen sound.
    desk.answerFiles({fileOutside(QStringLiteral("rain.wav")), fileOutside(QStringLiteral("sutra.ogg")),
                      fileOutside(QStringLiteral("heart sutra.flac"))});
    click(QStringLiteral("settings.sound.add"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("heart sutra"), QStringLiteral("rain")}));
    EXPECT_EQ(rig->settings.customSoundName(), QStringLiteral("heart sutra"));
    EXPECT_FALSE(QFileInfo::exists(AmbienceLibrary::folderPath() + QStringLiteral("/sutra.ogg")));
    EXPECT_FALSE(shows(QStringLiteral("settings.sound.noSounds")));
    EXPECT_TRUE(row(QStringLiteral("heart sutra"))->isChosen());

    // Adding while a sound is chosen keeps the choice.
    desk.answerFiles({fileOutside(QStringLiteral("bowl.m4a"))});
    // A new sound raises the list to three, while the chosen sound stays as it was.
    click(QStringLiteral("settings.sound.add"));
    EXPECT_EQ(listed().size(), 3);
    EXPECT_EQ(rig->settings.customSoundName(), QStringLiteral("heart sutra"));
}

TEST_F(SoundSectionTest, ChoosingAndDeletingTheUsersSounds)
{
    // Sounds are added to the library before build, so the section lists them from the start.
    for (const QString &name : {QStringLiteral("bowl.wav"), QStringLiteral("rain.wav")})
        ASSERT_TRUE(AmbienceLibrary::add(fileOutside(name)));
    rig->settings.setAmbienceScene(QStringLiteral("custom"));
    build();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("bowl"), QStringLiteral("rain")}));

    // The whole row chooses; the choice is stored.
    ChoiceRow *rain = row(QStringLiteral("rain"));
    // A click 4 pixels from the row's left edge still chooses it, so the whole row is the target
    // and not only a mark within it.
    QTest::mouseClick(rain, Qt::LeftButton, {}, QPoint(4, rain->height() / 2));
    EXPECT_EQ(rig->settings.customSoundName(), QStringLiteral("rain"));
    // The choice is written to the preferences at once.
    EXPECT_EQ(rig->prefs.value(QStringLiteral("customSoundName")).toString(), QStringLiteral("rain"));
    EXPECT_TRUE(rain->isChosen());
    EXPECT_FALSE(row(QStringLiteral("bowl"))->isChosen());

    // Deleting another sound keeps the choice.
    auto *deleteBowl = qobject_cast<InkButton *>(row(QStringLiteral("bowl"))->trailing());
    ASSERT_NE(deleteBowl, nullptr);
    QTest::mouseClick(deleteBowl, Qt::LeftButton, {}, deleteBowl->rect().center());
    // Events are processed so that the list is rebuilt after the deletion.
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("rain")});
    EXPECT_EQ(rig->settings.customSoundName(), QStringLiteral("rain"));

    // Deleting the chosen one clears the choice.
    auto *deleteRain = qobject_cast<InkButton *>(row(QStringLiteral("rain"))->trailing());
    QTest::mouseClick(deleteRain, Qt::LeftButton, {}, deleteRain->rect().center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(listed().isEmpty());
    // Deleting the chosen sound empties the choice and the library, and brings back the empty
    // note.
    EXPECT_FALSE(rig->settings.customSoundName());
    EXPECT_TRUE(AmbienceLibrary::sounds().isEmpty());
    EXPECT_TRUE(shows(QStringLiteral("settings.sound.noSounds")));
}

TEST_F(SoundSectionTest, AFileDroppedIntoTheFolderShowsWhenTheListComesOnScreenAgain)
{
    rig->settings.setAmbienceScene(QStringLiteral("custom"));
    build();
    EXPECT_TRUE(listed().isEmpty());
    ASSERT_TRUE(AmbienceLibrary::add(fileOutside(QStringLiteral("stream.wav"))));
    // A file added to the library while the list is on screen does not appear yet.
    EXPECT_TRUE(listed().isEmpty()) << "not read while on screen";
    // Switching to another scene and back to the last option brings the list on screen again,
    // which re-reads the folder.
    choose(QStringLiteral("settings.sound.scene"), QStringLiteral("雨"));
    choose(QStringLiteral("settings.sound.scene"), optionTexts(QStringLiteral("settings.sound.scene")).last());
    EXPECT_EQ(listed(), QStringList{QStringLiteral("stream")});

    // The open-folder button asks the desktop to open the library's folder path exactly once.
    click(QStringLiteral("settings.sound.openFolder"));
    ASSERT_EQ(desk.openedFolders().size(), 1);
    EXPECT_EQ(desk.openedFolders().first(), AmbienceLibrary::folderPath());
}
