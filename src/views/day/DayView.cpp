#include "views/day/DayView.h"

#include "core/DayQuestion.h"
#include "core/Isshin.h"
#include "core/L.h"
#include "model/RootTab.h"
#include "model/SweepModel.h"
#include "platform/time/Clock.h"
#include "views/day/DayCard.h"
#include "views/day/DayItemTexts.h"
#include "views/day/DayStyle.h"
#include "views/day/DeedEditor.h"
#include "views/day/DeedItem.h"
#include "views/day/PlacePicker.h"
#include "views/day/PlanEditor.h"
#include "views/day/PlanItem.h"
#include "views/day/SlotRow.h"
#include "views/day/UntimedPlanRow.h"
#include "views/ink/Announcer.h"
#include "views/ink/Chance.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/Popover.h"
#include "views/ink/FocusReturn.h"
#include "views/ink/ReadingOrder.h"
#include "views/ink/SymbolLabel.h"
#include "views/ink/TextBlock.h"
#include "views/ink/WrappingButton.h"
#include "views/reading/SanshinNotePresenter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString randomOf(const QStringList &list)
{
    if (list.isEmpty())
        return QString();
    return list.at(int(Chance::generator().bounded(qsizetype(list.size()))));
}

} // namespace

DayView::DayView(DayPageModel &page, SweepModel &sweep, SanshinModel &mind, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
    , m_sweep(sweep)
    , m_mind(mind)
    , m_context(context)
{
    setObjectName(QStringLiteral("day.view"));

    m_actions.place = [this](DayLine::Opening o, std::optional<bool> column, int slotEnd) {
        openPicker(o, m_page.placesDeed(column, slotEnd));
    };
    m_actions.edit = [this](const DayPlan &plan) { openPlanEditor(plan); };
    // The timer's page stands with the keyboard in it by now: a reader is
    // told what the round will be for.
    m_actions.start = [this](const DayPlan &plan) { Announcer::of(this)->announce(m_page.start(plan)); };
    m_actions.moveTo = [this](const QUuid &id, int start) { m_page.movePlan(id, start); };
    m_actions.removeDeed = [this](const QUuid &id) { m_page.removeDeed(id); };
    m_actions.askToRemove = [this](const DayDeed &deed) { askToRemove(deed); };
    m_actions.editDeed = [this](const DayDeed &deed) { openDeedEditor(deed); };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildTop(column);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("day.content"));
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 16, 20, 18);
    stack->setSpacing(0);
    m_morning = new DayCard(QStringLiteral("day.morning"), L(QStringLiteral("朝")),
                            L(QStringLiteral("今日、大切にすること。")), content);
    m_evening = new DayCard(QStringLiteral("day.evening"), L(QStringLiteral("暮")),
                            L(QStringLiteral("今日、心に残ったこと。")), content);
    m_line = new DayTimeline(m_page, context.snapshot, content);
    stack->addWidget(m_morning);
    stack->addSpacing(18);
    stack->addWidget(m_line);
    stack->addSpacing(18);
    stack->addWidget(m_evening);
    stack->addSpacing(22);
    auto *closing = new TextBlock(L(QStringLiteral("一行でよいのです。書かない日があっても構いません。")),
                                  Kiv::font(12), Tone{Kiv::Colour::inkFaint}, content);
    stack->addWidget(closing);
    stack->addStretch(1);

    if (context.snapshot) {
        // A still picture shows the whole day at its full height: nothing squeezed.
        content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        column->addWidget(content, 1);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("day.scroll"));
        // The page scrolls by keys (and the arrows step the days) once a
        // click or the program gave it the focus; it is no Tab stop (Tab
        // goes from item to item); it bears the name of its tab.
        m_scroll->setAccessibleName(L(titleKey(RootTab::day)));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setFocusPolicy(Qt::ClickFocus);
        m_scroll->setWidget(content);
        m_scroll->viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        m_scroll->installEventFilter(this);
        column->addWidget(m_scroll, 1);
    }

    // The cards save only what the user typed, into the shown day's note.
    connect(m_morning, &DayCard::edited, &m_page, &DayPageModel::setIntention);
    connect(m_evening, &DayCard::edited, &m_page, &DayPageModel::setReflection);
    for (DayCard *card : {m_morning, m_evening}) {
        connect(card, &DayCard::submitted, this, [this, card] {
            card->field()->clearFocus();
            if (m_scroll)
                m_scroll->setFocus(Qt::OtherFocusReason);
        });
    }
    connect(m_line, &DayTimeline::wideChanged, this, &DayView::scheduleRefresh);
    connect(m_line, &DayTimeline::readCalendarsRequested, &m_page, &DayPageModel::askForCalendars);
    connect(m_line, &DayTimeline::calendarSettingsRequested, this, &DayView::calendarSettingsRequested);

    // The cards follow at once (a day moved shows its own lines); the rest
    // is built once, on a later turn.
    connect(&m_page, &DayPageModel::changed, this, [this] {
        showCards();
        scheduleRefresh();
    });
    if (!context.snapshot) {
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && isVisible())
                m_page.reread();
        });
    }
    // A new page opens on today.
    m_page.setStill(context.snapshot);
    m_page.showToday();
}

