/*
 * Exercises ModeSelectionView on the ChoosingFixture rig. Each test builds a Shown view at a
 * chosen size, sometimes under a forced language and a text scale set through Kiv::setScale. It
 * then checks the card rows' order, texts, letter spacing, line breaks and gaps, and what clicks,
 * hover, the keyboard and the rounds picker sheet do to the run model and the engine. Counts from
 * begins() are read before and after an action, so a test can tell exactly how many runs an action
 * started.
 */
#include "views/timer/ChoosingFixture.h"

#include "support/WholePhrases.h"
#include "views/ManualMotion.h"
#include "views/ink/TextBlock.h"
#include "views/timer/ModeRow.h"
#include "views/ink/SheetFit.h"
#include "views/timer/ModeSelectionView.h"
#include "views/timer/RoundsPicker.h"
#include "model/RunModel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QScrollArea>
#include <QTest>

namespace {

using ModeSelectionViewTest = ChoosingFixture;

// Owns one view for a test. The constructor sizes it, shows it and processes events, so the layout
// is settled before geometry is read.
struct Shown
{
    std::unique_ptr<ModeSelectionView> view;
    Shown(RunModel &run, const ViewContext &context, QSize size = QSize(420, 900))
        : view(std::make_unique<ModeSelectionView>(run, context))
    {
        // Drawn as a still picture the column does not scroll: it takes the
        // height its width needs.
        if (context.snapshot && view->hasHeightForWidth())
            size.setHeight(std::max(size.height(), view->heightForWidth(size.width())));
        view->resize(size);
        view->show();
        // Pending show and layout events are handled here; without this, the rows' positions and
        // sizes read by the tests could still be stale.
        QCoreApplication::processEvents();
    }
    ModeRow *card(Mode mode) const
    {
        // Cards are found by the object name "timer.mode." followed by the mode's raw value, and
        // the result is null when no row has that name.
        return view->findChild<ModeRow *>(QStringLiteral("timer.mode.") + rawValue(mode));
    }
};

TEST_F(ModeSelectionViewTest, CardsInOrderWithTheirTextsInBothLanguages)
{
    struct Case
    {
        bool japanese;
        QStringList names;
        QStringList spans;
        QString firstAccessible;
    };
    const QList<Case> cases = {
        {true,
         {"任運", "小坐", "一坐", "一炷", "常住", "巡香"},
         {"決めない", "10分", "30分", "1時間", "続くかぎり", "ひとつ10分"},
         "任運ではじめる"},
        {false,
         {"Ninnun", "Shōza", "Ichiza", "Itchū", "Jōjū", "Junkō"},
         {"Open", "10 min", "30 min", "1 hr", "Ongoing", "10 min each"},
         "Begin Ninnun"},
    };
    // The user's own minutes play no part in the spans.
    rig->settings.setFocusMinutes(45);
    // Each case forces its language and then builds a fresh view, and the user's 45 focus minutes
    // must not change any span.
    for (const Case &c : cases) {
        Lang::setForTesting(c.japanese);
        Shown shown(run(), context());
        QStringList names, spans;
        // Starting at -1 lets a first row placed at y 0 still pass the strictly-greater check.
        int lastY = -1;
        for (ModeRow *row : shown.view->cards()) {
            names << row->card().name;
            spans << row->card().span;
            EXPECT_TRUE(row->isVisible());
            EXPECT_TRUE(row->isEnabled());
            EXPECT_GT(row->y(), lastY); // top to bottom in this order
            lastY = row->y();
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(spans, c.spans);
        EXPECT_EQ(shown.view->cards().first()->accessibleName(), c.firstAccessible);
    }
}

TEST_F(ModeSelectionViewTest, HeadingsAndNamesAreSpacedByLanguage)
{
    for (bool japanese : {true, false}) {
        Lang::setForTesting(japanese);
        Shown shown(run(), context());
        auto *heading = shown.view->findChild<TextBlock *>(QStringLiteral("timer.modeSelection.howHeading"));
        ASSERT_NE(heading, nullptr);
        // Japanese headings are spaced far wider than English ones (6.0 against 0.72), and names
        // 1.0 against 0.12, each within 0.02.
        EXPECT_NEAR(heading->font().letterSpacing(), japanese ? 6.0 : 0.72, 0.02);
        auto *name = shown.card(Mode::open)->findChild<TextBlock *>();
        ASSERT_NE(name, nullptr);
        EXPECT_NEAR(name->font().letterSpacing(), japanese ? 1.0 : 0.12, 0.02);
    }
}

TEST_F(ModeSelectionViewTest, WrappedDescriptionsMakeTheirCardsTaller)
{
    Lang::setForTesting(false);
    // A text scale of 1.6 makes the descriptions wrap at 420 wide, and the same check runs live
    // and as a still picture, where Shown grows the height.
    Kiv::setScale(1.6);
    for (bool snapshot : {false, true}) {
        Shown shown(run(), context(snapshot), QSize(420, 700));
        const QList<ModeRow *> &cards = shown.view->cards();
        // Adjacent cards must not touch: each card's bottom lies strictly above the next card's
        // top.
        for (int i = 0; i + 1 < cards.size(); ++i)
            EXPECT_LT(cards.at(i)->geometry().bottom(), cards.at(i + 1)->geometry().top()) << i << snapshot;
        // A description of two lines takes the height of two.
        EXPECT_GE(cards.at(1)->height(), cards.at(1)->heightForWidth(cards.at(1)->width())) << snapshot;
    }
}

// Each card's line, with a '|' where a line may end: between phrases in
// Japanese ("25分坐り、" and "片づけを" whole), between words in English (a
// number with its unit, a separator with the word before it).
const char *const kPhrased[2][6] = {
    {"ninnun · |no |set |time — |until |you |stop", "shōza · |settle |in |briefly. |One |reply, |one |tidy-|up",
     "ichiza · |settle |in: |sit |25 min, |then |5 min |of |kinhin",
     "itchū · |one |stick |of |incense: |sit |50 min, |then |10 min |of |kinhin",
     "jōjū · |follow |the |clock. |Sit |25 min |from |:00 |and |:30; |the |rest |is |kinhin.",
     "junkō · |go |round |your |tasks |one |by |one. |When |one |is |done, |on |to |the |next"},
    {"にんぬん ・ |時を|決めず、|やめるまで", "しょうざ ・ |短く|腰を|据える。|返信や|片づけを|ひとつ",
     "いちざ ・ |腰を|据えて、|25分|坐って |5分の|経行", "いっちゅう ・ |線香|一本ぶん。|50分|坐って、|10分の|経行",
     "じょうじゅう ・ |時計の|とおりに。|毎時|0分と|30分から|25分|坐り、|残りは|経行。",
     "じゅんこう ・ |作務を|ひとつずつ|巡る。|済めば|次へ"},
};

// For both languages, four text scales and every even width from 328 to 560, each card's detail
// text may break only at the '|' marks in kPhrased, and its label must be at least as tall as its
// lines need.
TEST_F(ModeSelectionViewTest, ACardsLineBreaksOnlyBetweenPhrasesAtEverySize)
{
    QStringList faults;
    for (const bool japanese : {false, true})
        for (const double scale : {1.0, 1.15, 1.3, 1.5}) {
            Lang::setForTesting(japanese);
            Kiv::setScale(scale);
            Shown shown(run(), context(), QSize(340, 1400));
            const QList<ModeRow *> &cards = shown.view->cards();
            ASSERT_EQ(cards.size(), 6);
            // Every width of the main window from its least, with a scroll
            // bar's width taken from it or not.
            for (int width = 328; width <= 560; width += 2) {
                // Resizing alone leaves the layout pending, so events are processed before the
                // lines are measured.
                shown.view->resize(width, 1400);
                QCoreApplication::processEvents();
                for (int i = 0; i < cards.size(); ++i) {
                    const QString phrased = QString::fromUtf8(kPhrased[japanese][i]);
                    // The table with its marks removed must equal the card's text, so a changed
                    // wording fails here rather than being checked against stale phrases.
                    ASSERT_EQ(cards.at(i)->card().detail, QString(phrased).remove(QLatin1Char('|')));
                    auto *detail = cards.at(i)->findChild<TextBlock *>(QStringLiteral("timer.mode.detail"));
                    ASSERT_NE(detail, nullptr);
                    ASSERT_EQ(detail->text(), cards.at(i)->card().detail);
                    const QString where = QStringLiteral("%1 at %2, text %3: ").arg(width).arg(scale).arg(japanese);
                    // linesAt gives the lines as laid out at the label's content width, and
                    // WholePhrases::broken returns a message for each line end that falls inside a
                    // phrase.
                    const QStringList lines = detail->linesAt(detail->contentsRect().width());
                    for (const QString &fault : WholePhrases::broken(phrased, lines))
                        faults << where + fault;
                    // Its lines stand whole in its card.
                    if (detail->height() < detail->heightForWidth(detail->width()))
                        faults << where + QStringLiteral("'%1' shorter than its lines").arg(detail->text());
                }
            }
        }
    // The scale is put back to 1.0 before the verdict, so a failing expectation does not leave
    // later tests at a large text.
    Kiv::setScale(1.0);
    faults.removeDuplicates();
    // Repeated messages are kept once and at most the first 20 are printed, with the total count
    // before them.
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.mid(0, 20).join(u'\n').toStdString();
}

TEST_F(ModeSelectionViewTest, TheClockCardStandsApartByAScaledGap)
{
    for (double scale : {1.0, 1.6}) {
        Kiv::setScale(scale);
        Shown shown(run(), context(), QSize(520, 1400));
        // Gaps are measured from one card's bottom to the next card's top: chore to quick is the
        // usual gap, hour to clock is the wider one, and clock to rounds must be usual again.
        const int usual = shown.card(Mode::quick)->geometry().top() - shown.card(Mode::chore)->geometry().bottom();
        const int apart = shown.card(Mode::clock)->geometry().top() - shown.card(Mode::hour)->geometry().bottom();
        const int after = shown.card(Mode::rounds)->geometry().top() - shown.card(Mode::clock)->geometry().bottom();
        EXPECT_EQ(usual, after) << scale; // the other gaps keep their fixed size
        // The extra space scales with the text. At 1.6 it is 14 × 1.6 = 22.4, and the 0.6
        // tolerance allows for whole-pixel rounding.
        EXPECT_NEAR(apart - usual, 14 * scale, 0.6) << scale;
    }
}

// Under the pointer a card's fill, outline and shadow move to their hover
// look over 0.15 s, and back as it leaves; then nothing moves.
TEST_F(ModeSelectionViewTest, ACardsHoverFadesOverItsTime)
{
    Shown shown(run(), context());
    ModeRow *card = shown.card(Mode::quick);
    // While motion is under manual control, lastsFor(150) is expected to confirm that the fade
    // started by the event runs its 150 ms, after which hoverLevel reads its end value.
    ManualMotion motion;
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), card->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(card, &enter);
    EXPECT_TRUE(ManualMotion::lastsFor(150)) << "in";
    EXPECT_EQ(card->hoverLevel(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    EXPECT_TRUE(ManualMotion::lastsFor(150)) << "out";
    EXPECT_EQ(card->hoverLevel(), 0);
}

TEST_F(ModeSelectionViewTest, ACardBeginsItsModeOnce)
{
    // Rounds is left out because its card opens a picker instead of beginning.
    for (Mode mode : {Mode::open, Mode::chore, Mode::quick, Mode::hour, Mode::clock}) {
        // The engine is stopped first so each mode begins from idle, and the count before the
        // click lets the test demand exactly one begin.
        rig->engine().stop();
        const int before = begins();
        Shown shown(run(), context());
        click(shown.card(mode));
        EXPECT_EQ(begins() - before, 1) << rawValue(mode).toStdString();
        EXPECT_EQ(rig->engine().mode(), mode);
        // A plain mode's card must not open the rounds sheet.
        EXPECT_EQ(shown.view->roundsSheet(), nullptr);
    }
}

TEST_F(ModeSelectionViewTest, WithPreparationOnACardStartsThePreparationNotTheEngine)
{
    // With preparation turned on, the click must put the run into preparing for the quick mode
    // while the engine stays without a mode.
    rig->settings.setPrepares(true);
    Shown shown(run(), context());
    click(shown.card(Mode::quick));
    ASSERT_TRUE(model->run().preparing());
    EXPECT_EQ(model->run().preparing()->mode, Mode::quick);
    EXPECT_FALSE(rig->engine().mode());
}

TEST_F(ModeSelectionViewTest, TheRoundsCardOpensThePickerAndBeginsNothing)
{
    // One task gives the picker a row named "Draft" to choose.
    task(QStringLiteral("Draft"));
    Shown shown(run(), context());
    click(shown.card(Mode::rounds));
    EXPECT_EQ(begins(), 0);
    ASSERT_NE(shown.view->roundsSheet(), nullptr);
    EXPECT_TRUE(shown.view->roundsSheet()->isVisible());
    RoundsPicker *picker = shown.view->roundsPicker();
    ASSERT_NE(picker, nullptr);

    // Cancel closes the sheet and leaves the screen as it was.
    click(shown.view->roundsSheet()->findChild<QAbstractButton *>(QStringLiteral("timer.roundsPicker.cancel")));
    // Pending DeferredDelete events are delivered so the closed sheet is destroyed before
    // roundsSheet() is checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown.view->roundsSheet(), nullptr);
    EXPECT_EQ(begins(), 0);
    EXPECT_FALSE(rig->engine().mode());

    // Confirming a choice begins the rounds run and closes the sheet.
    click(shown.card(Mode::rounds));
    picker = shown.view->roundsPicker();
    ASSERT_NE(picker, nullptr);
    // Selecting the Draft row before confirming is what makes the engine's rounds equal {"Draft"}.
    clickRow(picker->list(), picker->list()->rowOf(QStringLiteral("Draft")));
    click(shown.view->roundsSheet()->findChild<QAbstractButton *>(QStringLiteral("timer.roundsPicker.confirm")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown.view->roundsSheet(), nullptr);
    EXPECT_EQ(begins(), 1);
    EXPECT_EQ(rig->engine().mode(), Mode::rounds);
    EXPECT_EQ(rig->engine().rounds(), QStringList{QStringLiteral("Draft")});
}

TEST_F(ModeSelectionViewTest, TheKeyboardReachesEveryCardAndBeginsWithSpace)
{
    Shown shown(run(), context());
    shown.view->activateWindow();
    // The title field takes the keyboard when the screen shows.
    QWidget *edit = shown.view->findChild<QWidget *>(QStringLiteral("timer.titleField.edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    QList<QWidget *> reached;
    // Twenty Tab presses are made from whatever holds focus, recording each widget reached, and
    // every card must appear among them.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    for (ModeRow *row : shown.view->cards())
        EXPECT_TRUE(reached.contains(row)) << row->objectName().toStdString();
    // Focus is placed on the chore card directly, so Space on it must begin chore and count as a
    // single begin.
    shown.card(Mode::chore)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shown.card(Mode::chore), Qt::Key_Space);
    EXPECT_EQ(rig->engine().mode(), Mode::chore);
    EXPECT_EQ(begins(), 1);
}

// The picker's sheet is 420 wide (at the text scale) in a window with room
// for that, and the window's width less its insets in a narrower one.
TEST_F(ModeSelectionViewTest, TheRoundsSheetIsAsWideAsTheWindowAllows)
{
    const struct
    {
        double scale;
        int window;
        int width;
    } cases[] = {{1.0, 700, 420},
                 {1.5, 700, 630},
                 {1.0, 420, 420 - 2 * SheetFit::kInset},
                 {1.5, 380, 380 - 2 * SheetFit::kInset}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        Kiv::setScale(c.scale);
        Shown shown(run(), context(), QSize(c.window, 900));
        click(shown.card(Mode::rounds));
        QDialog *sheet = shown.view->roundsSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->window(), shown.view.get());
        EXPECT_EQ(sheet->width(), c.width);
        // The sheet sits at the top and is centred across the view: in a 700 window a 420 sheet
        // starts at x = (700 − 420) / 2 = 140.
        EXPECT_EQ(sheet->mapTo(shown.view.get(), QPoint(0, 0)), QPoint((c.window - c.width) / 2, 0));
        // Rejecting closes this sheet before the next case builds its own view.
        sheet->reject();
    }
}

// In a short window at a large text the rounds sheet is taller than the
// window leaves it: its list gives way and scrolls, while its title, its
// explanation and its bottom bar (the summary, Cancel, Go round in this
// order) stay in view; the sheet itself does not scroll.
TEST_F(ModeSelectionViewTest, TheRoundsSheetKeepsItsBarInViewWhileItsListScrolls)
{
    // Forty tasks make the list long enough that it has to scroll in every window tried.
    for (int i = 0; i < 40; ++i)
        task(QStringLiteral("Task %1").arg(i));
    QStringList faults;
    for (const bool japanese : {false, true})
        for (const double scale : {1.0, 1.15, 1.3, 1.5, 1.6})
            for (const QSize window : {QSize(340, 520), QSize(380, 640), QSize(380, 740)}) {
                Lang::setForTesting(japanese);
                Kiv::setScale(scale);
                Shown shown(run(), context(), window);
                click(shown.card(Mode::rounds));
                QDialog *sheet = shown.view->roundsSheet();
                ASSERT_NE(sheet, nullptr);
                const QString where = QStringLiteral("%1×%2, text %3, %4: ")
                                          .arg(window.width())
                                          .arg(window.height())
                                          .arg(scale)
                                          .arg(japanese ? "Japanese" : "English");
                // Whole in the window and in every scroll area around it.
                auto inView = [&shown](const QWidget *w) {
                    if (!w || !w->isVisible())
                        return false;
                    // Walking up from the widget, only the view itself and scroll-area viewports
                    // are checked. The widget's rectangle, mapped into each of them, must lie
                    // wholly inside, and other ancestors are passed over. A null or hidden widget
                    // counts as out of view.
                    for (const QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
                        auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
                        if ((area && area->viewport() == up) || up == shown.view.get())
                            if (!up->rect().contains(QRect(w->mapTo(up, QPoint(0, 0)), w->size())))
                                return false;
                    }
                    return true;
                };
                for (const char *name :
                     {"timer.roundsPicker.title", "timer.roundsPicker.explanation", "timer.roundsPicker.summary",
                      "timer.roundsPicker.cancel", "timer.roundsPicker.confirm"})
                    if (!inView(sheet->findChild<QWidget *>(QString::fromLatin1(name))))
                        faults << where + QString::fromLatin1(name) + QStringLiteral(" out of view");
                auto *page = sheet->findChild<QAbstractScrollArea *>(QStringLiteral("sheet.scroll"));
                // The sheet's own page, when present, must have no scroll range; only the list is
                // meant to scroll.
                if (page && page->verticalScrollBar()->maximum() > 0)
                    faults << where
                                  + QStringLiteral("the sheet scrolls by %1").arg(page->verticalScrollBar()->maximum());
                auto *list = sheet->findChild<QAbstractScrollArea *>(QStringLiteral("timer.roundsPicker.list"));
                // A list that is missing or has no scroll range counts as a fault, because 40
                // tasks should overflow it.
                if (!list || list->verticalScrollBar()->maximum() <= 0)
                    faults << where + QStringLiteral("the list does not scroll");
                sheet->reject();
                // Events are processed after rejecting so the closed sheet is handled before the
                // next layout is built.
                QCoreApplication::processEvents();
            }
    Kiv::setScale(1.0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(ModeSelectionViewTest, ShortWindowsScrollAndStillPicturesDoNot)
{
    // At 300 high the column cannot fit, so its scroll area must have a scroll range.
    Shown shortWindow(run(), context(), QSize(420, 300));
    auto *scroll = shortWindow.view->findChild<QScrollArea *>(QStringLiteral("timer.modeSelection.scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);

    Shown tall(run(), context(), QSize(420, 1600));
    auto *tallScroll = tall.view->findChild<QScrollArea *>(QStringLiteral("timer.modeSelection.scroll"));
    EXPECT_EQ(tallScroll->verticalScrollBar()->maximum(), 0);
    // The gaps take the extra height: the saying sits near the foot.
    QWidget *saying = tall.view->findChild<QWidget *>(QStringLiteral("timer.modeSelection.saying"));
    // At 1600 high nothing scrolls, and the spare height goes into the gaps, so the saying starts
    // below y 1000 in the view.
    EXPECT_GT(saying->mapTo(tall.view.get(), QPoint(0, 0)).y(), 1000);

    // A still picture is laid out at the height its width needs and has no scroll area at all, yet
    // it still holds all six cards.
    Shown still(run(), context(true));
    EXPECT_EQ(still.view->findChild<QScrollArea *>(), nullptr);
    EXPECT_EQ(still.view->cards().size(), 6);
}

} // namespace
