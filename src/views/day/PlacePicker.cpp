/*
 * Builds the sheet that places a task into one free stretch of the day: a mode switch (plan or
 * deed), a timing switch for plans, a time-and-length chooser, a field for a typed title and a
 * list of tasks and daily practices. Every control change runs refresh, which derives the heading,
 * what is visible and the typed-title button from m_asDeed, m_dayOnly and the field's text.
 * rebuildList fills the list from the model's picker data, called from the constructor. A chosen
 * row goes to choose and a typed title to placeDraft; each hands the placement to the place
 * closure or the model and then accepts the dialog.
 */
#include "views/day/PlacePicker.h"

#include "core/L.h"
#include "model/DayPageModel.h"
#include "model/DayPageRules.h"
#include "model/PlacePickerRules.h"
#include "views/day/DayStyle.h"
#include "views/day/TimeAndLength.h"
#include "views/ink/HairlineRule.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/Motion.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/Reveal.h"
#include "views/ink/SegmentedControl.h"
#include "views/ink/TextBlock.h"
#include "views/ink/UndatedFold.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The typed title's frame: paper, rounded, a hairline around it.
class DraftFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the rounded outline stays
    // sharp and wholly inside the widget.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Kiv::hairline(), 1));
        p.setBrush(Kiv::paper());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// A task to choose: its title on one line from the leading edge, the whole