DayView::~DayView()
{
    // Gone, the page is out of sight: its model stops ticking.
    m_page.setInSight(false);
}

void DayView::buildTop(QVBoxLayout *column)
{
    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("day.top"));
    auto *top = new QVBoxLayout(m_top);
    top->setContentsMargins(0, 14, 0, 10);
    top->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(4);
    const QSizeF hit(52 * Kiv::scale(), 44 * Kiv::scale());
    auto arrow = [&](Symbol symbol, const QString &name, const QString &objectName) {
        auto *b = new InkButton(QString(),
                                InkLook::icon(symbol, 12 * Kiv::scale(), Tone{Kiv::Colour::inkSoft},
                                              Tone{Kiv::Colour::ink}, hit, SymbolWeight::medium),
                                m_top);
        b->setName(name);
        b->setObjectName(objectName);
        // The hit area narrows in a narrow window at a large text scale,
        // so that the header fits beside the title's least width.
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        b->setMinimumWidth(int(std::ceil(hit.width() / Kiv::scale())));
        return b;
    };
    m_back = arrow(Symbol::chevronLeft, L(QStringLiteral("前の日へ")), QStringLiteral("day.previous"));
    m_forward = arrow(Symbol::chevronRight, L(QStringLiteral("次の日へ")), QStringLiteral("day.next"));
    connect(m_back, &InkButton::clicked, this, [this] { move(-1); });
    connect(m_forward, &InkButton::clicked, this, [this] { move(1); });

    auto *titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(2);
    m_title = TextBlock::label(QString(), Kiv::tracked(Kiv::font(12), 2.0, 0.24), Tone{Kiv::Colour::ink}, m_top);
    m_title->setObjectName(QStringLiteral("day.title"));
    InkAccessible::setHeading(m_title, 1); // the day's date heads the page
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMinimumWidth(int(120 * Kiv::scale()));
    m_toToday = DayStyle::button(L(QStringLiteral("今日へ")), DayStyle::text(10, Kiv::Colour::indigo),
                                 QStringLiteral("day.today"), m_top);
    connect(m_toToday, &InkButton::clicked, &m_page, &DayPageModel::showToday);
    m_keysHint =
        TextBlock::label(L(QStringLiteral("← → で日を送れます")), Kiv::font(9), Tone{Kiv::Colour::inkGhost}, m_top);
    m_keysHint->setObjectName(QStringLiteral("day.keysHint"));
    m_keysHint->setAlignment(Qt::AlignCenter);
    m_keysHint->setMinimumWidth(m_keysHint->sizeHint().width());
    titleColumn->addWidget(m_title);
    titleColumn->addWidget(m_toToday, 0, Qt::AlignHCenter);
    titleColumn->addWidget(m_keysHint);

    header->addStretch(1);
    header->addWidget(m_back, 0, Qt::AlignVCenter);
    header->addLayout(titleColumn);
    header->addWidget(m_forward, 0, Qt::AlignVCenter);
    header->addStretch(1);
    top->addLayout(header);
    top->addSpacing(8);

    m_standingBox = new QWidget(m_top);
    m_standingBox->setObjectName(QStringLiteral("day.standing"));
    m_standingLayout = new QVBoxLayout(m_standingBox);
    m_standingLayout->setContentsMargins(16, 0, 16, 0);
    m_standingLayout->setSpacing(3);
    top->addWidget(m_standingBox);

    m_banner = new QWidget(m_top);
    m_banner->setObjectName(QStringLiteral("day.banner"));
    auto *banner = new QHBoxLayout(m_banner);
    banner->setContentsMargins(16, 3, 16, 0);
    banner->setSpacing(8);
    auto *mark = TextBlock::label(L(QStringLiteral("標")), Kiv::font(11, Kiv::Design::serif),
                                  Tone{Kiv::Colour::inkGhost}, m_banner);
    // The mark keeps its width; the question beside it gives way by wrapping.
    mark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    banner->addWidget(mark, 0, Qt::AlignTop);
    InkLook look = DayStyle::text(12, Kiv::Colour::indigo, 1.0, Kiv::Design::serif);
    // The question reads whole at every text size: it wraps rather than
    // being cut where the page is narrow.
    m_bannerButton = new WrappingButton(QString(), look, m_banner, Qt::AlignLeft);
    m_bannerButton->setObjectName(QStringLiteral("day.sweepBanner"));
    m_bannerButton->setCursor(Qt::PointingHandCursor);
    banner->addWidget(m_bannerButton);
    banner->addWidget(new SymbolLabel(Symbol::chevronRight, 8 * Kiv::scale(), Tone{Kiv::Colour::indigo}, m_banner));
    banner->addStretch(1);
    // The banner begins the sweep itself, on the sweep's own model.
    connect(m_bannerButton, &InkButton::clicked, this, [this] { m_sweep.begin(); });
    top->addWidget(m_banner);
    column->addWidget(m_top);
}

