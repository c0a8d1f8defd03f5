/*
 * Shows one daily practice as a card: a today mark, a title that opens an action panel, a rename
 * field that takes the title's place while editing, and a tally line. Every change goes to the
 * shelf model through act with this card's item, and setCard replaces what is shown. The card
 * opens three kinds of popover over its title (the action panel, the month picker and the note
 * editor), one of each at a time, each deleted when it closes. In a snapshot context none of them
 * opens, and neither does the context menu.
 */
#include "views/daily/DailyCard.h"
#include "views/ink/MenuPlace.h"

#include "core/L.h"
#include "views/daily/DailyCardPanel.h"
#include "views/daily/DailyNotePanel.h"
#include "model/PracticeShelfModel.h"
#include "views/daily/TodayMark.h"
#include "views/ink/PaperSheet.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/FocusReturn.h"
#include "views/ink/Popover.h"
#include "views/ink/TextBlock.h"
#include "views/tasks/PlaceCalendar.h"
#include "model/TaskPlacement.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The paper is drawn this far in from each side (see paintEvent), and the layout margins add this
// to kInnerSide, so the contents sit 14 pixels inside the paper's edge.
constexpr int kOuter = 14; // outside the card's paper, left and right
constexpr int kInnerSide = 14;
constexpr int kInnerTop = 11;
// The tally's left indent while the today mark shows; setCard shrinks it to 2 when the mark is
// hidden.
constexpr int kMarkSide = 26;

// The title: up to two lines, the whole of it a button that opens the
// action panel.
class CardTitle : public QAbstractButton
{
public:
    explicit CardTitle(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        m_label = TextBlock::label(QString(), Kiv::font(14, Kiv::Design::serif), {Kiv::Colour::ink}, this);
        m_label->setMaxLines(2);
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The label lets the mouse through, so presses reach the button beneath it and click it.
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Height for width lets a two-line title get the height of both lines at whatever width it
        // is given.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setTitle(const QString &title)
    {
        setText(title);
        setAccessibleName(title);
        m_label->setText(title);
        updateGeometry();
    }
    // The preferred height is the height the label needs at a width of 200.
    QSize sizeHint() const override { return QSize(m_label->sizeHint().width(), heightForWidth(200)); }
    QSize minimumSizeHint() const override { return QSize(40, m_label->minimumSizeHint().height()); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return m_label->heightForWidth(width); }

protected:
    // The label covers the whole button, so its text is the button's face.
    void resizeEvent(QResizeEvent *) override { m_label->setGeometry(rect()); }
    // Return opens the panel as Space does, like every button here.
    void keyPressEvent(QKeyEvent *event) override
    {
        // Only unmodified Return or Enter clicks here; every other key, Space included, goes to
        // the base button.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
            click();
            event->accept();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        // Only the focus ring is painted here: the label draws the text, no background is drawn,
        // and without focus nothing is drawn at all.
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Kiv::indigo(0.6), 1));
        // The half-pixel inset puts the one-pixel pen on pixel centres, so the ring is sharp and
        // lies fully inside the button.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    TextBlock *m_label = nullptr;
};

} // namespace

