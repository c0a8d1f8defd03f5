#include "views/tasks/TodoListView.h"

#include "core/L.h"
#include "model/RootTab.h"
#include "sources/LocalTaskSource.h"
#include "model/TaskListModel.h"
#include "views/ink/Announcer.h"
#include "views/ink/EnsoMark.h"
#include "views/ink/HairlineRule.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/Motion.h"
#include "views/ink/PaperSheet.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/ReadingOrder.h"
#include "views/tasks/TaskRowDrag.h"
#include "views/ink/Reveal.h"
#include "views/ink/SymbolLabel.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/ClosedArchive.h"
#include "model/TodoGroups.h"
#include "platform/access/AtSpiSupplement.h"
#include "views/tasks/TodoRow.h"
#include "views/tasks/TodoRowPool.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <limits>
#include <utility>
#include <algorithm>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Paints behind a widget's children across its whole rectangle (the
// composer's sheet, the invitation's dot) and repaints it as the focus moves.
class Sheet : public QObject
{
public:
    using Paint = std::function<void(QPainter &, const QRectF &)>;
    Sheet(QWidget *on, Paint paint)
        : QObject(on)
        , m_paint(std::move(paint))
    {
        on->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            auto *w = static_cast<QWidget *>(watched);
            QPainter painter(w);
            painter.setRenderHint(QPainter::Antialiasing);
            m_paint(painter, QRectF(w->rect()));
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            static_cast<QWidget *>(parent())->update();
        }
        return false;
    }

private:
    Paint m_paint;
};

// The heading of a date group: its title and a hairline to the right.
QWidget *sectionTitle(int rank)
{
    auto *title = new QWidget;
    title->setObjectName(QStringLiteral("tasks.section%1").arg(rank));
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(18, 12, 18, 2);
    row->setSpacing(8);
    // The group titles of the task order, read in the language of the moment.
    static const char *const titles[] = {"日を過ぎたもの", "今日のうちに", "これから", "日を決めない"};
    auto *text = TextBlock::label(L(QString::fromUtf8(titles[std::clamp(rank, 0, 3)])),
                                  Kiv::tracked(Kiv::font(12), 2.0, 0.24), {Kiv::Colour::inkSoft});
    text->setObjectName(QStringLiteral("tasks.sectionTitle"));
    InkAccessible::setHeading(text, 2); // a reader moves from group to group
    text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(text);
    auto *rule = new HairlineRule(0.7);
    row->addWidget(rule, 1, Qt::AlignVCenter);
    return title;
}

// A button whose whole rectangle is pressed: the invitation to the sweep.
class WholeButton : public QAbstractButton
{
public:
    WholeButton()
    {
        // As narrow as its texts can wrap, not as wide as they are.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        PaperSheet::paint(painter, rect(), 8, Kiv::paperRaised(), hasFocus() ? Kiv::indigo(0.6) : Kiv::hairline());
    }
};

} // namespace