bool DayView::isPastDay() const
{
    return m_page.isPastDay();
}

bool DayView::isToday() const
{
    return m_page.isToday();
}

void DayView::setDay(const QDate &day)
{
    m_page.setDay(day);
}

void DayView::move(int days)
{
    m_page.move(days);
}

void DayView::scheduleRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    // Queued: an action of a row may lead here while that row is handling it.
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

void DayView::refresh()
{
    m_refreshQueued = false;
    const DayPageModel::Shown shown = m_page.shown();
    m_title->setText(shown.title);
    m_title->setTone(Tone{shown.today ? Kiv::Colour::ink : Kiv::Colour::inkSoft});
    m_toToday->setVisible(!shown.today);
    m_keysHint->setVisible(shown.today);
    refreshStanding(shown.standing);
    m_banner->setVisible(shown.sweepBanner.has_value());
    if (shown.sweepBanner) {
        m_bannerButton->setText(*shown.sweepBanner);
        if (const QString name = L(QStringLiteral("四九日を始める")); m_bannerButton->accessibleName() != name)
            m_bannerButton->setAccessibleName(name);
    }

    m_morning->setLook(shown.morning);
    m_evening->setLook(shown.evening);
    m_morning->setExample(m_morningExample);
    m_evening->setExample(m_eveningExample);

    m_line->refresh(&m_actions);
}

void DayView::showCards()
{
    // The model's lines (a card the user is typing in keeps its own), and
    // new examples each time the page is opened.
    if (m_examplesOpening != m_page.openings()) {
        m_examplesOpening = m_page.openings();
        m_morningExample = randomOf(DayQuestion::buildMorningExamples());
        m_eveningExample = randomOf(DayQuestion::buildEveningExamples());
    }
    for (auto [card, text] : {std::pair{m_morning, m_page.intention()}, std::pair{m_evening, m_page.reflection()}})
        if (card->text() != text)
            card->setText(text);
}

void DayView::refreshStanding(const QList<DayPageRules::StandingLine> &lines)
{
    if (m_standingBuilt && lines == m_standing)
        return;
    m_standingBuilt = true;
    m_standing = lines;
    m_mindNote = nullptr;
    m_mindRow = nullptr;
    while (QLayoutItem *item = m_standingLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const DayPageRules::StandingLine &line : lines) {
        auto *row = new QWidget(m_standingBox);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto *mark =
            TextBlock::label(L(line.mark), Kiv::font(11, Kiv::Design::serif), Tone{Kiv::Colour::inkGhost}, row);
        mark->setMinimumWidth(mark->sizeHint().width()); // the mark stays whole; the text gives way
        h->addWidget(mark, 0, Qt::AlignBottom);
        const bool mind = line.mark == QStringLiteral("心");
        if (mind) {
            row->setObjectName(QStringLiteral("day.mindLine"));
            InkButton *b =
                DayStyle::button(line.text, DayStyle::text(12, Kiv::Colour::inkSoft, 1.0, Kiv::Design::serif),
                                 QStringLiteral("day.mind"), row);
            b->setToolTip(L(QStringLiteral("三心とは")));
            // A long line at a large text scale is cut short with an
            // ellipsis rather than widening the window (the note it opens
            // holds the whole of it).
            b->setMinimumWidth(
                int(std::ceil(QFontMetricsF(b->look().font).horizontalAdvance(QStringLiteral("三心…")))));
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            LayoutRole::setMayElide(b);
            h->addWidget(b, 0, Qt::AlignBottom);
            // The same note as the footer's, for the mind of the shown day,
            // below the line; the whole row opens it.
            auto *note = new SanshinNotePresenter(m_mind, m_context, row);
            m_mindNote = note;
            m_mindRow = row;
            row->installEventFilter(this);
            connect(b, &InkButton::clicked, this, [this] { openMindNote(); });
        } else {
            auto *text =
                TextBlock::label(line.text, Kiv::font(12, Kiv::Design::serif), Tone{Kiv::Colour::inkFaint}, row);
            text->setObjectName(line.mark == QStringLiteral("標") ? QStringLiteral("day.guideLine")
                                                                  : QStringLiteral("day.morningLine"));
            LayoutRole::setMayElide(text); // one line, cut at its tail
            h->addWidget(text, 1, Qt::AlignBottom);
        }
        h->addStretch(mind ? 1 : 0);
        m_standingLayout->addWidget(row);
        // Shown now, not at the layout's queued show: the block has its
        // height before the page scrolls to the hour.
        if (m_standingBox->isVisible())
            row->show();
    }
}

