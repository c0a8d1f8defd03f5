// The sweep's pages at every text size the program takes, in the main
// window's own size, a shorter one and its least, in Japanese and English,
// walked with the mouse from the opening to the guide over a task with a
// long title that is past due, with a round since the last sweep and with
// none: what a user reads or presses stands clear
// of the rest by the page's gap and of the window's sides by the margin,
// nothing spans the window, no line ends inside an English word, at the
// sizes the settings offer the opening and a task's review stand whole in
// the main window's own size (the paper and the heading giving way first)
// and a task's title stands whole in view with its reason below it, and
// at every size a page's heading breaks only
// between its phrases (one of a few characters is drawn smaller instead:
// never "か / えりみ"), and a suggestion is never set smaller than the lead
// line above it.
#include "app/ShownApp.h"
#include "model/AppModel.h"
#include "model/SweepModel.h"
#include "views/daily/SweepFlow.h"
#include "support/LayoutSpacing.h"
#include "support/WholePhrases.h"
#include "views/ink/TextBlock.h"
#include "views/settings/AppearanceChoices.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <cmath>

namespace {

const QSize kWindows[] = {RootView::kIdealSize, {380, 640}, RootView::kMinimumSize};

// Every text size the settings offer, and the largest the program takes
// (a size stored by an earlier version, or on another machine).
const double kScales[] = {1.0, 1.15, 1.3, 1.5, 1.6};
constexpr double kLargestOffered = 1.5;

// The pages' headings, with a '|' where a line may end.
const char *const kHeadings[] = {
    "四九日",
    "かえりみ",
    "身のまわりを|整える",
    "自分を|整える",
    "しるべ",
    "Shikunichi |(the |4th |& |9th |days)",
    "Look |back",
    "Tend |your |surroundings",
    "Tend |yourself",
    "Shirube",
};

// The least space a page sets between two of its rows (a heading's hint
// under it); the days of the look-back's words keep their own, closer
// spacing. The sides keep 20 points times the text size.
LayoutSpacing::Rules rulesAt(double scale)
{
    return {4, int(std::lround(20 * scale)), {QStringLiteral("sweep.wordsList")}, {}};
}

struct SweepSpacing : ShownApp
{
    QWidget *sweep() const { return find("sweep"); }

    // The lines of the English texts of the page that end inside a word.
    QStringList brokenWords() const
    {
        QStringList found;
        for (TextBlock *block : sweep()->findChildren<TextBlock *>()) {
            if (!block->isVisibleTo(main()) || block->text().isEmpty())
                continue;
            const QStringList words =
                block->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            const QStringList lines = block->linesAt(block->contentsRect().width());
            qsizetype at = 0;
            for (const QString &line : lines)
                for (const QString &piece : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    // Cut short, the last word whole before the ellipsis.
                    const bool cut = piece.endsWith(QChar(0x2026));
                    const QString word = cut ? piece.chopped(1) : piece;
                    if (at >= words.size() || (words.at(at) != word && !(cut && word.isEmpty()))) {
                        found << QStringLiteral("'%1' set as %2").arg(block->text(), lines.join(u'/'));
                        break;
                    }
                    if (cut)
                        break;
                    ++at;
                }
        }
        found.removeDuplicates();
        return found;
    }

    // The page's heading broken inside a phrase, and a suggestion set
    // smaller than its lead.
    QStringList headingsAndSizes() const
    {
        QStringList found;
        for (TextBlock *block : sweep()->findChildren<TextBlock *>()) {
            if (!block->isVisibleTo(main()))
                continue;
            for (const char *heading : kHeadings) {
                const QString phrased = QString::fromUtf8(heading);
                if (block->text() == QString(phrased).remove(u'|'))
                    found << WholePhrases::broken(phrased, block->linesAt(block->contentsRect().width()));
            }
        }
        for (const SweepFlow::Suggestions &page : {SweepFlow::surroundings(), SweepFlow::oneself()}) {
            TextBlock *lead = nullptr;
            for (TextBlock *block : sweep()->findChildren<TextBlock *>())
                if (block->text() == page.lead && block->isVisibleTo(main()))
                    lead = block;
            const QString name = page.current == 1 ? QStringLiteral("tidying") : QStringLiteral("resting");
            auto *line = find(qPrintable(QStringLiteral("sweep.%1.suggestion").arg(name)));
            if (!lead || !line || !line->isVisibleTo(main()))
                continue;
            for (TextBlock *suggestion : line->findChildren<TextBlock *>())
                if (suggestion->font().pointSizeF() < lead->font().pointSizeF() - 0.01)
                    found << QStringLiteral("the suggestion at %1 pt under its lead at %2 pt")
                                 .arg(suggestion->font().pointSizeF())
                                 .arg(lead->font().pointSizeF());
        }
        return found;
    }