// row taking the click (Tab reaches it, Space and Return press it).
class TaskChoice : public QAbstractButton
{
public:
    // StrongFocus lets Tab reach the row, and WA_Hover together with the enter and leave repaints
    // below makes the hover colour follow the mouse.
    TaskChoice(const QString &title, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(title);
        setAccessibleName(title);
        setFont(Kiv::font(14, Kiv::Design::serif));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The width of 200 is only a hint, since the row expands horizontally; the height is one text
    // line plus 16 pixels.
    QSize sizeHint() const override { return QSize(200, int(Kiv::lineHeight(font())) + 16); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        // Hover and keyboard focus draw alike in indigo, so a keyboard user sees the same mark as
        // a mouse user.
        const bool hot = underMouse() || hasFocus();
        p.setPen(hot ? Kiv::indigo() : Kiv::ink());
        // Two pixels are kept from the right edge, and a title wider than the row is cut with an
        // ellipsis rather than wrapped.
        const QRect r = rect().adjusted(0, 0, -2, 0);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
};

} // namespace

// The controls are stacked top to bottom in the sheet's column; m_asDeed is seeded from
// asDeedAtFirst before any control is made, so the mode segment and the chooser's first choice
// agree.
PlacePicker::PlacePicker(DayPageModel &page, bool still, DayLine::Opening gap, bool asDeedAtFirst,
                         std::optional<int> now, Place place, QWidget *parent)
    : DaySheet(QStringLiteral("day.placePicker"), 12, parent)
    , m_page(page)
    , m_gap(gap)
    , m_now(now)
    , m_place(std::move(place))
    , m_asDeed(asDeedAtFirst)
{
    m_mode = new SegmentedControl({L(QStringLiteral("予定")), L(QStringLiteral("したこと"))}, this);
    m_mode->setObjectName(QStringLiteral("place.mode"));
    m_mode->setAccessibleName(L(QStringLiteral("予定")) + QStringLiteral(" / ") + L(QStringLiteral("したこと")));
    m_mode->setCurrentIndex(m_asDeed ? 1 : 0);
    column()->addWidget(m_mode, 0, Qt::AlignLeft);

    m_title = TextBlock::label(QString(), Kiv::font(16, Kiv::Design::serif), Tone{Kiv::Colour::ink}, this);
    m_title->setObjectName(QStringLiteral("place.title"));
    column()->addWidget(m_title);

    // The timing switch serves plans only; refresh hides it in deed mode, but m_dayOnly keeps its
    // value, so the choice comes back when plan mode is picked again.
    m_timing = new SegmentedControl({L(QStringLiteral("時刻を決める")), L(QStringLiteral("日だけ置く"))}, this);
    m_timing->setObjectName(QStringLiteral("place.timing"));
    m_timing->setAccessibleName(L(QStringLiteral("時刻を決める")) + QStringLiteral(" / ")
                                + L(QStringLiteral("日だけ置く")));
    column()->addWidget(m_timing, 0, Qt::AlignLeft);

    m_dayOnlyNote = new TextBlock(L(QStringLiteral("時刻はあとで。帯の上に、時刻待ちとして並びます。")), Kiv::font(11),
                                  Tone{Kiv::Colour::inkFaint}, this);
    m_dayOnlyNote->setObjectName(QStringLiteral("place.dayOnlyNote"));
    m_dayOnlyNote->setBreaksByPhrase(true);
    column()->addWidget(m_dayOnlyNote);

    m_chooser = new TimeAndLength(QStringLiteral("place"), this);
    // The first start and length come from the rules for this gap, the present minute and the
    // mode; the chooser's upper limit is the gap's end, so a gap starting at 600 and lasting 90
    // gives 690.
    const PlacePickerRules::Choice first = PlacePickerRules::initial(gap, now, m_asDeed);
    m_chooser->set(first.start, first.minutes, gap.start + gap.minutes);
    column()->addWidget(m_chooser);
    column()->addWidget(new HairlineRule(1.0, this));

    auto *draftRow = new QHBoxLayout;
    draftRow->setSpacing(8);
    auto *frame = new DraftFrame(this);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(8, 6, 8, 6);
    m_draft = new PlainLineEdit(frame);
    m_draft->setObjectName(QStringLiteral("place.draft"));
    m_draft->setFont(Kiv::font(13, Kiv::Design::serif));
    m_draft->setPlaceholderText(L(QStringLiteral("その場で書く")));
    m_draft->setAccessibleName(L(QStringLiteral("その場で書く")));
    frameLayout->addWidget(m_draft);
    draftRow->addWidget(frame, 1);
    m_placeDraft = DayStyle::button(L(QStringLiteral("置く")), DayStyle::text(12, Kiv::Colour::indigo),
                                    QStringLiteral("place.placeDraft"), this);
    draftRow->addWidget(m_placeDraft);
    column()->addLayout(draftRow);

    m_draftNote = new TextBlock(QString(), Kiv::font(10), Tone{Kiv::Colour::inkFaint}, this);
    m_draftNote->setObjectName(QStringLiteral("place.draftNote"));
    m_draftNote->setBreaksByPhrase(true);
    column()->addWidget(m_draftNote);

    // The list widget is made without a parent; adding it to the column or setting it into the
    // scroll area reparents it.
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("place.list"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // A still sheet shows every row at full height and leaves m_scroll null, which rebuildList
    // checks; otherwise the list scrolls inside a box capped at 220 scaled pixels.
    if (still) {
        column()->addWidget(m_list);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("place.scroll"));
        m_scroll->setAccessibleName(L(QStringLiteral("作務から選ぶ")));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setMaximumHeight(int(220 * Kiv::scale()));
        m_scroll->viewport()->setAutoFillBackground(false);
        m_list->setAutoFillBackground(false);
        m_scroll->setWidget(m_list);
        column()->addWidget(m_scroll);
    }

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    InkButton *cancel = DayStyle::button(L(QStringLiteral("やめる")), DayStyle::text(12, Kiv::Colour::inkSoft),
                                         QStringLiteral("place.cancel"), this);
    bottom->addWidget(cancel);
    column()->addLayout(bottom);

    // Mode changes go through setAsDeed, which may reshape the chosen time; timing changes only
    // flip the flag and redraw.
    connect(m_mode, &SegmentedControl::currentChanged, this, [this](int i) { setAsDeed(i == 1); });
    connect(m_timing, &SegmentedControl::currentChanged, this, [this](int i) {
        m_dayOnly = i == 1;
        refresh();
    });
    // Each keystroke reruns refresh, so the place button enables and dims with the field's
    // content.
    connect(m_draft, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Return in the field and the place button share one path.
    connect(m_draft, &QLineEdit::returnPressed, this, &PlacePicker::placeDraft);
    connect(m_placeDraft, &InkButton::clicked, this, &PlacePicker::placeDraft);
    connect(cancel, &InkButton::clicked, this, &QDialog::reject);
    // The list is built before the first refresh; refresh never touches the list.
    rebuildList();
    refresh();
    // The keyboard starts in the one text field: what is typed at once is
    // the title, not keys lost on the first segment.
    m_draft->setFocus(Qt::OtherFocusReason);
}

// Both getters read through to the chooser, so they report what is on screen now.
int PlacePicker::start() const
{
    return m_chooser->start();
}

int PlacePicker::minutes() const
{
    return m_chooser->minutes();
}

void PlacePicker::setAsDeed(bool asDeed)
{
    // The early return makes a call with an unchanged mode do nothing; refresh writes the mode
    // index back, and any change signal from that lands here and stops.
    if (asDeed == m_asDeed)
        return;
    m_asDeed = asDeed;
    // Only the move to plan mode reshapes the chosen time, through the plan rules for this gap and
    // present minute; the move to deed mode keeps what was chosen.
    if (!asDeed) {
        const PlacePickerRules::Choice c =
            PlacePickerRules::toPlan({m_chooser->start(), m_chooser->minutes()}, m_gap, m_now);
        m_chooser->set(c.start, c.minutes, m_gap.start + m_gap.minutes);
    }
    refresh();
}

void PlacePicker::refresh()
{
    m_mode->setCurrentIndex(m_asDeed ? 1 : 0);
    m_timing->setCurrentIndex(m_dayOnly ? 1 : 0);
    // Deed mode takes precedence over the day-only flag for the heading, since timing is hidden
    // then.
    m_title->setText(m_asDeed    ? L(QStringLiteral("行ったこととして書く"))
                     : m_dayOnly ? L(QStringLiteral("この日に置く"))
                                 : L(QStringLiteral("ここに置く")));
    // A reader names the sheet by what it says at its head.
    setWindowTitle(m_title->text());
    m_timing->setVisible(!m_asDeed);
    // The chooser and the day-only note never show together: a day-only plan has no time to
    // choose.
    const bool dayOnlyPlan = !m_asDeed && m_dayOnly;
    m_dayOnlyNote->setVisible(dayOnlyPlan);
    m_chooser->setVisible(!dayOnlyPlan);
    // The button tests blanks and tabs only; placing trims line breaks too.
    QString draft = m_draft->text();
    draft.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    const bool canPlace = !draft.isEmpty();
    m_placeDraft->setEnabled(canPlace);
    // The dimmed look is set by hand in the ghost tone, alongside setEnabled.
    m_placeDraft->setLook(DayStyle::text(12, canPlace ? Kiv::Colour::indigo : Kiv::Colour::inkGhost));
    // The note matches placeDraft's two branches: a deed's typed title is kept nowhere as a task,
    // a plan's is added to the tasks.
    m_draftNote->setText(m_asDeed ? L(QStringLiteral("書いたものは、記録に残ります。作務には入りません。"))
                                  : L(QStringLiteral("書いたものは、作務にも入ります。")));
}

void PlacePicker::rebuildList()
{
    // Old rows, headings, rules and the fold are deleted before the model is read again, both the
    // widget and any nested layout of each item.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    const DayPageModel::Picker picker = m_page.picker();
    const PlacePickerRules::Split &split = picker.tasks;
    addSection(m_listLayout, m_list, L(QStringLiteral("作務")), split.shown, false);
    auto *fold = new UndatedFold(m_list);
    fold->setObjectName(QStringLiteral("place.undatedFold"));
    // The fold shows how many tasks are undated and starts open or shut from m_showsUndated, which
    // outlives a rebuild.
    fold->set(int(split.folded.size()), m_showsUndated);
    m_listLayout->addWidget(fold);
    // The undated tasks stand ready under the fold, which shows and hides
    // them with its motion.
    auto *folded = new QWidget;
    auto *foldedLayout = new QVBoxLayout(folded);
    foldedLayout->setContentsMargins(0, 0, 0, 0);
    foldedLayout->setSpacing(0);
    addSection(foldedLayout, folded, QString(), split.folded, false);
    auto *undated = new Reveal(folded, m_list);
    undated->setObjectName(QStringLiteral("place.undated"));
    undated->setMotion(UndatedFold::kMotionMs, Motion::easeOut());
    // The first state is set without motion, and an empty folded list is never shown even if the
    // fold was left open.
    undated->setShownNow(m_showsUndated && !split.folded.isEmpty());
    m_listLayout->addWidget(undated);
    // Opening or shutting is remembered in m_showsUndated and played with motion; the connection
    // ends with the undated widget.
    connect(fold, &UndatedFold::openChanged, undated, [this, undated](bool open) {
        m_showsUndated = open;
        undated->setShown(open);
    });
    const QList<LocalTask> &daily = picker.practices;
    addSection(m_listLayout, m_list, L(QStringLiteral("行持")), daily, true);
    // The trailing stretch keeps the rows at the top when the list has more height than they need.
    m_listLayout->addStretch(1);
    // With nothing to choose the list area is empty: no box, no scroll bar.
    const bool any = !split.shown.isEmpty() || !split.folded.isEmpty() || !daily.isEmpty();
    (m_scroll ? static_cast<QWidget *>(m_scroll) : m_list)->setVisible(any);
}

// An empty task list adds nothing, not even its heading; an empty title skips the heading, as the
// folded section does. Each row is followed by a thin rule.
void PlacePicker::addSection(QVBoxLayout *into, QWidget *parent, const QString &title, const QList<LocalTask> &tasks,
                             bool daily)
{
    if (tasks.isEmpty())
        return;
    if (!title.isEmpty()) {
        auto *heading = TextBlock::label(title, Kiv::font(10), Tone{Kiv::Colour::inkFaint}, parent);
        // Marked as a level-2 heading so assistive tools can move between the sections.
        InkAccessible::setHeading(heading, 2);
        into->addWidget(heading);
    }
    for (const LocalTask &task : tasks) {
        auto *row = new TaskChoice(task.title, parent);
        row->setObjectName(daily ? QStringLiteral("place.daily") : QStringLiteral("place.task"));
        // The task is captured by value, so the row's click carries it whatever the model does
        // later; daily is passed on to the place closure unchanged.
        connect(row, &QAbstractButton::clicked, this, [this, task, daily] { choose(task, daily); });
        into->addWidget(row);
        into->addWidget(new HairlineRule(0.5, parent));
    }
}

// A day-only plan goes straight into the model; every other choice goes to the place closure with
// the length capped at the gap, so 45 minutes chosen in a 30-minute gap places 30. Either way the
// sheet closes.
void PlacePicker::choose(const LocalTask &task, bool daily)
{
    if (m_dayOnly && !m_asDeed)
        m_page.placeOnDay(task);
    else
        m_place(task, daily, m_chooser->start(), std::min(m_chooser->minutes(), m_gap.minutes), m_asDeed);
    accept();
}

void PlacePicker::placeDraft()
{
    // Line breaks are flattened and the ends trimmed; an empty result leaves the sheet open.
    const QString text = DayPageRules::oneLine(m_draft->text()).trimmed();
    if (text.isEmpty())
        return;
    const int minutes = std::min(m_chooser->minutes(), m_gap.minutes);
    if (m_asDeed) {
        // A deed's title only: the task is made for the call and stored nowhere.
        m_place(LocalTask::create(text), false, m_chooser->start(), minutes, true);
    } else {
        // A plan's typed title becomes a stored task first; if the model gives none back, nothing
        // is placed and the sheet stays open.
        const std::optional<LocalTask> task = m_page.addTask(text);
        if (!task)
            return;
        // The day-only flag is checked only in plan mode, after the task exists.
        if (m_dayOnly)
            m_page.placeOnDay(*task);
        else
            m_place(*task, false, m_chooser->start(), minutes, false);
    }
    accept();
}