DailyCard::DailyCard(PracticeShelfModel &practices, const ViewContext &context, const PracticeShelfModel::Card &card,
                     QWidget *parent)
    : QWidget(parent)
    , m_practices(practices)
    , m_context(context)
{
    setObjectName(QStringLiteral("daily.card"));
    setAttribute(Qt::WA_Hover);
    auto *column = new QVBoxLayout(this);
    // The left margin is 14 + 14 = 28: 14 pixels to the paper's edge and 14 more inside it.
    column->setContentsMargins(kOuter + kInnerSide, kInnerTop, kOuter + kInnerSide, kInnerTop);
    column->setSpacing(8);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_mark = new TodayMark(this);
    m_mark->setObjectName(QStringLiteral("daily.card.today"));
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    auto *title = new CardTitle(this);
    title->setObjectName(QStringLiteral("daily.card.title"));
    title->setToolTip(L("押すと、始める・いつに置く・名前など"));
    m_title = title;
    row->addWidget(m_title, 1);
    m_field = new PlainLineEdit(this);
    m_field->setObjectName(QStringLiteral("daily.card.rename"));
    m_field->setFont(Kiv::font(14, Kiv::Design::serif));
    m_field->setTone({Kiv::Colour::ink});
    m_field->setAccessibleName(L("名前を変える"));
    // The field stays hidden until startRename swaps it in for the title.
    m_field->hide();
    row->addWidget(m_field, 1);
    column->addLayout(row);

    auto *tallyRow = new QHBoxLayout;
    tallyRow->setSpacing(0);
    m_tallyIndent = new QSpacerItem(kMarkSide, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    tallyRow->addSpacerItem(m_tallyIndent);
    m_tally = TextBlock::label(QString(), Kiv::font(12), {Kiv::Colour::inkFaint}, this);
    m_tally->setObjectName(QStringLiteral("daily.card.tally"));
    tallyRow->addWidget(m_tally, 1);
    column->addLayout(tallyRow);

    // Pressing the mark toggles today's done state through the model rather than in the mark
    // itself.
    connect(m_mark, &QAbstractButton::clicked, this, [this] { act(PracticeShelfModel::Act::toggleDone); });
    connect(m_title, &QAbstractButton::clicked, this, &DailyCard::openPanel);
    // Return and the loss of focus both end the rename, once. (A window
    // or pop-up taking the focus for a moment is no loss.)
    connect(m_field, &QLineEdit::returnPressed, this, &DailyCard::commitRename);
    // The filter watches the field's focus loss; see eventFilter.
    m_field->installEventFilter(this);

    setCard(card);
}

void DailyCard::act(PracticeShelfModel::Act act, const QString &text)
{
    m_practices.act(m_card.item, act, text);
}

void DailyCard::setCard(const PracticeShelfModel::Card &card)
{
    m_card = card;
    // The cast holds because the constructor made m_title a CardTitle.
    static_cast<CardTitle *>(m_title)->setTitle(card.item.title);
    m_mark->setVisible(card.showsTodayMark);
    m_mark->set(card.item.title, card.doneToday);
    m_tally->setText(card.tally, card.tallySaid);
    // With the mark hidden, the indent drops from 26 to 2.
    m_tallyIndent->changeSize(card.showsTodayMark ? kMarkSide : 2, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer's new size takes effect only after its layout is invalidated.
    if (layout())
        layout()->invalidate();
}

QString DailyCard::tallyText() const
{
    return m_tally->text();
}

bool DailyCard::showsTodayMark() const
{
    return !m_mark->isHidden();
}

void DailyCard::startRename()
{
    // The action panel is closed first, since the title it is anchored to is hidden next.
    if (m_panel)
        m_panel->close();
    m_editing = true;
    m_field->setText(m_card.item.title);
    m_title->hide();
    m_field->show();
    m_field->setFocus(Qt::OtherFocusReason);
    // Focusing before selecting all lets the first key typed replace the whole old title.
    m_field->selectAll();
}

bool DailyCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A focus change caused by window activation or a pop-up keeps the rename open.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            commitRename();
    }
    // The event is passed on and never consumed, so the field still handles its own focus loss.
    return QWidget::eventFilter(watched, event);
}

void DailyCard::commitRename()
{
    if (!m_editing)
        return;
    // m_editing is cleared before the field is hidden, because hiding the focused field can send
    // the FocusOut that calls this method again; the guard above then returns at once.
    m_editing = false;
    // The draft is read before the field hides, and the model gets it even when it is unchanged.
    const QString draft = m_field->text();
    m_field->hide();
    m_title->show();
    act(PracticeShelfModel::Act::rename, draft);
}

void DailyCard::openPanel()
{
    // No panel opens during a rename or in a snapshot.
    if (m_editing || m_context.snapshot)
        return;
    if (m_panel)
        m_panel->close();
    // Parented to the title, the panel opens from the title's bottom edge and is deleted when it
    // closes.
    auto *popover = new Popover(m_title);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new DailyCardPanel(m_practices, m_context, m_card, popover);
    popover->setContent(content);
    // Each action closes the panel first, then acts.
    connect(content, &DailyCardPanel::begin, this, [this, popover] {
        popover->close();
        act(PracticeShelfModel::Act::begin);
    });
    connect(content, &DailyCardPanel::note, this, [this, popover] {
        popover->close();
        openNote();
    });
    connect(content, &DailyCardPanel::rename, this, [this, popover] {
        popover->close();
        startRename();
    });
    // The month picker takes the panel's place; closed, it gives it back,
    // with the keyboard on its calendar chip.
    connect(content, &DailyCardPanel::calendar, this, [this, popover] {
        const FocusReturn chip = FocusReturn::opener(popover);
        // Only the chip's name is kept: closing deletes the panel and its chip, and the name is
        // used later to find the matching chip in the reopened panel.
        const QString chipName = chip.control() ? chip.control()->objectName() : QString();
        popover->close();
        openPlaces();
        // openPlaces opens nothing when the item has no placement, and the panel then simply stays
        // closed.
        if (!m_places)
            return;
        connect(m_places, &Popover::dismissed, this, [this, places = m_places, chipName] {
            // A press outside dismisses both popovers. Any other close of the picker queues the
            // panel's reopening, so the new panel opens only after the picker's dismissal has
            // finished.
            if (places && !places->closedByPressOutside())
                QMetaObject::invokeMethod(
                    this, [this, chipName] { reopenPanelAt(chipName); }, Qt::QueuedConnection);
        });
    });
    m_panel = popover;
    popover->open(Qt::BottomEdge);
}

void DailyCard::reopenPanelAt(const QString &control)
{
    // Nothing reopens when a panel is already open, a rename has begun, or the card is hidden.
    if (m_panel || m_editing || !isVisible())
        return;
    openPanel();
    // openPanel may still refuse, and the chip gets focus only if it is found and visible.
    if (m_panel)
        if (auto *chip = m_panel->findChild<QWidget *>(control); chip && chip->isVisible())
            chip->setFocus(Qt::OtherFocusReason);
}

