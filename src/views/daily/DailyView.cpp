/*
 * The daily tab's shelf: an empty state, a list of the two groups of practice cards, and an add
 * button with its composer popover, over a paper background. refresh() runs on construction and on
 * each changed signal of the model; it reuses cards by a key built from each item's task
 * reference, puts them in their group's layout in the shelf's order, and deletes the cards that
 * are no longer there. In a snapshot the list sits without a scroll area and the composer never
 * opens. commit() hands the composer's draft to the model and, when a practice is added, clears
 * and closes the composer and announces the title.
 */
#include "views/daily/DailyView.h"

#include "core/L.h"
#include "core/SpokenText.h"
#include "model/RootTab.h"
#include "views/daily/DailyCard.h"
#include "views/daily/DailyComposer.h"
#include "views/ink/Announcer.h"
#include "model/PracticeShelfModel.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/EnsoMark.h"
#include "views/ink/InkButton.h"
#include "views/ink/KivBackground.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/Popover.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Source, id and list id joined by newlines, so references differing in any field get different
// keys; a missing list id counts as an empty one, so source "a", id "7" with no list gives
// "a\n7\n".
QString keyOf(const TaskRef &ref)
{
    return ref.source + QLatin1Char('\n') + ref.id + QLatin1Char('\n') + ref.listID.value_or(QString());
}

// A group's heading: the name in small tracked letters, 14 in from the
// sides, shown as written in both languages and said in the reader's.
QWidget *heading(const QString &key, QWidget *parent)
{
    // The key is looked up for the shown text and also turned into the spoken text below.
    const QString title = L(key);
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 6, 14, 0);
    auto *label = TextBlock::label(title, Kiv::tracked(Kiv::font(10), 2, 0.24), {Kiv::Colour::inkFaint}, row);
    // Marked as a level-2 heading for assistive tools.
    InkAccessible::setHeading(label, 2);
    label->setText(title, spokenText(key));
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}

} // namespace

