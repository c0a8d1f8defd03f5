/*
 * Builds the settings window's content: a paper page holding each section that entries() lists
 * with a builder, in order. The page sits inside a scroll area, or is laid out whole for a
 * snapshot. The make template fits each section type's constructor, so entries can name any of
 * them through one function-pointer type. The view keeps the built sections for lookup by name and
 * asks the model to refresh access on each show. It asks for calendars to write on each change of
 * the calendar setting, and cuts its model connections when destroyed.
 */
#include "views/settings/SettingsView.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "core/Feedback.h"
#include "core/HowTo.h"
#include "model/SettingsModel.h"
#include "stores/Counsel.h"
#include "views/settings/AppearanceSection.h"
#include "views/settings/ArchiveSection.h"
#include "views/settings/BeginningSection.h"
#include "views/settings/CalendarSection.h"
#include "views/settings/CounselSection.h"
#include "views/settings/DayNoticesSection.h"
#include "views/settings/DevicesSection.h"
#include "views/settings/FeedbackSection.h"
#include "views/settings/MenuBarSection.h"
#include "views/settings/OfferingSection.h"
#include "views/settings/OtherDevicesSection.h"
#include "views/settings/ReadingSection.h"
#include "views/settings/RemindersSection.h"
#include "views/settings/SettingsSection.h"
#include "views/settings/SoundSection.h"
#include "views/settings/SweepSection.h"
#include "views/settings/VersionSection.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>

namespace {

// The form's page: plain paper.
class Page : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Kiv::paper()); }
};

// Makes a section of type T, handing it what it takes of the window's
// model and the view context.
template<class T>
SettingsSection *make(SettingsModel &model, const ViewContext &context, const QString &header, QWidget *parent)
{
    // The fullest constructor is tried first. A section taking the model and the context gets
    // both; one taking only the model gets it with the header and parent; any other is given the
    // context alone.
    if constexpr (std::is_constructible_v<T, SettingsModel &, const ViewContext &, const QString &, QWidget *>)
        return new T(model, context, header, parent);
    else if constexpr (std::is_constructible_v<T, SettingsModel &, const QString &, QWidget *>)
        return new T(model, header, parent);
    else
        return new T(context, header, parent);
}

} // namespace

QList<SettingsView::Entry> SettingsView::entries()
{
    // The order here is the order of the form; an empty header gives a section without one.
    return {
        {QStringLiteral("reading"), L("読みもの"), &make<ReadingSection>},
        {QStringLiteral("beginning"), L("始め方"), &make<BeginningSection>},
        {QStringLiteral("sound"), L("音"), &make<SoundSection>},
        {QStringLiteral("appearance"), L("見た目"), &make<AppearanceSection>},
        {QStringLiteral("menuBar"), L("トレイ"), &make<MenuBarSection>},
        {QStringLiteral("devices"), L("端末をまたぐ"), &make<DevicesSection>},
        {QStringLiteral("dayNotices"), L("一日"), &make<DayNoticesSection>},
        {QStringLiteral("calendar"), L("カレンダー"), &make<CalendarSection>},
        {QStringLiteral("reminders"), L("手がけること"), &make<RemindersSection>},
        {QStringLiteral("sweep"), L("四九日（しくにち）"), &make<SweepSection>},
        {QStringLiteral("archive"), L("控えを持ち出す"), &make<ArchiveSection>},
        {QStringLiteral("counsel"), Counsel::title(), &make<CounselSection>},
        // No feedback address was built in: nowhere to send it, no row.
        {QStringLiteral("feedback"), QString(), Feedback::offered() ? &make<FeedbackSection> : nullptr},
        {QStringLiteral("offering"), QString(), &make<OfferingSection>},
        // No web page was built in: the section would only say there is
        // more, with nothing to open.
        {QStringLiteral("otherDevices"), L("ほかの台でも"),
         HowTo::siteURL().isEmpty() ? nullptr : &make<OtherDevicesSection>},
        {QStringLiteral("version"), QString(), &make<VersionSection>},
    };
}

SettingsView::SettingsView(SettingsModel &model, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.view"));
    auto *page = new Page;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 18, 20, 24);
    column->setSpacing(22);
    for (const Entry &entry : entries()) {
        if (!entry.build)
            continue;
        // Sections are made on the page, so they are deleted with it.
        SettingsSection *section = entry.build(m_model, m_context, entry.header, page);
        section->setObjectName(QStringLiteral("settings.") + entry.name);
        column->addWidget(section);
        m_sections << section;
    }
    // The stretch keeps the sections at the top when the page is taller than they need.
    column->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_context.snapshot) {
        // A still picture lays the whole form out in one plain column.
        layout->addWidget(page);
        // With no scroll area, the height is whatever the whole form needs.
        setFixedWidth(kWidth);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("settings.scroll"));
        // The page scrolls by keys when focused; it bears the window's name.
        m_scroll->setAccessibleName(L("設定"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The page follows the viewport's width, and with no horizontal bar a narrower window
        // wraps rows rather than scrolling sideways.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidget(page);
        layout->addWidget(m_scroll);
        setFixedHeight(kHeight);
        setMaximumWidth(kWidth);
        // The least width is the page's least width plus the vertical bar's, clamped to 300–440.
        // For example, 280 + 15 gives 300, and 460 + 15 gives 440.
        const int rows = page->minimumSizeHint().width() + m_scroll->verticalScrollBar()->sizeHint().width();
        setMinimumWidth(std::clamp(rows, kLeastWidth, kWidth));
        resize(kWidth, kHeight);
    }

    // Writing finished rounds to a calendar needs calendar access.
    if (!m_context.snapshot)
        m_askToWrite =
            m_model.onSettingChanged(AppSettings::kCalendarEnabled, this, [this] { m_model.askForCalendarsToWrite(); });
}

void SettingsView::followWindow()
{
    // Only a scrolling view can follow its window; a snapshot keeps its fixed width.
    if (!m_scroll)
        return;
    // This lowers the 560 that setFixedHeight set as the least height, and lifts both maxima.
    setMinimumHeight(kLeastHeight);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

SettingsView::~SettingsView()
{
    // The model outlives the window.
    disconnect(&m_model, nullptr, this, nullptr);
    // The onSettingChanged connection is cut by its handle, which the disconnect above need not
    // cover.
    disconnect(m_askToWrite);
}

SettingsSection *SettingsView::section(const QString &name) const
{
    for (SettingsSection *s : m_sections)
        if (s->objectName() == name || s->objectName() == QStringLiteral("settings.") + name)
            return s;
    return nullptr;
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Snapshots never ask the model; a live view asks on each show.
    if (!m_context.snapshot)
        m_model.refreshAccess();
}
