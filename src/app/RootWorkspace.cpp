#include "app/RootWorkspace.h"

#include "app/CommandsButton.h"
#include "app/FooterBar.h"
#include "app/NoticePill.h"
#include "app/Pages.h"
#include "app/PinButton.h"
#include "app/TabMeaning.h"
#include "app/TopTabs.h"
#include "app/VersionBanner.h"
#include "core/AppSettings.h"
#include "model/AppModel.h"
#include "model/RunModel.h"
#include "model/SweepModel.h"
#include "platform/desktop/KeepAbove.h"
#include "views/ink/AfterFirstPaint.h"
#include "views/ink/Announcer.h"
#include "views/ink/KivBackground.h"
#include "views/ink/FocusReturn.h"
#include "views/ink/ReadingOrder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// The frame of the pin (and of the menu button) and its distance from the
// window's edge.
constexpr int kPinRoom = 26 + 8;
} // namespace

RootWorkspace::RootWorkspace(AppModel &model, const ViewContext &context, WindowActions actions, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_context(context)
    , m_actions(std::move(actions))
{
    Q_ASSERT(context.settings);
    setObjectName(QStringLiteral("root.workspace"));
    m_paper = new KivBackground(this);
    // The update feed is asked once the page is first painted: making the
    // request loads the network module and the TLS library, which would
    // otherwise delay the window's first picture. Still pictures ask nothing.
    if (!context.snapshot)
        AfterFirstPaint::run(m_paper, [this] { m_model.lookForNewVersion(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 14);
    column->setSpacing(0);
    m_tabs = new TopTabs(this);
    // The row keeps clear of the menu button and the pin in the corners
    // (so it stays centred); at a large text scale the window widens instead.
    m_tabs->setContentsMargins(kPinRoom, 0, kPinRoom, 0);
    column->addWidget(m_tabs);
    column->addSpacing(6);
    m_meaning = new TabMeaning(model.tab(), context.snapshot, this);
    column->addWidget(m_meaning);
    m_pageArea = new QVBoxLayout;
    m_pageArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_pageArea, 1);
    column->addSpacing(6);
    m_noticeRoom = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(m_noticeRoom);
    m_footer = new FooterBar(model, context, m_actions, this);
    column->addWidget(m_footer);
    // The notice keeps clear of the footer as its height changes, and of
    // the page's controls as the page lays them out anew.
    m_footer->installEventFilter(this);

    m_commands = new CommandsButton(this);
    m_pin = new PinButton(*context.settings, m_actions.keepAbove, this);
    m_notice = new NoticePill(this);
    m_version = new VersionBanner(context, this);

    connect(m_tabs, &TopTabs::chosen, &model, &AppModel::setTab);
    connect(m_meaning, &TabMeaning::glossaryRequested, this, [this] { m_actions.open(QStringLiteral("glossary")); });
    connect(m_version, &VersionBanner::dismissed, &model, [&model] { model.setNewVersion(std::nullopt); });
    connect(m_notice, &NoticePill::dismissed, &model, &AppModel::dismissKeptAside);

    connect(&model, &AppModel::tabChanged, this, [this] {
        refreshTabs();
        refreshPage();
    });
    connect(&model.sweep(), &SweepModel::changed, this, [this] {
        refreshTabs();
        refreshPage();
    });
    // A round begun or ended changes the page.
    connect(&model.run(), &RunModel::changed, this, &RootWorkspace::refreshPage);
    connect(&model.sweep(), &SweepModel::dueChanged, this, &RootWorkspace::refreshTabs);
    connect(&model, &AppModel::noticeChanged, this, &RootWorkspace::refreshNotice);
    connect(&model, &AppModel::keptAsideChanged, this, &RootWorkspace::refreshNotice);
    connect(&model, &AppModel::newVersionChanged, this, &RootWorkspace::refreshVersion);
    connect(context.settings, &AppSettings::alwaysOnTopChanged, this, &RootWorkspace::applyWindowLevel);

    refreshTabs();
    refreshPage();
    refreshNotice();
    refreshVersion();
}

void RootWorkspace::refreshTabs()
{
    m_tabs->setSelection(m_model.tab());
    m_tabs->setMarked(m_model.sweep().needsSweep() ? std::optional(RootTab::tasks) : std::nullopt);
    m_meaning->setTab(m_model.tab());
}

void RootWorkspace::refreshPage()
{
    const RunModel &run = m_model.run();
    const RootPage::Kind kind = RootPage::of(m_model.tab(), run.preparing().has_value(), run.now().mode.has_value(),
                                             m_model.sweep().sweeping().has_value());
    if (m_kind == kind)
        return;
    m_kind = kind;
    // The focus in the page that goes waits here, and goes on into the new
    // page (not to whatever widget follows the old one). So does a keyboard
    // in a panel or menu opened from that page, or one the user's press
    // there left elsewhere: what the page began ("Begin with this") takes it.
    const bool hadFocus = ReadingOrder::holdsFocus(m_page) || FocusReturn::lastInputIn(m_page);
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    using K = RootPage::Kind;
    switch (kind) {
    case K::preparation:
        m_page = Pages::preparation(m_model, m_context, this);
        break;
    case K::modeSelection:
        m_page = Pages::modeSelection(m_model, m_context, this);
        break;
    case K::running:
        m_page = Pages::timer(m_model, m_context, this);
        break;
    case K::day:
        m_page = Pages::day(m_model, m_context, m_actions, this);
        break;
    case K::tasks:
        m_page = Pages::tasks(m_model, m_context, m_actions, this);
        break;
    case K::sweep:
        m_page = Pages::sweep(m_model, m_context, this);
        break;
    case K::daily:
        m_page = Pages::daily(m_model, m_context, this);
        break;
    }
    m_pageArea->addWidget(m_page);
    m_page->show();
    m_page->installEventFilter(this);
    if (hadFocus)
        ReadingOrder::focusInto(m_page);
    // The overlays stay above the page.
    m_commands->raise();
    m_pin->raise();
    m_notice->raise();
    m_version->raise();
    placeNotice();
}

void RootWorkspace::refreshNotice()
{
    const std::optional<AppModel::NoticeBanner> notice = m_model.noticeBanner();
    if (notice) {
        // A new notice is said once, as it comes: it shows away from the
        // keyboard, which stays where it was.
        if (!m_notice->isVisibleTo(this) || m_notice->text() != notice->text)
            Announcer::of(this)->announce(notice->text);
        m_notice->setText(notice->text);
        m_notice->setDismissable(notice->dismissable);
    }
    m_notice->setVisible(notice.has_value());
    placeOverlays();
}

void RootWorkspace::refreshVersion()
{
    const std::optional<NewVersion::Found> found = m_model.newVersion();
    if (found)
        m_version->setFound(*found);
    m_version->setVisible(found.has_value());
    placeOverlays();
}

void RootWorkspace::applyWindowLevel()
{
    // Asked of the live window: its native window, focus and caret stay.
    QWidget *top = window();
    if (m_actions.keepAbove && top->isWindow() && !top->testAttribute(Qt::WA_DontShowOnScreen))
        m_actions.keepAbove->setAbove(top->windowHandle(), m_context.settings->alwaysOnTop());
}

void RootWorkspace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_paper->setGeometry(rect());
    m_paper->lower();
    placeOverlays();
}

void RootWorkspace::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshTabs();
    // The window's native window exists now and is about to be mapped (the
    // window may be made after the view).
    applyWindowLevel();
}

