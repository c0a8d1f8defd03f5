/*
 * Builds and refreshes the action panel of one task row. The constructor lays out the title, the
 * begin button, a part for local tasks only (a holder for the placement chips and the due-day
 * chips) and a line of quiet buttons. It wires each button to the row's TaskRowModel, emitting
 * done() first wherever the panel should close. refresh() shows or hides these parts from the
 * model's Shown state, builds the PlaceDayChips on the first refresh that has a placement, and
 * sets each due chip's visibility, text and lit state. The due picker cases and the placement
 * calendar both leave through pickerAsked() with the part to pick.
 */
#include "views/tasks/TodoActionPanel.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "model/TaskPlacement.h"
#include "model/TaskRowModel.h"
#include "platform/desktop/Desktop.h"
#include "views/ink/MenuPlace.h"
#include "views/ink/ChipButton.h"
#include "views/ink/RadioGroup.h"
#include "views/ink/FlowLayout.h"
#include "views/ink/HairlineRule.h"
#include "views/ink/InkButton.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/PlaceDayChips.h"
#include "views/tasks/TodoRowMenu.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The plain 12-point look shared by the note, rename and open buttons; the object name lets each
// be found by name.
InkButton *quietButton(const QString &text, const QString &name)
{
    auto *button = new InkButton(text, InkLook::plain(Kiv::font(12), {Kiv::Colour::inkSoft}, {Kiv::Colour::ink}));
    button->setObjectName(name);
    return button;
}

QWidget *divider()
{
    auto *line = new HairlineRule;
    line->setObjectName(QStringLiteral("tasks.row.divider"));
    return line;
}

// A heading line of the panel: the heading and, when given, a smaller hint.
QLayout *headingLine(const QString &heading, const QString &hint)
{
    // The heading keeps its own size and both texts sit at the bottom edge; with no hint a stretch
    // takes the rest of the line, keeping the heading at the left.
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    auto *title = TextBlock::label(heading, Kiv::font(10), {Kiv::Colour::inkSoft});
    title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(title, 0, Qt::AlignBottom);
    if (!hint.isEmpty())
        line->addWidget(TextBlock::label(hint, Kiv::font(9), {Kiv::Colour::inkFaint}), 1, Qt::AlignBottom);
    else
        line->addStretch(1);
    return line;
}

} // namespace