void DayView::scrollToNow()
{
    if (!m_scroll || !m_page.isToday())
        return;
    const int target = DayPageRules::scrollHour(Clock::current().now().toLocalTime().time().hour());
    SlotRow *row = m_line->row(target);
    if (!row)
        return;
    // The page as it will stand: what refresh() changed (the standing
    // lines above, the cards' heights at the viewport's width) is laid out
    // first, or the rows move once it is and the hour leaves the middle.
    QWidget *page = m_scroll->widget();
    for (int pass = 0; pass < 3; ++pass) {
        if (layout())
            layout()->activate();
        const int width = m_scroll->viewport()->width();
        const int height = page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
        page->resize(width, std::max(height, m_scroll->viewport()->height()));
        if (page->layout())
            page->layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    const QPoint at = row->mapTo(m_scroll->widget(), QPoint(0, row->height() / 2));
    m_scroll->verticalScrollBar()->setValue(at.y() - m_scroll->viewport()->height() / 2);
}

void DayView::appear()
{
    if (m_scroll)
        m_scroll->setFocus(Qt::OtherFocusReason);
    m_page.setInSight(true);
    // After the layout has placed the rows.
    QMetaObject::invokeMethod(
        this,
        [this] {
            refresh();
            scrollToNow();
        },
        Qt::QueuedConnection);
}

void DayView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_context.snapshot) {
        m_page.setInSight(true);
        return;
    }
    appear();
}

void DayView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_page.setInSight(false);
}

void DayView::openMindNote()
{
    if (m_mindNote)
        m_mindNote->open(Isshin::of(m_page.day()));
}

bool DayView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mindRow && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_mindRow->rect().contains(mouse->position().toPoint())) {
            openMindNote();
            return true;
        }
    }
    if (watched == m_scroll && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Left) {
                move(-1);
                return true;
            }
            if (key->key() == Qt::Key_Right) {
                move(1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DayView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Kiv::paper());
    const QRect top = m_top->geometry();
    p.fillRect(top, Kiv::paperRaised());
    p.fillRect(QRectF(0, top.bottom() + 1 - 1, width(), 1), Kiv::hairline(0.6));
}

QWidget *DayView::openSheet() const
{
    return m_sheet.data();
}