bool RootWorkspace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_footer && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeOverlays();
    // The page laid out anew may have put a control where the notice stands.
    if (watched == m_page && m_page && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        placeNotice();
    return QWidget::eventFilter(watched, event);
}

void RootWorkspace::placeOverlays()
{
    const QSize pin = m_pin->sizeHint();
    m_pin->setGeometry(width() - 8 - pin.width(), 8, pin.width(), pin.height());
    const QSize commands = m_commands->sizeHint();
    m_commands->setGeometry(8, 8, commands.width(), commands.height());
    placeNotice();
    if (m_version->isVisibleTo(this)) {
        const int w = std::max(0, width() - 2 * 14);
        m_version->setGeometry(
            14, 8, w, m_version->heightForWidth(w) > 0 ? m_version->heightForWidth(w) : m_version->sizeHint().height());
    }
}

void RootWorkspace::placeNotice()
{
    // Placing lays the column out again, which moves the footer and
    // resizes the page: those calls come back here while it places.
    if (m_placingNotice)
        return;
    m_placingNotice = true;
    const auto setRoom = [this](int height) {
        if (m_noticeRoom->sizeHint().height() == height)
            return;
        m_noticeRoom->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout()->invalidate();
        layout()->activate();
    };
    const int widest = width() - 2 * 24;
    m_notice->setMostLines(0);
    const RoomFor roomFor{m_notice->sizeFor(widest), size(), m_page};
    if (!m_notice->isVisibleTo(this)) {
        setRoom(0);
    } else if (m_noticeRoom->sizeHint().height() > 0 && roomFor == m_roomFor) {
        // A room once made stays while the pill, the window and the page
        // are the same: the page laid out in less room is not judged again.
        m_notice->setMostLines(m_roomLines);
    } else {
        // Judged over the page as it stands with the whole height.
        setRoom(0);
        const int highest = m_meaning->geometry().bottom() + 1;
        const std::optional<QRect> over =
            NoticePill::placed(roomFor.pill, size(), m_footer->geometry().top(), highest, controlRects());
        if (over) {
            m_notice->setGeometry(*over);
            m_placingNotice = false;
            return;
        }
        // No place covers no control: the page yields the pill's height, as
        // much of it as it can give; a pill taller than that shows the lines
        // that fit (one at the least).
        m_roomFor = roomFor;
        m_roomLines = 0;
        const int yields = m_page ? std::max(0, m_page->height() - leastHeight(m_page)) : 0;
        QSize pill = roomFor.pill;
        for (int lines = NoticePill::kMostLines; lines > 1 && pill.height() + NoticePill::kInRoom > yields; --lines) {
            m_roomLines = lines - 1;
            m_notice->setMostLines(m_roomLines);
            pill = m_notice->sizeFor(widest);
        }
        setRoom(pill.height() + NoticePill::kInRoom);
    }
    if (m_notice->isVisibleTo(this) && m_noticeRoom->sizeHint().height() > 0) {
        const QSize pill = m_notice->sizeFor(widest);
        const int bottom = m_footer->geometry().top() - NoticePill::kInRoom;
        m_notice->setGeometry((width() - pill.width()) / 2, bottom - pill.height(), pill.width(), pill.height());
    }
    m_placingNotice = false;
}