TodoListView::TodoListView(const ViewContext &context, TaskListModel &list, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_list(list)
{
    setObjectName(QStringLiteral("tasks.list"));
    connect(&m_composerFocus, &Animation::stepped, this, [this] { m_composerBox->update(); });
    connect(&m_scrollMotion, &Animation::stepped, this,
            [this] { m_scroll->verticalScrollBar()->setValue(int(std::round(m_scrollMotion.value()))); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);

    // The composer.
    m_composerBox = new QWidget;
    m_composerBox->setObjectName(QStringLiteral("tasks.composerBox"));
    auto *composer = new QHBoxLayout(m_composerBox);
    composer->setContentsMargins(14, 10, 14, 10);
    composer->setSpacing(10);
    auto *plus = new SymbolLabel(Symbol::plus, 10 * Kiv::scale(), {Kiv::Colour::inkFaint});
    plus->setWeight(SymbolWeight::light);
    composer->addWidget(plus);
    const QString placeholder = L(QStringLiteral("なすことを書く"));
    if (m_context.snapshot) {
        auto *still = TextBlock::label(placeholder, Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::inkFaint});
        still->setObjectName(QStringLiteral("tasks.composer"));
        composer->addWidget(still, 1);
    } else {
        m_composer = new PlainLineEdit;
        m_composer->setObjectName(QStringLiteral("tasks.composer"));
        m_composer->setFont(Kiv::font(13, Kiv::Design::serif));
        m_composer->setPlaceholderText(placeholder);
        m_composer->setAccessibleName(placeholder);
        connect(m_composer, &QLineEdit::returnPressed, this, &TodoListView::commitDraft);
        // What Return does, as an action: voice control and switch access
        // add the task without a key.
        AtSpiSupplement::addAction(m_composer, L(QStringLiteral("足す")), [this] { commitDraft(); });
        composer->addWidget(m_composer, 1);
    }
    new Sheet(m_composerBox, [this](QPainter &p, const QRectF &r) {
        PaperSheet::paint(p, r, 9, Kiv::paperRaised(0.6),
                          Motion::mix(Kiv::hairline(0.6), Kiv::indigo(0.5), m_composerFocus.value()));
    });
    // The outline moves to indigo and back over 0.15 s (ease-out) as the
    // field takes and gives up the keyboard.
    if (m_composer)
        m_composer->installEventFilter(this);
    auto *composerPad = new QHBoxLayout;
    composerPad->setContentsMargins(12, 0, 12, 6);
    composerPad->addWidget(m_composerBox);
    column->addLayout(composerPad);

    // The invitation to the sweep.
    auto *sweep = new WholeButton;
    sweep->setObjectName(QStringLiteral("tasks.sweepInvitation"));
    sweep->setAccessibleName(L(QStringLiteral("今日は四九日（しくにち）")));
    auto *sweepRow = new QHBoxLayout(sweep);
    sweepRow->setContentsMargins(12, 10, 12, 10);
    sweepRow->setSpacing(8);
    auto *dot = new QWidget;
    dot->setFixedSize(4, 4);
    new Sheet(dot, [](QPainter &p, const QRectF &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(Kiv::vermilion());
        p.drawEllipse(r);
    });
    sweepRow->addWidget(dot);
    auto *sweepText = new QVBoxLayout;
    sweepText->setSpacing(1);
    // Both lines wrap in a narrow window at a large text scale.
    for (TextBlock *line :
         {TextBlock::label(L(QStringLiteral("今日は四九日（しくにち）")), Kiv::font(13, Kiv::Design::serif),
                           {Kiv::Colour::ink}),
          TextBlock::label(L(QStringLiteral("作務を払う日です")), Kiv::font(10), {Kiv::Colour::inkFaint})}) {
        line->setMaxLines(3);
        sweepText->addWidget(line);
    }
    sweepRow->addLayout(sweepText, 1);
    sweepRow->addSpacing(6);
    sweepRow->addWidget(TextBlock::label(L(QStringLiteral("払う")), Kiv::font(12), {Kiv::Colour::indigo}));
    for (QWidget *w : sweep->findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    sweep->setFocusPolicy(Qt::StrongFocus);
    connect(sweep, &QAbstractButton::clicked, this, &TodoListView::sweepRequested);
    m_sweep = new QWidget;
    auto *sweepPad = new QHBoxLayout(m_sweep);
    sweepPad->setContentsMargins(12, 0, 12, 8);
    sweepPad->addWidget(sweep);
    column->addWidget(m_sweep);

    m_pages = new QStackedWidget;
    column->addWidget(m_pages, 1);

    // The empty state.
    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("tasks.emptyState"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setSpacing(8);
    empty->addStretch(1);
    empty->addWidget(new EnsoMark(52, 0.4), 0, Qt::AlignHCenter);
    empty->addSpacing(4);
    const auto centred = [](TextBlock *label) {
        label->setAlignment(Qt::AlignCenter);
        label->setMaxLines(3); // the lines wrap in a narrow window
        return label;
    };
    empty->addWidget(centred(TextBlock::label(L(QStringLiteral("作務は、まだありません")),
                                              Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::inkSoft})));
    empty->addWidget(centred(TextBlock::label(L(QStringLiteral("上の欄に書くと、ここに並びます。")), Kiv::font(12),
                                              {Kiv::Colour::inkFaint})));
    empty->addSpacing(4);
    empty->addWidget(centred(
        TextBlock::label(L(QStringLiteral("日々くり返す行いは「行持」へ。")), Kiv::font(12), {Kiv::Colour::inkFaint})));
    empty->addStretch(1);
    m_pages->addWidget(m_empty);

    // The list.
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("tasks.scroll"));
    m_scroll->setAccessibleName(L(titleKey(RootTab::tasks)));
    // No Tab stop of its own: Tab goes from row to row, each scrolled into
    // view as it takes the focus (which builds the row after it).
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_context.snapshot)
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content is one tall sheet on which only the rows in view stand;
    // its height is that of every entry of the list.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("tasks.content"));
    m_scroll->setWidgetResizable(false);
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &TodoListView::place);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_pages->addWidget(m_scroll);

    for (int rank = 0; rank < 4; ++rank)
        m_sectionTitles << sectionTitle(rank);
    m_archives << new ClosedArchive(m_context, m_list, L(QStringLiteral("今日 終えたもの")), QString(),
                                    QStringLiteral("tasks.archiveToday"))
               << new ClosedArchive(m_context, m_list, L(QStringLiteral("これまでに終えたもの")), QString(),
                                    QStringLiteral("tasks.archivePast"))
               << new ClosedArchive(m_context, m_list, L(QStringLiteral("放下したもの")),
                                    L(QStringLiteral("ほうげ ・ 抱えているものを、いったん下ろす")),
                                    QStringLiteral("tasks.archiveSetAside"));

    m_connectHint = new QWidget;
    m_connectHint->setObjectName(QStringLiteral("tasks.connectHint"));
    auto *hint = new QHBoxLayout(m_connectHint);
    hint->setContentsMargins(18, 16, 18, 0);
    hint->setSpacing(6);
    // Wrapped where the list is narrow (the largest text in the least
    // window), never cut: its link stands beside it, centred on its lines.
    auto *hintText = new TextBlock(L(QStringLiteral("外の todo とも繋げます")), Kiv::font(12), {Kiv::Colour::inkFaint});
    hintText->setObjectName(QStringLiteral("tasks.connectHint.text"));
    hintText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    hint->addWidget(hintText);
    auto *settings = new InkButton(L(QStringLiteral("設定へ")),
                                   InkLook::plain(Kiv::font(12), {Kiv::Colour::indigo}, {Kiv::Colour::indigo}));
    settings->setObjectName(QStringLiteral("tasks.connectHint.settings"));
    connect(settings, &InkButton::clicked, this, &TodoListView::settingsRequested);
    hint->addWidget(settings);
    hint->addStretch(1);

    for (QWidget *title : m_sectionTitles) {
        title->setParent(m_content);
        title->hide();
    }
    for (ClosedArchive *archive : m_archives) {
        archive->setParent(m_content);
        archive->hide();
        connect(archive, &ClosedArchive::heightChanged, this, &TodoListView::place);
        // The keyboard that brought a task back goes with it to its row,
        // not to the next closed line, which a second key would bring back.
        connect(archive, &ClosedArchive::revived, this, [this, archive](const LocalTask &task) {
            if (ReadingOrder::holdsFocus(archive))
                m_arriving = LocalTaskSource::row(task).ref;
        });
    }
    m_connectHint->setParent(m_content);
    m_connectHint->hide();

    m_pool = new TodoRowPool(m_context, m_list, m_content, this);
    connect(m_pool, &TodoRowPool::closed, this, &TodoListView::standClosed);
    // A closed row standing for the keyboard goes once the keyboard leaves it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!m_closed.isEmpty())
            QMetaObject::invokeMethod(this, &TodoListView::letGoOfClosed, Qt::QueuedConnection);
    });

    connect(&m_list, &TaskListModel::changed, this, &TodoListView::scheduleReload);
    reload();
}

