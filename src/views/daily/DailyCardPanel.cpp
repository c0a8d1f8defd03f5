/*
 * Builds the action panel of one practice card as a fixed-width column: the title in up to two
 * lines, a wide capsule begin button, day chips when the card carries a task the model can place,
 * and a row of quiet buttons ending in a More menu. The panel does nothing to the practice itself:
 * begin, note, rename and the chips' calendar request leave as its own signals. The More menu's
 * items come from DailyCard::addMoves, so moves and deletes go through the shelf's model passed
 * in.
 */
#include "views/daily/DailyCardPanel.h"
#include "views/ink/MenuPlace.h"

#include "core/L.h"
#include "views/daily/DailyCard.h"
#include "views/ink/HairlineRule.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/PlaceDayChips.h"
#include "model/PracticeShelfModel.h"
#include "model/TaskPlacement.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The small plain button used for the note and rename actions; its accessible name is the visible
// title, so a reader hears what is shown.
InkButton *quiet(const QString &title, QWidget *parent)
{
    InkLook look = InkLook::plain(Kiv::font(12), {Kiv::Colour::inkSoft}, {Kiv::Colour::ink});
    auto *button = new InkButton(title, look, parent);
    button->setAccessibleName(title);
    return button;
}
} // namespace

DailyCardPanel::DailyCardPanel(PracticeShelfModel &practices, const ViewContext &context,
                               const PracticeShelfModel::Card &card, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_card(card)
{
    setObjectName(QStringLiteral("daily.panel"));
    // 340 points times the text scale, rounded up so the panel is never narrower than the scaled
    // width; at scale 1.25 it is 425.
    setFixedWidth(int(std::ceil(340 * Kiv::scale())));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *title = TextBlock::label(card.item.title, Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::ink}, this);
    title->setMaxLines(2);
    column->addWidget(title);

    InkLook beginLook =
        InkLook::capsule(Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::paper}, {Kiv::Colour::paper},
                         {Kiv::Colour::indigo}, {Kiv::Colour::indigo, 0.85}, Tone::clear(), Tone::clear());
    beginLook.padding = QMarginsF(16, 7, 16, 7);
    auto *begin = new InkButton(L("これで始める"), beginLook, this);
    begin->setObjectName(QStringLiteral("daily.panel.begin"));
    begin->setAccessibleName(begin->text());
    begin->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(begin);
    connect(begin, &QAbstractButton::clicked, this, &DailyCardPanel::begin);

    // Chips only when the card has a task and the model returns a placement for its item;
    // otherwise m_chips stays null (what dayChips() then returns) and this rule is left out too.
    if (TaskPlacement *placement = m_card.task ? practices.placement(m_card.item) : nullptr) {
        column->addWidget(new HairlineRule(this));
        m_chips = new PlaceDayChips(*placement, QString(), this);
        connect(m_chips, &PlaceDayChips::calendarRequested, this, &DailyCardPanel::calendar);
        column->addWidget(m_chips);
    }
    column->addWidget(new HairlineRule(this));

    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    InkButton *noteButton = quiet(L("覚え書き…"), this);
    noteButton->setObjectName(QStringLiteral("daily.panel.note"));
    connect(noteButton, &QAbstractButton::clicked, this, &DailyCardPanel::note);
    row->addWidget(noteButton);
    InkButton *renameButton = quiet(L("名前を変える"), this);
    renameButton->setObjectName(QStringLiteral("daily.panel.rename"));
    connect(renameButton, &QAbstractButton::clicked, this, &DailyCardPanel::rename);
    row->addWidget(renameButton);
    // The stretch pushes More to the trailing edge, with at least 8 points kept before it.
    row->addStretch(1);
    row->addSpacing(8);

    InkLook moreLook = InkLook::plain(Kiv::font(12), {Kiv::Colour::inkSoft}, {Kiv::Colour::ink});
    auto *more = new InkButton(L("ほかに"), moreLook, this);
    more->setObjectName(QStringLiteral("daily.panel.more"));
    more->setAccessibleName(more->text());
    // Parented to the More button, so it goes with it; its items are built once, here, from the
    // card given at construction.
    m_more = new QMenu(more);
    m_more->setObjectName(QStringLiteral("daily.panel.moreMenu"));
    DailyCard::addMoves(m_more, practices, m_card);
    // Each click pops the same menu up, placed under the button by MenuPlace::under.
    connect(more, &QAbstractButton::clicked, this, [this, more] { m_more->popup(MenuPlace::under(m_more, more)); });
    row->addWidget(more);
    column->addLayout(row);
}
