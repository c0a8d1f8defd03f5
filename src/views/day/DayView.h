#pragma once

#include "model/DayPageModel.h"
#include "stores/LocalTask.h"
#include "views/day/DayLineActions.h"
#include "views/day/DayTimeline.h"
#include "views/ink/ViewContext.h"
#include "views/reading/SanshinNotePresenter.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <optional>
#include <QWidget>

class DayCard;
class InkButton;
class PlacePicker;
class QScrollArea;
class TextBlock;

class QVBoxLayout;
class DaySheet;
class SanshinModel;
class SweepModel;

// The page of the "day" tab: one calendar day at a time, as its model
// (DayPageModel) holds it. The page follows the model's changes and builds
// again only what the day shows differently; it tells the model when it
// comes in sight and goes out of it, and when the program becomes active
// (the model then reads the day again), and opens the sheets. Steps from
// day to day by the header arrows and ← →.
class DayView : public QWidget
{
    Q_OBJECT
public:
    DayView(DayPageModel &page, SweepModel &sweep, SanshinModel &mind, const ViewContext &context,
            QWidget *parent = nullptr);
    ~DayView() override;

    QDate day() const { return m_page.day(); }
    // Shows another day (as the arrows do).
    void setDay(const QDate &day);
    void move(int days);
    bool isPastDay() const;
    bool isToday() const;
    QDateTime now() const { return m_page.now(); }
    QDateTime lastRead() const { return m_page.lastRead(); }
    // How many times the timeline was handed something new (tests: the
    // tick and folder changes that change nothing build nothing).
    int builds() const { return m_line->builds(); }
    QList<DayEvent> events() const { return m_page.line().events; }
    QList<DayDeed> deeds() const { return m_page.line().deeds; }
    DayTimeline *line() const { return m_line; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // Opens the sheets as the rows do.
    void openPicker(DayLine::Opening gap, bool asDeed);
    void openPlanEditor(const DayPlan &plan);
    void openDeedEditor(const DayDeed &deed);
    QWidget *openSheet() const;
    // The note on the shown day's mind, opened by its standing line.
    SanshinNotePresenter *mindNote() const { return m_mindNote; }

    // The page's writer of a timed plan or a hand-written deed.
    void place(const std::optional<LocalTask> &task, bool isDaily, int start, int minutes, bool asDeed);

signals:
    // "設定を開く": the shell shows the settings, where the calendar folders are chosen.
    void calendarSettingsRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildTop(QVBoxLayout *column);
    void appear();
    void scheduleRefresh();
    void refresh();
    void showCards();
    void refreshStanding(const QList<DayPageRules::StandingLine> &lines);
    void openMindNote();
    void scrollToNow();
    // Opens a sheet; closed, it hands the keyboard to what it placed, else
    // to the entry it edited (`edited`) where it now stands, else to the page.
    void showSheet(DaySheet *sheet, const std::optional<QUuid> &edited = std::nullopt);
    // Gives the keyboard to the first plan (else deed) of the day that is
    // not among `before`, in sight, and tells a reader of a plan placed;
    // false when there is none.
    bool focusPlaced(const QList<QUuid> &before);
    // Gives the keyboard to the plan or deed `id` on the timeline.
    bool focusEntry(const QUuid &id);
    void scrollTo(QWidget *entry);
    void askToRemove(const DayDeed &deed);

    DayPageModel &m_page;
    SweepModel &m_sweep;
    SanshinModel &m_mind;
    ViewContext m_context;
    // The cards' example lines, drawn anew each time the page is opened.
    QString m_morningExample;
    QString m_eveningExample;
    int m_examplesOpening = -1; // the model's opening they were drawn for
    bool m_refreshQueued = false;
    QList<DayPageRules::StandingLine> m_standing;
    bool m_standingBuilt = false;
    DayLineActions m_actions;

    QWidget *m_top = nullptr;
    InkButton *m_back = nullptr;
    InkButton *m_forward = nullptr;
    TextBlock *m_title = nullptr;
    InkButton *m_toToday = nullptr;
    TextBlock *m_keysHint = nullptr;
    QWidget *m_standingBox = nullptr;
    QPointer<SanshinNotePresenter> m_mindNote;
    QPointer<QWidget> m_mindRow;
    QVBoxLayout *m_standingLayout = nullptr;
    QWidget *m_banner = nullptr;
    InkButton *m_bannerButton = nullptr;
    QScrollArea *m_scroll = nullptr;
    DayCard *m_morning = nullptr;
    DayCard *m_evening = nullptr;
    DayTimeline *m_line = nullptr;
    QPointer<DaySheet> m_sheet;
};