TodoListView::~TodoListView()
{
    disconnect(m_focusWatch);
    if (m_justAddedWait)
        Clock::current().cancel(m_justAddedWait);
    if (m_momentWait)
        Clock::current().cancel(m_momentWait);
}

TodoRow *TodoListView::rowOf(const TaskRef &ref) const
{
    return m_pool->find(ref);
}

void TodoListView::scheduleReload()
{
    // Never rebuilt inside the signal: the row whose action changed the
    // model may still be running its handler.
    if (m_reloadQueued)
        return;
    m_reloadQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A reload asked for directly in the meantime already showed the change.
            if (m_reloadQueued)
                reload();
        },
        Qt::QueuedConnection);
}

void TodoListView::reload()
{
    m_reloadQueued = false;
    TaskListModel::Content content = m_list.content();
    m_sweep->setVisible(content.offersSweep);

    m_groups = m_closed.shown(content.groups);
    for (int rank = 0; rank < int(m_open.size()); ++rank)
        m_open[rank] = TodoGroup{rank, {}};
    for (const TodoGroup &group : std::as_const(content.groups))
        m_open[std::clamp(group.rank, 0, 3)] = group;
    const QList<LocalTask> today = std::move(content.closed.onDay);
    const QList<LocalTask> before = std::move(content.closed.others);
    const QList<LocalTask> setAside = std::move(content.setDown);
    const bool empty = m_groups.isEmpty() && today.isEmpty() && before.isEmpty() && setAside.isEmpty();
    m_pages->setCurrentWidget(empty ? m_empty : static_cast<QWidget *>(m_scroll));
    // The empty page asks no room while the list shows: a short window
    // gives the list what the page can spare (a notice's room among it).
    const auto policy = empty ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    m_empty->setSizePolicy(policy, policy);

    // The entries in order: each group's title and rows, the archives, the hint.
    m_entries.clear();
    for (int g = 0; g < m_groups.size(); ++g) {
        m_entries.append({m_sectionTitles[m_groups[g].rank], g, -1});
        for (int i = 0; i < m_groups[g].tasks.size(); ++i)
            m_entries.append({nullptr, g, i});
    }
    m_archives[0]->setTasks(today);
    m_archives[1]->setTasks(before);
    m_archives[2]->setTasks(setAside);
    for (ClosedArchive *archive : m_archives) {
        if (archive->hasTasks())
            m_entries.append({archive, -1, -1});
        else
            archive->hide();
    }
    const bool hint = content.asksForReminders;
    if (hint)
        m_entries.append({m_connectHint, -1, -1});
    for (QWidget *title : m_sectionTitles)
        title->hide();
    m_connectHint->setVisible(hint);
    place();
    // Scrolled once the content has taken its new size, on a later turn.
    if (m_scrollPending)
        QMetaObject::invokeMethod(this, &TodoListView::scrollToJustAdded, Qt::QueuedConnection);
}