int RootWorkspace::leastHeight(const QWidget *page)
{
    // Lines that wrap need more height at a narrower width than the least
    // size says.
    int least = page->minimumSizeHint().height();
    if (const QLayout *column = page->layout(); column && column->hasHeightForWidth())
        least = std::max(least, column->totalMinimumHeightForWidth(page->width()));
    return least;
}

QList<QRect> RootWorkspace::controlRects() const
{
    QList<QRect> out;
    const auto shownHere = [this](const QWidget *w) {
        QRect shown(w->mapTo(this, QPoint(0, 0)), w->size());
        for (const QWidget *p = w->parentWidget(); p && p != this; p = p->parentWidget())
            shown &= QRect(p->mapTo(this, QPoint(0, 0)), p->size());
        return shown;
    };
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == m_notice || m_notice->isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled()
            || qobject_cast<QAbstractScrollArea *>(w))
            continue;
        const bool control = (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus || qobject_cast<QAbstractButton *>(w)
                             || qobject_cast<QAbstractSlider *>(w) || qobject_cast<QLineEdit *>(w)
                             || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
                             || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w);
        if (!control)
            continue;
        // Controls in a scroll area pass under whatever stands over it as
        // it scrolls or its content grows: its whole view counts.
        const QWidget *area = w;
        for (const QWidget *p = w->parentWidget(); p && p != this; p = p->parentWidget())
            if (const auto *scroll = qobject_cast<const QAbstractScrollArea *>(p))
                area = scroll->viewport();
        const QRect shown = shownHere(area);
        if (!shown.isEmpty() && !out.contains(shown))
            out << shown;
    }
    return out;
}
