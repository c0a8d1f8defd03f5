// A weekly to-do of the user's calendar folders, ticked in the task list:
// that week's occurrence is closed in its file, the series goes on in a file
// of its own a week on, and the list shows the next one, whether reminders
// join the list as copies (adopt) or as themselves (mirror).
#include "model/ModelRig.h"
#include "platform/calendar/IcalFolderStore.h"
#include "platform/fakes/FakeDesktop.h"
#include "platform/files/DataFile.h"
#include "sources/RemindersTaskSource.h"
#include "sources/TaskHub.h"
#include "views/ViewTest.h"
#include "views/tasks/TodoListView.h"
#include "views/tasks/TodoRow.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QTest>
#include <QWindow>

namespace {

using ModelRigs::at;

struct RepeatingReminder : ViewTest
{
    std::unique_ptr<ModelRigs::Rig> rig;
    std::unique_ptr<IcalFolderStore> folders;
    std::unique_ptr<TodoListView> list;
    FakeDesktop desk;
    QString chores;

    void SetUp() override
    {
        ViewTest::SetUp();
        rig = std::make_unique<ModelRigs::Rig>(); // Wednesday 5 March 2025, 09:00
        const QString account = rig->dirs.root() + QStringLiteral("/accounts/home");
        chores = account + QStringLiteral("/chores");
        ASSERT_TRUE(QDir().mkpath(chores));
        ASSERT_TRUE(DataFile::writeAtomically(chores + QStringLiteral("/displayname"), "Chores"));
        // Every Monday at 10:00, as todoman writes it.
        ASSERT_TRUE(DataFile::writeAtomically(
            chores + QStringLiteral("/bins.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//todoman//todoman//EN\r\nBEGIN:VTODO\r\nUID:bins\r\n"
            "DTSTAMP:20250301T080000Z\r\nCREATED:20250301T080000Z\r\nSEQUENCE:1\r\nSUMMARY:Take out the bins\r\n"
            "DTSTART:20250303T100000\r\nDUE:20250303T100000\r\nRRULE:FREQ=WEEKLY\r\nSTATUS:NEEDS-ACTION\r\n"
            "END:VTODO\r\nEND:VCALENDAR\r\n"));
        rig->prefs.setValue(IcalFolderStore::accountsKey(), QJsonArray{account});
        folders = std::make_unique<IcalFolderStore>(&rig->prefs);
        rig->calendarsOverride = folders.get();
    }
    void TearDown() override
    {
        list.reset();
        QCoreApplication::processEvents();
        rig.reset();
        folders.reset();
        ViewTest::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void open(ExternalTaskMode mode)
    {
        rig->settings.setExternalTaskMode(mode);
        AppModel &model = rig->build();
        TaskHub &hub = rig->collaborators->taskHub();
        hub.reminders().setAuthorization(CalendarAccess::FullAccess);
        hub.refresh();
        ViewContext context;
        context.desktop = &desk;
        list = std::make_unique<TodoListView>(context, model.taskList());
        list->resize(520, 640);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        settle();
    }
    // The open tasks titled so, with their due times.
    QList<QDateTime> dues(const QString &title) const
    {
        QList<QDateTime> out;
        for (const TodoItem &item : rig->collaborators->taskHub().items())
            if (item.title == title)
                out << item.due.value_or(QDateTime());
        return out;
    }
    // Opens the list with reminders joining it so, ticks the weekly to-do's
    // circle and checks the files and the list.
    void tick(ExternalTaskMode mode);
    QStringList files() const { return QDir(chores).entryList({QStringLiteral("*.ics")}, QDir::Files); }
    QByteArray file(const QString &name) const
    {
        QByteArray bytes = DataFile::read(chores + QLatin1Char('/') + name).bytes;
        return bytes.replace("\r\n ", "");
    }
};

} // namespace

void RepeatingReminder::tick(ExternalTaskMode mode)
{
    {
        open(mode);
        ASSERT_EQ(dues(QStringLiteral("Take out the bins")), QList<QDateTime>{at(3, 10)});

        TodoRow *row = list->rowOf(rig->collaborators->taskHub().items().first().ref);
        ASSERT_NE(row, nullptr);
        QWidget *circle = row->findChild<QWidget *>(QStringLiteral("tasks.row.complete"));
        ASSERT_NE(circle, nullptr);
        QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {}, circle->mapTo(list.get(), circle->rect().center()));
        settle();

        // On disk at once: this week closed, the series a week on.
        const QStringList names = files();
        ASSERT_EQ(names.size(), 2) << names.join(' ').toStdString();
        const QByteArray done = file(QStringLiteral("bins.ics"));
        for (const char *line : {"\r\nSTATUS:COMPLETED\r\n", "\r\nDUE:20250303T100000\r\n", "\r\nSEQUENCE:2\r\n"})
            EXPECT_TRUE(done.contains(line)) << line << done.toStdString();
        EXPECT_FALSE(done.contains("RRULE"));
        const QString nextName = names.value(names.indexOf(QStringLiteral("bins.ics")) == 0 ? 1 : 0);
        const QByteArray next = file(nextName);
        for (const char *line :
             {"\r\nSTATUS:NEEDS-ACTION\r\n", "\r\nDUE:20250310T100000\r\n", "\r\nDTSTART:20250310T100000\r\n",
              "\r\nRRULE:FREQ=WEEKLY\r\n", "\r\nSUMMARY:Take out the bins\r\n"})
            EXPECT_TRUE(next.contains(line)) << line << next.toStdString();

        // The folder's change is seen (after its quiet time), and the list
        // shows the next one.
        rig->clock.advance(IcalFolderStore::kChangeDelayMs + 100);
        settle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dues(QStringLiteral("Take out the bins")).size() == 1; }, 5000));
        EXPECT_EQ(dues(QStringLiteral("Take out the bins")), QList<QDateTime>{at(10, 10)})
            << "next week's, and only it";
        // Its row says the day it is due.
        settle();
        TodoRow *nextRow = list->rowOf(rig->collaborators->taskHub().items().first().ref);
        ASSERT_NE(nextRow, nullptr);
        EXPECT_EQ(nextRow->model().shown().subtitle, mode == ExternalTaskMode::adopt
                                                         ? QStringLiteral("3月10日まで")
                                                         : QStringLiteral("Chores ・ 3月10日まで"));
    }
}

TEST_F(RepeatingReminder, TickedAsACopyInTheListTheNextIsCopiedIn)
{
    tick(ExternalTaskMode::adopt);
}

TEST_F(RepeatingReminder, TickedAsItselfInTheListTheNextTakesItsPlace)
{
    tick(ExternalTaskMode::mirror);
}