    // Whole in the page's one scroll area, none other around it, and as
    // tall as its lines; with `shown`, whole in view as the page stands.
    QString cut(const char *name, bool shown) const
    {
        auto *w = find(name);
        if (!w || !w->isVisibleTo(main()))
            return QStringLiteral("%1 not shown").arg(QString::fromLatin1(name));
        for (QWidget *up = w->parentWidget(); up && up != main(); up = up->parentWidget())
            if (auto *area = qobject_cast<QAbstractScrollArea *>(up); area && area->objectName() != "sweep.scroll")
                return QStringLiteral("%1 inside %2").arg(QString::fromLatin1(name), area->objectName());
        if (w->height() < w->heightForWidth(w->width()))
            return QStringLiteral("%1 shorter than its lines").arg(QString::fromLatin1(name));
        if (shown && !inView(w))
            return QStringLiteral("%1 not whole in view").arg(QString::fromLatin1(name));
        return {};
    }
};

TEST_F(SweepSpacing, EveryPageClearOfItselfAndTheSidesAtEveryTextSize)
{
    const struct
    {
        const char *page;
        const char *next;                // pressed to go on
        std::vector<const char *> whole; // read whole as the page arrives
        bool wholeInIdealOnly = false;   // elsewhere whole by scrolling the page
        bool stillInIdeal = false;       // nothing to scroll in the main window's own size
    } walk[] = {
        {"opening", "sweep.begin", {"sweep.explanation"}, true, true},
        {"looking", "sweep.lookbackNext", {}},
        {"asking", "sweep.keep", {"sweep.taskTitle", "sweep.reason"}, false, true},
        {"asking", "sweep.keep", {"sweep.taskTitle", "sweep.reason"}, false, true},
        {"tidying", "sweep.tidying.next", {}},
        {"resting", "sweep.resting.next", {}},
        {"standing", nullptr, {}},
    };
    QStringList faults;
    // With a round since the last sweep, and with none (the look-back then
    // says that days went by all the same).
    for (const bool sat : {true, false})
        for (bool japanese : {true, false})
            for (const double scale : kScales)
                for (const QSize window : kWindows) {
                    Lang::setForTesting(japanese);
                    rig.reset();
                    rig = std::make_unique<ModelRigs::Rig>(ModelRigs::at(5, 9));
                    // A short title, then (touched a day later) a long one on
                    // the same page.
                    rig->local.add(QStringLiteral("Sort the photographs"));
                    rig->clock.setNow(ModelRigs::at(6, 9));
                    rig->local.add(QStringLiteral("Draft the spring letter to the allotment society about the shed"),
                                   ModelRigs::at(12, 9));
                    rig->days.setIntention(QStringLiteral("tidy the shelf by the window"), ModelRigs::at(16, 8));
                    rig->days.setReflection(QStringLiteral("a quiet day, two letters written"), ModelRigs::at(17, 21));
                    SessionRecord round;
                    round.id = QUuid::createUuid();
                    round.title = QStringLiteral("Letters");
                    round.start = ModelRigs::at(15, 10);
                    round.end = round.start.addSecs(50 * 60);
                    round.completed = true;
                    if (sat)
                        rig->store.append(round);
                    rig->clock.setNow(ModelRigs::at(19, 9));
                    Kiv::setScale(scale);
                    rig->settings.setTextScale(scale);
                    open();
                    main()->resize(window);
                    rig->model->setTab(RootTab::tasks);
                    rig->model->sweep().begin();
                    settle();
                    const QString where = QStringLiteral("%1%2 %3 %4x%5 ")
                                              .arg(sat ? QString() : QStringLiteral("no rounds, "))
                                              .arg(japanese ? QStringLiteral("ja") : QStringLiteral("en"))
                                              .arg(scale)
                                              .arg(main()->width())
                                              .arg(main()->height());
                    for (const auto &step : walk) {
                        const QString at = where + QString::fromLatin1(step.page) + QStringLiteral(": ");
                        if (!sweep()) {
                            faults << at + QStringLiteral("no sweep");
                            break;
                        }
                        for (const QString &found : LayoutSpacing::findings(sweep(), rulesAt(scale)))
                            faults << at + found;
                        if (!japanese)
                            for (const QString &found : brokenWords())
                                faults << at + QStringLiteral("broken inside a word: ") + found;
                        for (const QString &found : headingsAndSizes())
                            faults << at + found;
                        // (Whole in view and still as it arrives at the sizes the
                        // settings offer.)
                        const bool offered = scale <= kLargestOffered;
                        const bool shown = !step.wholeInIdealOnly || window == RootView::kIdealSize;
                        for (const char *name : step.whole)
                            if (const QString fault = cut(name, shown && offered); !fault.isEmpty())
                                faults << at + fault;
                        if (step.stillInIdeal && offered && window == RootView::kIdealSize)
                            if (auto *page = find<QAbstractScrollArea>("sweep.scroll");
                                page && page->verticalScrollBar()->maximum() > 0)
                                faults
                                    << at + QStringLiteral("scrolls by %1").arg(page->verticalScrollBar()->maximum());
                        if (!step.next)
                            break;
                        auto *next = find<QAbstractButton>(step.next);
                        if (!next || !inView(next)) {
                            faults << at + QStringLiteral("cannot go on");
                            break;
                        }
                        QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
                        settle();
                    }
                    app.reset();
                }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

} // namespace
