// Still pictures of the running-round screen: a running focus on the incense
// and on the ring, a paused round with a linked task, a walking break with
// one more sitting chosen, the walk between two rounds and a finished run;
// light and dark, text scale 1.0 and 1.6, Japanese and English, written to
// <build>/snapshots/timer for looking at.
#include "model/ModelRig.h"
#include "views/ViewTest.h"
#include "views/ink/StillPicture.h"
#include "views/timer/TimerView.h"
#include "model/RunModel.h"

#include <QCoreApplication>
#include <functional>

namespace {

// This is the same folder as the face and ending pictures. The "screen-" prefix on every scene
// name keeps these files apart from those, for example "screen-rounds-walk" beside "rounds-walk".
const QString kFolder = QStringLiteral(QUILLMERE_BUILD_DIR "/snapshots/timer");

struct Scene
{
    const char *name;
    // Brings a fresh rig and model into the state that one picture shows.
    std::function<void(ModelRigs::Rig &, AppModel &)> prepare;
};

struct TimerScreenPicturesTest : ViewTest
{
};

TEST_F(TimerScreenPicturesTest, RunningRoundScreen)
{
    const Scene scenes[] = {
        {"screen-focus-running",
         [](ModelRigs::Rig &rig, AppModel &model) {
             model.run().take(rig.addTask(QStringLiteral("Reply to the letters from the lodge")));
             rig.engine().begin(Mode::quick, false, {});
             // This is 7 min 0.25 s into the focus: 7 · 60 · 1000 + 250 = 420 250 ms.
             rig.clock.advance(7 * 60 * 1000 + 250);
         }},
        {"screen-ring-paused",
         [](ModelRigs::Rig &rig, AppModel &model) {
             rig.settings.setFocusVisual(FocusVisual::ring);
             model.run().take(rig.addTask(QStringLiteral("返信をひとつ")));
             rig.engine().begin(Mode::hour, false, {});
             // Pauses 21 minutes into an hour run: 21 · 60 · 1000 = 1 260 000 ms.
             rig.clock.advance(21 * 60 * 1000);
             rig.engine().pause();
         }},
        {"screen-walk-encore",
         [](ModelRigs::Rig &rig, AppModel &) {
             rig.engine().setTaskTitle(QStringLiteral("Sweep the porch"));
             rig.engine().begin(Mode::quick, false, {});
             // Ends the focus, goes 40 s into the walk, and then chooses one more sitting, so the
             // encore shows as chosen.
             rig.finishPhase();
             rig.clock.advance(40 * 1000);
             rig.engine().toggleEncore();
         }},
        {"screen-rounds-walk",
         [](ModelRigs::Rig &rig, AppModel &model) {
             rig.addTask(QStringLiteral("Sweep the porch"));
             rig.addTask(QStringLiteral("返信をひとつ"));
             model.run().beginRounds({QStringLiteral("Sweep the porch"), QStringLiteral("返信をひとつ")});
             // Stops on the walk between the two rounds, where the next round's title shows.
             rig.finishPhase();
         }},
        {"screen-finished",
         [](ModelRigs::Rig &rig, AppModel &) {
             rig.engine().setTaskTitle(QStringLiteral("Water the moss"));
             rig.engine().begin(Mode::chore, false, {});
             // This is the same bounded loop as finish() in the face tests: at most 20 phases,
             // stopping as soon as the run is finished.
             for (int i = 0; i < 20 && rig.engine().state() != RunState::finished; ++i)
                 rig.finishPhase();
         }},
    };
    using A = Kiv::Appearance;
    for (const Scene &scene : scenes) {
        ModelRigs::Rig rig;
        AppModel &model = rig.build();
        scene.prepare(rig, model);
        // One context, marked as a snapshot, serves every view built for this scene.
        ViewContext context;
        context.snapshot = true;
        // These loops give the same 8 settings as settings() in the face tests, written out here
        // with the same order and pixel ratio.
        for (A a : {A::light, A::dark})
            for (double scale : {1.0, 1.6})
                for (bool japanese : {true, false}) {
                    const StillPicture::Setting s{a, scale, japanese, 2.0};
                    StillPicture::Applied applied(s);
                    // A new TimerView is built for each setting while that setting is applied, so
                    // its fonts, colours and texts come from that setting.
                    TimerView view(model.run(), context);
                    // At scale 1.6 the window is larger, 460×1040 instead of 380×760, so the
                    // bigger text has room.
                    view.resize(scale > 1 ? QSize(460, 1040) : QSize(380, 760));
                    // Laid out and shown without a window on screen. The processEvents call
                    // settles the layout before the grab.
                    view.setAttribute(Qt::WA_DontShowOnScreen);
                    view.show();
                    QCoreApplication::processEvents();
                    // The file name is the scene's name, a dash and the setting's tag, for example
                    // "screen-finished-" followed by the tag.
                    ASSERT_TRUE(StillPicture::save(StillPicture::grab(&view, s.devicePixelRatio), kFolder,
                                                   QString::fromLatin1(scene.name) + QLatin1Char('-') + s.tag()));
                }
    }
}

} // namespace