int TodoListView::rowHeight() const
{
    return TodoRow::rowHeight();
}

void TodoListView::place()
{
    const int width = m_scroll->viewport()->width();
    const int top = m_context.snapshot ? 0 : m_scroll->verticalScrollBar()->value();
    const int bottom = m_context.snapshot ? std::numeric_limits<int>::max() / 2 : top + m_scroll->viewport()->height();
    const int rowH = rowHeight();
    constexpr int kSpacing = 5;
    QSet<TaskRef> keep;
    QList<QWidget *> laidOut; // in the order shown
    TodoRow *arrived = nullptr;
    int y = 0;
    for (Entry &entry : m_entries) {
        int h = rowH;
        if (entry.widget) {
            h = entry.widget->hasHeightForWidth() ? entry.widget->heightForWidth(width)
                                                  : entry.widget->sizeHint().height();
            entry.widget->setGeometry(0, y, width, h);
            entry.widget->show();
            laidOut << entry.widget;
        } else {
            const ShownGroup &group = m_groups[entry.group];
            const ShownTask &task = group.tasks[entry.index];
            const TodoItem &item = task.item;
            TodoRow *existing = m_pool->find(item.ref);
            const bool inView = y + h >= top - rowH && y <= bottom + rowH;
            const bool justWritten = m_justAdded && *m_justAdded == item.ref;
            const bool arriving = m_arriving && *m_arriving == item.ref;
            // Rows out of view are not built; one that holds view state of
            // its own (a popover, a rename, the new task) is kept.
            if (inView || justWritten || arriving || (existing && existing->holdsState())) {
                TodoRow *row = m_pool->row(item, m_open[std::clamp(group.rank, 0, 3)], justWritten);
                row->setDone(task.done);
                row->setGeometry(0, y, width, h);
                row->setVisible(inView || arriving || row->holdsState());
                if (arriving)
                    arrived = row;
                keep << item.ref;
                laidOut << row;
            }
        }
        entry.y = y;
        entry.height = h;
        y += h + kSpacing;
    }
    // The keyboard on a row that goes is handed on before the row hides.
    // The window's own focus, which it keeps while another window (a
    // screen reader's, a popup) has the keyboard for a moment.
    if (QWidget *focus = window()->focusWidget(); focus && isVisible()) {
        for (QWidget *w = focus->parentWidget(); w && w != m_content; w = w->parentWidget()) {
            if (auto *row = qobject_cast<TodoRow *>(w); row && !keep.contains(row->item().ref)) {
                keepFocusFrom(row, laidOut);
                break;
            }
        }
    }
    m_pool->keepOnly(keep);
    keepChildOrder(laidOut);
    const int total = std::max(0, y - kSpacing) + 10;
    if (m_content->width() != width || m_content->height() != total)
        m_content->resize(width, total);
    if (arrived) {
        m_arriving.reset();
        arrived->takeFocus();
        ReadingOrder::scrollIntoView(arrived);
    }
}

