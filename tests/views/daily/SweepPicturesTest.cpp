// Still pictures of every step of the sweep, in Japanese and English, light
// and dark, at text scale 1.0 and 1.6, written to <build>/snapshots/daily
// for looking at.
#include "views/daily/SweepFixture.h"

#include "views/ink/StillPicture.h"

#include <cmath>

namespace {

// QUILLMERE_BUILD_DIR must be a string literal, since it is joined to the folder at compile time.
const QString kFolder = QStringLiteral(QUILLMERE_BUILD_DIR "/snapshots/daily");

using Step = Sweeping::Step;

struct SweepPicturesTest : SweepFixture
{
};

TEST_F(SweepPicturesTest, EveryStep)
{
    // Three tasks made at the rig's start time become the three quiet targets checked below.
    rig->local.add(QStringLiteral("冬物の衣類を、まとめて寄付に出す段取りを決める"));
    rig->local.add(QStringLiteral("税の書類"));
    rig->local.add(QStringLiteral("Call the piano tuner"));
    // A guide, an intention and reflections made before the sweep day give the look-back and guide
    // pages something to show.
    rig->days.setGuide(QStringLiteral("朝の三十分を、書くことにあてる"), ModelRigs::at(14, 8));
    rig->days.setIntention(QStringLiteral("棚をひとつ片づける"), ModelRigs::at(15, 8));
    rig->days.setReflection(QStringLiteral("思ったより静かな一日だった"), ModelRigs::at(15, 21));
    rig->days.setReflection(QStringLiteral("手紙を二通書いた。長く置いていたもの。"), ModelRigs::at(17, 21));
    const struct
    {
        const char *title;
        int day;
        int minutes;
    } rounds[] = {{"手紙", 15, 100}, {"庭の手入れ", 16, 50}, {"Reading", 17, 25}};
    // Completed rounds of 100, 50 and 25 minutes on three titles, so the look-back bars differ in
    // width.
    for (const auto &r : rounds) {
        SessionRecord record;
        record.id = QUuid::createUuid();
        record.title = QString::fromUtf8(r.title);
        record.start = ModelRigs::at(r.day, 10);
        record.end = record.start.addSecs(r.minutes * 60);
        record.completed = true;
        rig->store.append(record);
    }
    build();
    const QList<LocalTask> targets = quiet;
    ASSERT_EQ(targets.size(), 3);
    // The live screen is only needed to start the sweep and collect its targets; the model stays
    // for the stills.
    view.reset();

    const struct
    {
        const char *name;
        Step step;
    } steps[] = {{"opening", Step::opening()}, {"looking", Step::looking()}, {"asking", Step::asking(0)},
                 {"tidying", Step::tidying()}, {"resting", Step::resting()}, {"standing", Step::standing()}};
    using A = Kiv::Appearance;
    // Two languages, two appearances and two scales give eight settings, each pictured at all six
    // steps: 48 images.
    for (bool japanese : {true, false})
        for (A a : {A::light, A::dark})
            for (double scale : {1.0, 1.6}) {
                const StillPicture::Setting setting{a, scale, japanese, 1.0};
                StillPicture::Applied applied(setting);
                for (const auto &s : steps) {
                    // Each step is set directly with the same targets instead of being walked to.
                    model->sweep().setSweeping(Sweeping{s.step, targets});
                    ViewContext context;
                    context.snapshot = true;
                    SweepView still(model->sweep(), context);
                    still.setPalette(Kiv::palette(a));
                    // Width grows by the square root of the scale and height by the scale itself:
                    // at 1.6 the screen is 657 by 1216, and never smaller than its minimum size
                    // hint.
                    still.resize(
                        QSize(int(520 * std::sqrt(scale)), int(760 * scale)).expandedTo(still.minimumSizeHint()));
                    still.show();
                    QCoreApplication::processEvents();
                    const QImage image = StillPicture::grab(&still, 1.0);
                    // Files are named sweep-<step>-<tag>; a failed save ends the test.
                    ASSERT_TRUE(StillPicture::save(
                        image, kFolder, QStringLiteral("sweep-%1-%2").arg(QLatin1String(s.name), setting.tag())));
                }
            }
}

} // namespace
