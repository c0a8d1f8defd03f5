#include "ModelRig.h"

#include "model/HistoryModel.h"
#include "model/HistoryPageModel.h"
#include "support/LanguageFixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace ModelRigs;

// The history window's page model over a headless model, in English, with
// one finished focus record of this morning.
struct HistoryPageModelTest : InEnglish
{
    Rig rig;
    AppModel *model = nullptr;
    HistoryPageModel *page = nullptr;
    SessionRecord record;

    void SetUp() override
    {
        InEnglish::SetUp();
        record.id = QUuid::createUuid();
        record.phase = Phase::focus;
        record.title = QStringLiteral("Letters");
        record.start = at(5, 8);
        record.end = record.start.addSecs(25 * 60);
        record.completed = true;
        rig.store.append(record);
        model = &rig.build();
        page = &model->historyPage();
    }
};

// What the page does reaches the calendar and the store, and the rows it
// made follow: the exported row shows its event, the removed one is gone
// with its event.
TEST_F(HistoryPageModelTest, ExportingAndRemovingReachTheCalendarAndTheRows)
{
    QObject owner;
    HistoryModel *rows = page->makeRows(&owner);
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(&model->historyPage(), page);

    page->exportToCalendar(*rows->record(1));
    EXPECT_EQ(model->notice(), QStringLiteral("Written to the calendar."));
    ASSERT_EQ(rig.calendars.storedEvents().size(), 1);
    EXPECT_TRUE(rows->index(1).data(HistoryModel::HasCalendarEventRole).toBool());

    page->removeDeed(record.id);
    EXPECT_TRUE(rig.calendars.storedEvents().isEmpty());
    EXPECT_TRUE(rows->isEmpty());
    ASSERT_EQ(rig.store.allRecords().size(), 1);
    EXPECT_TRUE(rig.store.allRecords().first().deletedAt);
}

// Access taken away: the page tells so, a row no longer offers its export,
// and an export asked for anyway writes nothing and says why.
TEST_F(HistoryPageModelTest, WithoutCalendarAccessNothingIsExported)
{
    EXPECT_EQ(page->calendarAccess(), CalendarAccess::FullAccess);
    EXPECT_EQ(HistoryModel::calendarElement(false, true, page->calendarAccess()),
              HistoryModel::CalendarElement::exportButton);

    QSignalSpy changed(page, &HistoryPageModel::calendarAccessChanged);
    rig.calendars.setAuthorization(CalendarAccess::Denied);
    rig.calendars.setGrantsAccess(false);
    rig.calendarService->requestAccess();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(page->calendarAccess(), CalendarAccess::Denied);
    EXPECT_EQ(HistoryModel::calendarElement(false, true, page->calendarAccess()), HistoryModel::CalendarElement::none);

    page->exportToCalendar(record);
    EXPECT_EQ(model->notice(), QStringLiteral("Please allow calendar access in Settings first."));
    EXPECT_TRUE(rig.calendars.storedEvents().isEmpty());
    EXPECT_FALSE(rig.store.records().first().calendarEventID);
}

} // namespace