TodoActionPanel::TodoActionPanel(const ViewContext &context, TaskRowModel &model)
    : m_context(context)
    , m_model(model)
{
    setObjectName(QStringLiteral("tasks.row.panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    m_title = TextBlock::label(QString(), Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::ink});
    m_title->setObjectName(QStringLiteral("tasks.row.panel.title"));
    // A long title wraps to at most two lines.
    m_title->setMaxLines(2);
    LayoutRole::setMayElide(m_title);
    column->addWidget(m_title);

    InkLook beginLook = InkLook::capsule(Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::paper}, {Kiv::Colour::paper},
                                         {Kiv::Colour::indigo}, {Kiv::Colour::indigo}, Tone::clear(), Tone::clear());
    beginLook.padding = QMarginsF(16, 7, 16, 7);
    auto *begin = new InkButton(L(QStringLiteral("これで始める")), beginLook);
    begin->setObjectName(QStringLiteral("tasks.row.panel.begin"));
    begin->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // done() goes out before begin(), so the panel is asked to close before the model acts; the
    // note and rename buttons keep the same order.
    connect(begin, &InkButton::clicked, this, [this] {
        emit done();
        m_model.begin();
    });
    column->addWidget(begin);

    // Everything only a local task has sits in this one widget, so refresh() hides it all with one
    // call.
    m_localPart = new QWidget;
    auto *local = new QVBoxLayout(m_localPart);
    local->setContentsMargins(0, 0, 0, 0);
    local->setSpacing(12);
    local->addWidget(divider());
    // Stays empty until refresh() meets a placement; its layout is made now so the chips can be
    // added into it later.
    m_placeHolder = new QWidget;
    auto *placeLayout = new QVBoxLayout(m_placeHolder);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    local->addWidget(m_placeHolder);

    auto *due = new QVBoxLayout;
    due->setSpacing(5);
    due->addLayout(headingLine(L(QStringLiteral("いつまでに")), QString()));
    // The chips wrap where a narrowed panel has no room for them in a line.
    auto *chips = new FlowLayout(5);
    // The due day is one of them: a radio group. The calendar chip opens a
    // picker instead of choosing, so it is a plain button beside it.
    auto *dueDay = new RadioGroup(this);
    // Called once per kind in the order shown below; each chip is kept with its kind in
    // m_dueChips, which refresh() walks to match the model's chips by kind.
    const auto addChip = [&](DueChip::Kind kind, const QString &name) {
        auto *chip = new ChipButton;
        chip->setObjectName(name);
        if (kind == DueChip::Kind::calendar) {
            chip->setSymbol(Symbol::calendar);
            chip->setName(L(QStringLiteral("暦から日を選ぶ")));
            // Named with its group, as the chips beside it: the placement
            // line has a calendar chip too.
            chip->setAccessibleName(
                L(QStringLiteral("{0}：{1}"), L(QStringLiteral("いつまでに")), L(QStringLiteral("暦から日を選ぶ"))));
            chip->setCheckable(false);
        } else {
            dueDay->add(chip);
        }
        connect(chip, &ChipButton::clicked, this, [this, kind] {
            switch (kind) {
            // Today and tomorrow set the due day as a day offset (0 and 1) and none clears it;
            // earlier, later and calendar all ask for the due-day picker.
            case DueChip::Kind::today:
                m_model.setDueIn(0);
                break;
            case DueChip::Kind::tomorrow:
                m_model.setDueIn(1);
                break;
            case DueChip::Kind::none:
                m_model.setDue(std::nullopt);
                break;
            case DueChip::Kind::earlier:
            case DueChip::Kind::later:
            case DueChip::Kind::calendar:
                emit pickerAsked(TaskRowModel::Part::due);
                break;
            }
        });
        chips->addWidget(chip);
        m_dueChips.append({kind, chip});
    };
    addChip(DueChip::Kind::earlier, QStringLiteral("tasks.due.earlier"));
    addChip(DueChip::Kind::today, QStringLiteral("tasks.due.today"));
    addChip(DueChip::Kind::tomorrow, QStringLiteral("tasks.due.tomorrow"));
    addChip(DueChip::Kind::later, QStringLiteral("tasks.due.later"));
    addChip(DueChip::Kind::calendar, QStringLiteral("tasks.due.calendar"));
    addChip(DueChip::Kind::none, QStringLiteral("tasks.due.none"));
    due->addLayout(chips);
    local->addLayout(due);
    column->addWidget(m_localPart);

    column->addWidget(divider());
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(14);
    auto *note = quietButton(L(QStringLiteral("覚え書き…")), QStringLiteral("tasks.row.panel.note"));
    connect(note, &InkButton::clicked, this, [this] {
        emit done();
        m_model.ask(TaskRowModel::Part::note);
    });
    buttons->addWidget(note);
    m_rename = quietButton(L(QStringLiteral("名前を変える")), QStringLiteral("tasks.row.panel.rename"));
    connect(m_rename, &InkButton::clicked, this, [this] {
        emit done();
        m_model.beginRename();
    });
    buttons->addWidget(m_rename);
    buttons->addStretch(1);
    buttons->addSpacing(8);
    m_more = new InkButton(L(QStringLiteral("ほかに")),
                           InkLook::plain(Kiv::font(12), {Kiv::Colour::inkSoft}, {Kiv::Colour::ink}));
    m_more->setObjectName(QStringLiteral("tasks.row.panel.more"));
    connect(m_more, &InkButton::clicked, this, [this] { openMore(); });
    buttons->addWidget(m_more);
    m_open = quietButton(QString(), QStringLiteral("tasks.row.panel.open"));
    connect(m_open, &InkButton::clicked, this, [this] {
        emit done();
        // A reminder is edited in the file manager's view of its list folder.
        if (m_folder)
            m_context.desk().openFolder(*m_folder);
    });
    buttons->addWidget(m_open);
    column->addLayout(buttons);
    // The width is 340 times the scale, rounded: at a scale of 1.25 the panel is 425 px wide, and
    // rounding keeps a product like 424.99 from truncating to 424.
    setFixedWidth(int(std::round(340 * Kiv::scale())));
}

void TodoActionPanel::refresh(const TaskRowModel::Shown &shown)
{
    m_title->setText(m_model.item().title);
    // A local task shows the due, placement, rename and more parts; an outside task shows only the
    // open button in their place.
    m_localPart->setVisible(shown.local);
    m_rename->setVisible(shown.local);
    m_more->setVisible(shown.local);
    m_open->setVisible(!shown.local);
    m_open->setText(L(QStringLiteral("{0}で開く"), shown.sourceName));
    // Kept for the open button's click; with no folder that click only emits done().
    m_folder = shown.sourceFolder;

    TaskPlacement *placement = m_model.placement();
    // The chips are built on the first refresh that has a placement and kept after it; a later
    // refresh with a placement only refreshes them.
    if (placement && !m_place) {
        m_place = new PlaceDayChips(*placement, L(QStringLiteral("この作務に向き合う日")));
        m_placeHolder->layout()->addWidget(m_place);
        connect(m_place, &PlaceDayChips::calendarRequested, this,
                [this] { emit pickerAsked(TaskRowModel::Part::place); });
    } else if (placement) {
        m_place->refresh();
    }
    // With no placement the holder hides, along with any chips it already holds.
    m_placeHolder->setVisible(placement != nullptr);

    // The model's chips decide which of the six buttons show: a kind it lists shows with its text
    // and lit state, and a kind it leaves out hides. If it lists only today, tomorrow and
    // calendar, then earlier, later and none are hidden.
    const std::vector<DueChip> &chips = shown.dueChips;
    for (const auto &[kind, button] : m_dueChips) {
        const DueChip::Kind shown = kind;
        const auto it = std::find_if(chips.begin(), chips.end(), [shown](const DueChip &c) { return c.kind == shown; });
        button->setVisible(it != chips.end());
        if (it == chips.end())
            continue;
        // The calendar chip keeps its symbol and fixed names; only its lit state follows the
        // model.
        if (kind != DueChip::Kind::calendar) {
            button->setText(it->text);
            // Named with its group: the day chips of the placement line
            // read alike.
            button->setAccessibleName(L(QStringLiteral("{0}：{1}"), L(QStringLiteral("いつまでに")), it->text));
        }
        button->setLit(it->lit);
    }
    // The panel takes the height of the parts and chips now shown.
    adjustSize();
}

void TodoActionPanel::openMore()
{
    // The menu stays a child of the panel while open.
    QMenu *menu = TodoRowMenu::more(m_model, this);
    // The menu is freed when it closes, so each open builds it afresh from the model; it pops up
    // placed under the more button.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(MenuPlace::under(menu, m_more));
}