void TodoListView::keepChildOrder(const QList<QWidget *> &laidOut)
{
    // A screen reader goes over the rows in the order of the content's
    // children, not by their places: rows are kept by task and only laid out
    // anew, so after a move the children still stand in the old order.
    // Raising each in turn puts them in the order shown (stacking does not
    // matter: no two rows overlap).
    QList<QWidget *> current;
    for (QObject *child : m_content->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && laidOut.contains(w))
            current << w;
    if (current == laidOut)
        return;
    for (QWidget *w : std::as_const(laidOut))
        w->raise();
}

QList<QWidget *> TodoListView::shownInOrder() const
{
    QList<QWidget *> out;
    for (const Entry &entry : m_entries) {
        if (entry.widget) {
            out << entry.widget;
        } else if (TodoRow *row = m_pool->find(m_groups[entry.group].tasks[entry.index].item.ref)) {
            if (row->isVisibleTo(m_content))
                out << row;
        }
    }
    return out;
}

bool TodoListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_composer && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_composerFocus.startTo(m_composerBox, event->type() == QEvent::FocusIn ? 1 : 0, kComposerFocusMs,
                                Motion::easeOut());
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &TodoListView::place, Qt::QueuedConnection);
    // Closed rows stand while the pointer is over the list.
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Leave && !m_closed.isEmpty())
        QMetaObject::invokeMethod(this, &TodoListView::letGoOfClosed, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TodoListView::commitDraft()
{
    if (!m_composer)
        return;
    // The store trims the text and refuses a blank one; the field keeps it then.
    const std::optional<TodoItem> item = m_list.add(m_composer->text());
    if (!item)
        return;
    m_composer->clear();
    // The field stays with the user for the next task; a reader hears the
    // task went in.
    Announcer::of(this)->announce(L(QStringLiteral("「{0}」を書き入れました。"), item->title));
    m_justAdded = item->ref;
    m_scrollPending = true;
    if (m_justAddedWait)
        Clock::current().cancel(m_justAddedWait);
    const TaskRef ref = item->ref;
    m_justAddedWait = Clock::current().schedule(2500, [this, ref] {
        m_justAddedWait = 0;
        if (m_justAdded && *m_justAdded == ref) {
            m_justAdded.reset();
            scheduleReload();
        }
    });
    scheduleReload();
}

void TodoListView::scrollToJustAdded()
{
    m_scrollPending = false;
    if (!m_justAdded || m_context.snapshot)
        return;
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [this](const Entry &e) {
        return !e.widget && m_groups[e.group].tasks[e.index].item.ref == *m_justAdded;
    });
    if (entry == m_entries.end())
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int centre = entry->y + entry->height / 2 - m_scroll->viewport()->height() / 2;
    const int target = std::clamp(centre, bar->minimum(), bar->maximum());
    m_scrollMotion.start(m_scroll->viewport(), bar->value(), target, 350, Motion::easeOut());
}

void TodoListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the tab is shown the outside tasks are fetched again.
    if (!m_context.snapshot)
        m_list.reload();
}

void TodoListView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Out of sight, the closed rows have been left: the list is whole again
    // when it comes back.
    if (m_momentWait)
        Clock::current().cancel(std::exchange(m_momentWait, 0));
    if (m_closed.clear())
        scheduleReload();
}

void TodoListView::standClosed(const TodoItem &item)
{
    if (m_context.snapshot || !m_closed.close(m_groups, item.ref, Clock::current().nowMSecs()))
        return;
    if (TodoRow *row = m_pool->find(item.ref))
        row->setDone(true);
    waitForMoment();
}

void TodoListView::waitForMoment()
{
    // One wait at a time: the one set runs out first, and looks again.
    const qint64 left = m_closed.momentLeft(Clock::current().nowMSecs());
    if (left <= 0 || m_momentWait)
        return;
    m_momentWait = Clock::current().schedule(left, [this] {
        m_momentWait = 0;
        letGoOfClosed();
    });
}

void TodoListView::letGoOfClosed()
{
    if (m_closed.isEmpty())
        return;
    QWidget *viewport = m_scroll->viewport();
    const bool pointerOnList =
        viewport->isVisible() && viewport->rect().contains(viewport->mapFromGlobal(QCursor::pos()));
    std::optional<TaskRef> focused;
    for (QWidget *w = window()->focusWidget(); w; w = w->parentWidget())
        if (auto *row = qobject_cast<TodoRow *>(w)) {
            focused = row->item().ref;
            break;
        }
    if (m_closed.letGo(Clock::current().nowMSecs(), pointerOnList, focused))
        scheduleReload();
    waitForMoment();
}

void TodoListView::keepFocusFrom(TodoRow *leaving, const QList<QWidget *> &laidOut)
{
    // The task now where it stood, else the last one above it: the row
    // itself (its name), never its circle, which would close that task.
    const int at = leaving->y();
    TodoRow *above = nullptr;
    for (QWidget *w : laidOut) {
        auto *row = qobject_cast<TodoRow *>(w);
        if (!row || row->isDone())
            continue;
        if (row->y() >= at) {
            row->takeFocus();
            return;
        }
        above = row;
    }
    if (above)
        above->takeFocus();
    else if (m_composer)
        m_composer->setFocus(Qt::OtherFocusReason);
}
