// Still pictures of the faces at several points of a phase and of the
// endings of a run (completion view, rounds line), in light and dark, at
// text scale 1.0 and 1.6, in Japanese and English, at twice the pixel ratio,
// written to <build>/snapshots/timer for looking at.
#include "model/ModelRig.h"
#include "views/ViewTest.h"
#include "views/ink/StillPicture.h"
#include "views/timer/CompletionView.h"
#include "views/timer/FaceSize.h"
#include "views/timer/IncenseView.h"
#include "views/timer/KinhinView.h"
#include "views/timer/NextRoundLine.h"
#include "views/timer/RingView.h"
#include "views/timer/StayButton.h"
#include "model/RunModel.h"

#include <QCoreApplication>
#include <QPainter>
#include <QVBoxLayout>
#include <functional>

namespace {

// Both picture tests write into this one folder, so every picture needs its own file name; save()
// adds the setting's tag to the name to keep the variants of one picture apart.
const QString kFolder = QStringLiteral(QUILLMERE_BUILD_DIR "/snapshots/timer");

// Builds every combination of 2 appearances × 2 text scales × 2 languages, 8 settings in all, each
// at pixel ratio 2.0. The order is light before dark, then 1.0 before 1.6, then Japanese before
// English.
QList<StillPicture::Setting> settings()
{
    using A = Kiv::Appearance;
    QList<StillPicture::Setting> all;
    for (A a : {A::light, A::dark})
        for (double scale : {1.0, 1.6})
            for (bool japanese : {true, false})
                all << StillPicture::Setting{a, scale, japanese, 2.0};
    return all;
}

// One panel of a strip of faces: its progress, phase and whether it runs.
struct Panel
{
    double progress;
    Phase phase;
    bool running;
};
// Six panels: a running focus at 0, 0.3, 0.7 and 1 of its progress, a paused focus at 0.45, and a
// running long break at 0.6. The strip draws them left to right in this order.
const Panel kPanels[] = {
    {0, Phase::focus, true}, {0.3, Phase::focus, true},   {0.7, Phase::focus, true},
    {1, Phase::focus, true}, {0.45, Phase::focus, false}, {0.6, Phase::longBreak, true},
};

using FaceDraw = std::function<void(QPainter &, QSizeF, const Panel &)>;

// Lays the panels side by side in one picture whose width is the panel width times the panel
// count. With panels 200 wide, the image is 1200 wide and panel i starts at x = 200·i. Each draw
// gets the painter already shifted to its own slot.
QImage strip(QSize panel, double dpr, const FaceDraw &draw)
{
    const int n = int(std::size(kPanels));
    return StillPicture::paint(QSize(panel.width() * n, panel.height()), dpr, [&](QPainter &p, QSizeF) {
        for (int i = 0; i < n; ++i) {
            // save and restore undo each panel's translation. Without them the shifts would add
            // up, and the third panel would start at 0 + 1 + 2 widths instead of 2.
            p.save();
            p.translate(i * panel.width(), 0);
            draw(p, QSizeF(panel), kPanels[i]);
            p.restore();
        }
    });
}

struct TimerPicturesTest : ViewTest
{
    // ASSERT_TRUE here returns from save alone, so a failed write is reported and the test carries
    // on to its next picture.
    void save(const QImage &image, const QString &name, const StillPicture::Setting &s)
    {
        ASSERT_TRUE(StillPicture::save(image, kFolder, name + QLatin1Char('-') + s.tag()));
    }
};

TEST_F(TimerPicturesTest, FacesThroughAPhase)
{
    // A fixed time gives each face the same frame on every run.
    const double t = 1234.5;
    for (const StillPicture::Setting &s : settings()) {
        // Of the 8 settings, only the two at scale 1.0 in Japanese pass this test, one light and
        // one dark. So each face strip is written twice.
        if (s.scale != 1.0 || !s.japanese)
            continue; // the faces hold no text
        StillPicture::Applied applied(s);
        save(strip(FaceSize::whole(), s.devicePixelRatio,
                   [t](QPainter &p, QSizeF size, const Panel &panel) {
                       IncenseView::draw(p, size, t, panel.progress, panel.running);
                   }),
             QStringLiteral("incense"), s);
        // The ring strip uses square panels, each as wide as the ring's size hint. A parentless
        // RingView is built only to read that hint.
        const int ringSide = RingView(nullptr).sizeHint().width();
        save(strip(QSize(ringSide, ringSide), s.devicePixelRatio,
                   [](QPainter &p, QSizeF size, const Panel &panel) {
                       RingView::draw(p, size, panel.progress, panel.phase, panel.running);
                   }),
             QStringLiteral("ring"), s);
        save(strip(FaceSize::whole(), s.devicePixelRatio,
                   [t](QPainter &p, QSizeF size, const Panel &panel) {
                       // The walking face also gets a time that moves with progress, so the panels
                       // differ in time as well. At progress 0.7 it is drawn at 1234.5 + 2.1 =
                       // 1236.6.
                       KinhinView::draw(p, size, t + panel.progress * 3, panel.progress, panel.running);
                   }),
             QStringLiteral("kinhin"), s);
    }
}

// A finished run on a fresh model: a quick run on a linked task, or a rounds
// run with two of its three tasks still open.
struct Ending
{
    const char *name;
    // Runs against a fresh rig and its built model, and leaves them in the state the picture
    // shows.
    std::function<void(ModelRigs::Rig &, AppModel &)> prepare;
};

// Calls finishPhase until the engine reports finished, but at most 20 times. A run that never
// finishes stops the loop anyway, and the picture shows whatever state was reached.
void finish(ModelRigs::Rig &rig)
{
    for (int i = 0; i < 20 && rig.engine().state() != RunState::finished; ++i)
        rig.finishPhase();
}

TEST_F(TimerPicturesTest, EndingsOfARun)
{
    const Ending endings[] = {
        {"completion-quick",
         [](ModelRigs::Rig &rig, AppModel &model) {
             // The task is linked to the run before the engine begins, so the finished run ends on
             // a linked task.
             model.run().take(rig.addTask(QStringLiteral("Reply to the letters from the lodge")));
             rig.engine().begin(Mode::quick, false, {});
             finish(rig);
         }},
        {"completion-rounds",
         [](ModelRigs::Rig &rig, AppModel &model) {
             rig.addTask(QStringLiteral("Sweep the porch"));
             rig.addTask(QStringLiteral("返信をひとつ"));
             // Only the third task is kept, because it is the one completed while the run is
             // going. The other two stay open when the run finishes.
             const TodoItem done = rig.addTask(QStringLiteral("Water the moss"));
             model.run().beginRounds(
                 {QStringLiteral("Sweep the porch"), QStringLiteral("返信をひとつ"), QStringLiteral("Water the moss")});
             rig.hub->complete(done.ref);
             rig.clock.advance(0);
             finish(rig);
         }},
        {"rounds-walk",
         [](ModelRigs::Rig &rig, AppModel &model) {
             rig.addTask(QStringLiteral("Sweep the porch"));
             rig.addTask(QStringLiteral("返信をひとつ"));
             model.run().beginRounds({QStringLiteral("Sweep the porch"), QStringLiteral("返信をひとつ")});
             // This ending stops after one phase: it is on the walk between the first and the
             // second round, not at the end of the run.
             rig.finishPhase();
         }},
    };
    for (const Ending &ending : endings) {
        // Each ending gets its own rig and model, so tasks and records from one ending never show
        // in another. The model is built once and shared by all 8 settings of that ending.
        ModelRigs::Rig rig;
        AppModel &model = rig.build();
        ending.prepare(rig, model);
        for (const StillPicture::Setting &s : settings()) {
            StillPicture::Applied applied(s);
            QWidget page;
            auto *column = new QVBoxLayout(&page);
            // The ending's name picks the layout: the rounds walk shows the next-round line and
            // the stay button centred in a short page, and the others show the completion view
            // edge to edge.
            if (QLatin1String(ending.name) == QLatin1String("rounds-walk")) {
                column->addStretch();
                column->addWidget(new NextRoundLine(model.run()));
                column->addWidget(new StayButton(model.run()), 0, Qt::AlignHCenter);
                column->addStretch();
                // The next-round line and the stay button need only a short page, 420×200. The
                // completion view gets 420×560.
                page.resize(420, 200);
            } else {
                column->setContentsMargins(0, 0, 0, 0);
                column->addWidget(new CompletionView(model.run()));
                page.resize(420, 560);
            }
            // With WA_DontShowOnScreen, show() still lays out and polishes the page without
            // putting a window on the screen. The processEvents call delivers the pending layout
            // events before the grab.
            page.setAttribute(Qt::WA_DontShowOnScreen);
            page.show();
            QCoreApplication::processEvents();
            // The file name is the ending's name, a dash and the setting's tag.
            save(StillPicture::grab(&page, s.devicePixelRatio), QString::fromLatin1(ending.name), s);
        }
    }
}

} // namespace