void DayView::showSheet(DaySheet *sheet, const std::optional<QUuid> &edited)
{
    if (m_sheet)
        m_sheet->close();
    m_sheet = sheet;
    // Closed, the sheet hands the keyboard back to what opened it (the
    // free half hour, the entry), or to what was drawn in its place once
    // the page has redrawn what the sheet changed; else to the page, so the
    // arrows step the days again.
    const FocusReturn opener = FocusReturn::opener(window());
    // What the sheet places on the day is new when it closes: the keyboard
    // goes on from it, in sight.
    QList<QUuid> before;
    const DayPageModel::Line line = m_page.line();
    for (const DayPlan &plan : line.plans)
        before << plan.id;
    for (const DayDeed &deed : line.deeds)
        before << deed.id;
    connect(sheet, &QDialog::finished, this, [this, opener, before, edited] {
        // At once, before the window takes the keyboard back: it gives it
        // to the new entry, not first to the opening that it filled.
        if (m_refreshQueued)
            refresh();
        if (focusPlaced(before))
            return;
        // A plan or deed edited (moved, given a time, renamed) is drawn
        // anew where it now stands: the keyboard goes with it.
        if (edited && focusEntry(*edited))
            return;
        QMetaObject::invokeMethod(
            this,
            [this, opener] {
                if (!opener.giveBack() && m_scroll)
                    m_scroll->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    });
    sheet->open();
}

bool DayView::focusPlaced(const QList<QUuid> &before)
{
    for (const DayPlan &plan : m_page.line().plans) {
        if (before.contains(plan.id))
            continue;
        QWidget *target = nullptr;
        for (PlanItem *item : m_line->findChildren<PlanItem *>())
            if (item->plan().id == plan.id)
                target = item;
        for (UntimedPlanRow *row : m_line->findChildren<UntimedPlanRow *>())
            if (row->plan().id == plan.id) {
                // Its first button ("Begin with this").
                const QList<QWidget *> stops = ReadingOrder::stops(row);
                target = stops.value(0);
            }
        if (!target)
            return false;
        target->setFocus(Qt::OtherFocusReason);
        scrollTo(target);
        // The sheet closed with no word of what it did: a reader is told.
        Announcer::of(this)->announce(DayItemTexts::placed(plan, m_page.dayMoment()));
        return true;
    }
    for (DeedItem *item : m_line->findChildren<DeedItem *>())
        if (item->opens() && !before.contains(item->deed().id)) {
            item->setFocus(Qt::OtherFocusReason);
            scrollTo(item);
            return true;
        }
    return false;
}

bool DayView::focusEntry(const QUuid &id)
{
    QWidget *target = nullptr;
    for (PlanItem *item : m_line->findChildren<PlanItem *>())
        if (item->plan().id == id && !item->isHidden())
            target = item;
    for (UntimedPlanRow *row : m_line->findChildren<UntimedPlanRow *>())
        if (row->plan().id == id && !row->isHidden())
            target = ReadingOrder::stops(row).value(0);
    for (DeedItem *item : m_line->findChildren<DeedItem *>())
        if (item->deed().id == id && item->opens() && !item->isHidden())
            target = item;
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    scrollTo(target);
    return true;
}

void DayView::scrollTo(QWidget *entry)
{
    // Where an entry drawn just now stands is known once the page is laid out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ReadingOrder::scrollIntoView(entry);
}

void DayView::openPicker(DayLine::Opening gap, bool asDeed)
{
    auto *picker = new PlacePicker(
        m_page, m_context.snapshot, gap, asDeed, m_page.nowForSheets(),
        [this](const std::optional<LocalTask> &task, bool isDaily, int start, int minutes, bool deed) {
            place(task, isDaily, start, minutes, deed);
        },
        this);
    showSheet(picker);
}

void DayView::place(const std::optional<LocalTask> &task, bool isDaily, int start, int minutes, bool asDeed)
{
    m_page.place(task, isDaily, start, minutes, asDeed);
}

void DayView::openPlanEditor(const DayPlan &plan)
{
    const QUuid id = plan.id;
    auto *editor = new PlanEditor(
        plan, 1440, m_page.nowForSheets(), [this, id](int start, int minutes) { m_page.movePlan(id, start, minutes); },
        [this, id] { m_page.removePlan(id); }, this);
    showSheet(editor, id);
}

void DayView::openDeedEditor(const DayDeed &deed)
{
    const QUuid id = deed.id;
    auto *editor = new DeedEditor(
        deed, [this, id](const QString &title, int start, int minutes) { m_page.editDeed(id, title, start, minutes); },
        [this, id] { m_page.removeDeed(id); }, this);
    showSheet(editor, id);
}

void DayView::askToRemove(const DayDeed &deed)
{
    auto *sheet = new DaySheet(QStringLiteral("day.removeDeed"), 12, this);
    sheet->setWindowTitle(L(QStringLiteral("この記録を消しますか")));
    sheet->column()->addWidget(TextBlock::label(L(QStringLiteral("この記録を消しますか")),
                                                Kiv::font(15, Kiv::Design::serif), Tone{Kiv::Colour::ink}, sheet));
    sheet->column()->addWidget(
        new TextBlock(DayItemTexts::deleteMessage(deed), Kiv::font(12), Tone{Kiv::Colour::inkSoft}, sheet));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    InkButton *cancel = DayStyle::button(L(QStringLiteral("やめる")), DayStyle::text(12, Kiv::Colour::inkSoft),
                                         QStringLiteral("day.removeDeed.cancel"), sheet);
    InkButton *remove = DayStyle::button(L(QStringLiteral("消す")), DayStyle::text(13, Kiv::Colour::vermilion),
                                         QStringLiteral("day.removeDeed.remove"), sheet);
    buttons->addWidget(cancel);
    buttons->addSpacing(8);
    buttons->addWidget(remove);
    sheet->column()->addLayout(buttons);
    const QUuid id = deed.id;
    connect(cancel, &InkButton::clicked, sheet, &QDialog::reject);
    connect(remove, &InkButton::clicked, sheet, [this, sheet, id] {
        m_actions.removeDeed(id);
        sheet->accept();
    });
    showSheet(sheet);
}