DailyView::DailyView(PracticeShelfModel &practices, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_practices(practices)
    , m_context(context)
{
    setObjectName(QStringLiteral("daily"));
    m_paper = new KivBackground(this);
    // Not in the layout and lowered below the siblings; resizeEvent keeps it covering the whole
    // view.
    m_paper->lower();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The empty state.
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("daily.empty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setSpacing(10);
    empty->addStretch(1);
    auto *enso = new EnsoMark(56, 0.45, std::nullopt, m_empty);
    empty->addWidget(enso, 0, Qt::AlignHCenter);
    empty->addSpacing(4);
    auto *none = TextBlock::label(L("行持は、まだありません"), Kiv::font(14, Kiv::Design::serif),
                                  {Kiv::Colour::inkSoft}, m_empty);
    none->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    empty->addWidget(none);
    auto *hint = new TextBlock(L("坐禅、日記、素振り。日々くり返す行いを置くと、\n続き具合が見えるようになります。"),
                               Kiv::font(12), {Kiv::Colour::inkFaint}, m_empty);
    hint->setObjectName(QStringLiteral("daily.empty.hint"));
    hint->setAlignment(Qt::AlignHCenter);
    hint->setContentsMargins(14, 0, 14, 0);
    empty->addWidget(hint);
    empty->addStretch(1);
    // The empty state and the list both take stretch 1, and refresh shows only one of them at a
    // time.
    column->addWidget(m_empty, 1);

    // The two groups.
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("daily.rows"));
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 14, 0, 8);
    rowsLayout->setSpacing(6);
    m_everyDayHeading = heading(QStringLiteral("日々"), rows);
    m_everyDayHeading->setObjectName(QStringLiteral("daily.everyDayHeading"));
    rowsLayout->addWidget(m_everyDayHeading);
    m_everyDay = new QVBoxLayout;
    m_everyDay->setSpacing(6);
    rowsLayout->addLayout(m_everyDay);
    m_occasionalHeading = heading(QStringLiteral("折々"), rows);
    m_occasionalHeading->setObjectName(QStringLiteral("daily.occasionalHeading"));
    rowsLayout->addWidget(m_occasionalHeading);
    m_occasional = new QVBoxLayout;
    m_occasional->setSpacing(6);
    rowsLayout->addLayout(m_occasional);
    rowsLayout->addStretch(1);
    // In a snapshot the rows go straight into the column, with no scrolling; otherwise they sit in
    // a scroll area.
    if (context.snapshot) {
        m_list = rows;
        rows->setParent(this);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("daily.scroll"));
        m_scroll->setAccessibleName(L(titleKey(RootTab::daily)));
        // No Tab stop of its own: Tab goes from card to card.
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The rows take the viewport's width, so only vertical scrolling is left; the scroll area
        // and rows stay transparent over the paper.
        m_scroll->setWidgetResizable(true);
        m_scroll->setAutoFillBackground(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        rows->setAutoFillBackground(false);
        m_scroll->setWidget(rows);
        m_list = m_scroll;
    }
    column->addWidget(m_list, 1);

    // The add button and its composer.
    InkLook look = InkLook::capsule(Kiv::font(12), {Kiv::Colour::inkSoft}, {Kiv::Colour::ink}, Tone::clear(),
                                    Tone::clear(), {Kiv::Colour::hairline}, {Kiv::Colour::hairline});
    look.symbol = Symbol::plus;
    look.symbolSize = 9 * Kiv::scale();
    look.padding = QMarginsF(14, 7, 14, 7);
    m_add = new InkButton(L("行持を足す"), look, this);
    m_add->setObjectName(QStringLiteral("daily.add"));
    m_add->setAccessibleName(m_add->text());
    column->addSpacing(12);
    column->addWidget(m_add, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    // The popover is anchored to the add button and holds the composer.
    m_popover = new Popover(m_add);
    m_composer = new DailyComposer(m_popover);
    m_popover->setContent(m_composer);
    connect(m_add, &QAbstractButton::clicked, this, &DailyView::openComposer);
    connect(m_composer, &DailyComposer::commit, this, &DailyView::commit);

    // Connected before the first refresh, so no change is missed afterwards.
    connect(&m_practices, &PracticeShelfModel::changed, this, &DailyView::refresh);
    refresh();
}

void DailyView::refresh()
{
    const PracticeShelfModel::Shelf shelf = m_practices.shelf();
    m_empty->setVisible(shelf.isEmpty());
    m_list->setVisible(!shelf.isEmpty());
    QHash<QString, DailyCard *> kept;
    auto place = [&](const QList<PracticeShelfModel::Card> &group, QVBoxLayout *layout) {
        // The rows widget, since both group layouts are nested in its layout; new cards are made
        // its children.
        QWidget *parent = layout->parentWidget();
        for (int i = 0; i < group.size(); ++i) {
            const PracticeShelfModel::Card &shown = group.at(i);
            const QString key = keyOf(shown.item.ref);
            // take removes the card from m_cards, so once both groups are placed, m_cards holds
            // only cards that left the shelf; a card moved to the other group is found here too.
            DailyCard *card = m_cards.take(key);
            if (card)
                card->setCard(shown);
            else
                card = new DailyCard(m_practices, m_context, shown, parent);
            // Index i puts each card, reused ones included, at its place in the shelf's order.
            layout->insertWidget(i, card);
            // A card created under an already visible parent is not shown by itself, and a reused
            // one may have been hidden.
            card->show();
            kept.insert(key, card);
        }
    };
    place(shelf.everyDay, m_everyDay);
    place(shelf.occasional, m_occasional);
    // Cards that left the shelf go once their own handlers have returned.
    for (DailyCard *gone : std::as_const(m_cards)) {
        gone->hide();
        gone->deleteLater();
    }
    m_cards = kept;
    // A heading shows only while its group has a card.
    m_everyDayHeading->setVisible(!shelf.everyDay.isEmpty());
    m_occasionalHeading->setVisible(!shelf.occasional.isEmpty());
}

DailyCard *DailyView::card(const QString &title) const
{
    // With two cards of the same title, which one comes back depends on the hash's order.
    for (DailyCard *c : m_cards)
        if (c->item().title == title)
            return c;
    return nullptr;
}

QList<DailyCard *> DailyView::cards(bool occasional) const
{
    QList<DailyCard *> out;
    QVBoxLayout *layout = occasional ? m_occasional : m_everyDay;
    // Walks the group's layout in display order, skipping items that are not cards and cards
    // hidden on their way to deletion.
    for (int i = 0; i < layout->count(); ++i)
        if (auto *c = qobject_cast<DailyCard *>(layout->itemAt(i)->widget()); c && !c->isHidden())
            out << c;
    return out;
}

void DailyView::openComposer()
{
    // A snapshot never opens the composer.
    if (m_context.snapshot)
        return;
    m_popover->open(Qt::BottomEdge);
    // The field takes the focus once the popover is open, so typing starts at once.
    m_composer->field()->setFocus();
}

bool DailyView::composerIsOpen() const
{
    return m_popover->isVisible();
}

void DailyView::commit()
{
    const std::optional<TodoItem> added = m_practices.add(m_composer->draft(), m_composer->draftOccasional());
    if (!added)
        return; // a blank title: the composer stays as it is
    m_composer->reset();
    m_popover->close();
    // The keyboard is back on the add button: the practice added is said.
    Announcer::of(this)->announce(L(QStringLiteral("「{0}」を書き入れました。"), added->title));
}

void DailyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the paper, which is outside the layout, the size of the view.
    m_paper->setGeometry(rect());
}