void DailyCard::openPlaces()
{
    // In a snapshot no placement is asked for, and without a placement no picker opens and
    // m_places keeps its value.
    TaskPlacement *placement = m_context.snapshot ? nullptr : m_practices.placement(m_card.item);
    if (!placement)
        return;
    if (m_places)
        m_places->close();
    auto *popover = new Popover(m_title);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    // Padding and width follow the interface scale: at a scale of 1.5, 14 becomes 21 and 300
    // becomes 450.
    const int padding = int(std::round(14 * Kiv::scale()));
    layout->setContentsMargins(padding, padding, padding, padding);
    auto *calendar = new PlaceCalendar(*placement);
    layout->addWidget(calendar);
    box->setFixedWidth(int(std::round(300 * Kiv::scale())));
    connect(calendar, &PlaceCalendar::closeRequested, popover, &QWidget::close);
    popover->setContent(box);
    m_places = popover;
    m_calendar = calendar;
    popover->open(Qt::BottomEdge);
    // The calendar takes the keyboard as soon as the picker shows.
    calendar->setFocus(Qt::PopupFocusReason);
}

void DailyCard::openNote()
{
    if (m_context.snapshot)
        return;
    if (m_note)
        m_note->close();
    auto *popover = new Popover(m_title);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    // The editor starts from the user's part of the item's notes, as ProgressNote::userText gives
    // it.
    auto *content = new DailyNotePanel(ProgressNote::userText(m_card.item.notes), popover);
    popover->setContent(content);
    connect(content, &DailyNotePanel::done, this, [this, popover](const QString &text) {
        // The text is stored before the popover closes and deletes the panel that sent it.
        act(PracticeShelfModel::Act::setNotes, text);
        popover->close();
    });
    m_note = popover;
    popover->open(Qt::BottomEdge);
    content->editor()->setFocus();
}

DailyCardPanel *DailyCard::panel() const
{
    // The cast holds because openPanel always sets a DailyCardPanel as the popover's content.
    return m_panel ? static_cast<DailyCardPanel *>(m_panel->content()) : nullptr;
}

PlaceCalendar *DailyCard::placePicker() const
{
    // The calendar is returned only while its picker is open.
    return m_places ? m_calendar.data() : nullptr;
}

DailyNotePanel *DailyCard::notePanel() const
{
    return m_note ? static_cast<DailyNotePanel *>(m_note->content()) : nullptr;
}

void DailyCard::addMoves(QMenu *menu, PracticeShelfModel &practices, const PracticeShelfModel::Card &card)
{
    // The item is copied, so each action works on the item as it was when the menu was built, even
    // if the card changes in the meantime.
    const TodoItem item = card.item;
    auto add = [&](const QString &text, const QString &name, PracticeShelfModel::Act act) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        // The menu is the connection's context, so the connections end when the menu is deleted.
        QObject::connect(action, &QAction::triggered, menu, [&practices, item, act] { practices.act(item, act); });
    };
    add(card.moveLabel, QStringLiteral("daily.move"), PracticeShelfModel::Act::move);
    add(L("作務に戻す"), QStringLiteral("daily.backToTasks"), PracticeShelfModel::Act::backToTasks);
    menu->addSeparator();
    add(L("消す"), QStringLiteral("daily.delete"), PracticeShelfModel::Act::remove);
}

QMenu *DailyCard::buildMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("daily.card.menu"));
    QAction *begin = menu->addAction(L("これで始める"));
    begin->setObjectName(QStringLiteral("daily.begin"));
    connect(begin, &QAction::triggered, this, [this] { act(PracticeShelfModel::Act::begin); });
    QAction *rename = menu->addAction(L("名前を変える"));
    rename->setObjectName(QStringLiteral("daily.rename"));
    connect(rename, &QAction::triggered, this, &DailyCard::startRename);
    // Begin and rename come first, then the moves shared through addMoves.
    addMoves(menu, m_practices, m_card);
    return menu;
}

void DailyCard::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_context.snapshot)
        return;
    QMenu *menu = buildMenu(this);
    // The menu deletes itself once closed, so each right click builds a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(MenuPlace::at(menu, event->globalPos(), this));
}

void DailyCard::setHovering(bool hovering)
{
    // An unchanged hover state returns early, sparing a repaint.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // The today mark gets the hover state as well.
    m_mark->setCardHover(hovering);
    update();
}

void DailyCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void DailyCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void DailyCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The paper is inset by kOuter on each side, with a corner radius of 10. Hovering raises its
    // tone from 0.55 to 1.0 and its hairline from 0.45 to 1.0.
    PaperSheet::paint(painter, QRectF(rect()).adjusted(kOuter, 0, -kOuter, 0), 10,
                      Kiv::paperRaised(m_hovering ? 1.0 : 0.55), Kiv::hairline(m_hovering ? 1.0 : 0.45));
}
