/*
 * Builds the how-to page: a level-1 heading, then one block per section added by addSection,
 * inside a scroll area unless the view is a still picture. Each block is a title row with a
 * hairline, a widget read as a list with one item per line, and optional text buttons. Calendar
 * buttons start hidden and are collected; setOpenSettings shows them once it is given a callback,
 * and clicks run that callback. resizeEvent keeps the background sized to the whole widget.
 */
#include "views/reading/HowToView.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "views/ink/HairlineRule.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/KivBackground.h"
#include "views/ink/ScrollPage.h"
#include "views/ink/TextBlock.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The left and right margin shared by the heading, section rows, lines and buttons.
constexpr int kSide = 22;
// A wrapped line is never cut; no line of the page comes near this.
constexpr int kMaxLines = 40;

InkButton *textButton(const QString &label, QWidget *parent)
{
    // Indigo text without a frame, dimmed to 75 % opacity on hover; the label also serves as the
    // accessible name.
    InkLook look = InkLook::plain(Kiv::font(12), {Kiv::Colour::indigo}, {Kiv::Colour::indigo});
    look.opacityHover = 0.75;
    auto *button = new InkButton(label, look, parent);
    button->setAccessibleName(label);
    return button;
}

// A button on a row of its own at the left edge, 8 below the lines.
void addButtonRow(QVBoxLayout *column, InkButton *button)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(kSide, 8, kSide, 0);
    row->addWidget(button);
    row->addStretch();
    column->addLayout(row);
}
} // namespace

HowToView::HowToView(const ViewContext &context, QWidget *parent)
    : HowToView(context, HowTo::sections(), parent)
{
}

// The sections arrive by value; the default constructor passes HowTo::sections().
HowToView::HowToView(const ViewContext &context, QList<HowTo::Section> sections, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("howto"));
    // Lowered so it stays behind the page and its scroll area.
    m_paper = new KivBackground(this);
    m_paper->lower();

    auto *page = new ScrollPage;
    page->setObjectName(QStringLiteral("howto.page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);

    auto *heading = TextBlock::label(HowTo::heading(), Kiv::tracked(Kiv::font(13, Kiv::Design::serif), 3.0, 0.36),
                                     {Kiv::Colour::inkSoft}, page);
    heading->setObjectName(QStringLiteral("howto.heading"));
    InkAccessible::setHeading(heading, 1);
    auto *headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(kSide, 20, kSide, 4);
    headingRow->addWidget(heading);
    column->addLayout(headingRow);

    for (const HowTo::Section &section : std::as_const(sections))
        addSection(column, section);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (context.snapshot) {
        // A still picture shows every line: no scrolling, as tall as needed.
        column->addStretch(1);
        outer->addWidget(page);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("howto.scroll"));
        // The page scrolls by keys when focused; it bears the page's name.
        m_scroll->setAccessibleName(L("使い方"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The page follows the viewport's width, so the lines wrap to it; horizontal scrolling is
        // off.
        m_scroll->setWidgetResizable(true);
        m_scroll->setAutoFillBackground(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        page->setAutoFillBackground(false);
        m_scroll->setWidget(page);
        outer->addWidget(m_scroll);
    }
}

void HowToView::addSection(QVBoxLayout *column, const HowTo::Section &section)
{
    // The column was created on the page widget, so its parent is where every new widget belongs.
    QWidget *page = column->parentWidget();
    auto *header = new QHBoxLayout;
    header->setContentsMargins(kSide, 18, kSide, 6);
    header->setSpacing(8);
    auto *title = TextBlock::label(section.title, Kiv::tracked(Kiv::font(12), 2.0, 0.24), {Kiv::Colour::inkSoft}, page);
    InkAccessible::setHeading(title, 2);
    header->addWidget(title);
    // The hairline takes all the width the title leaves.
    header->addWidget(new HairlineRule(0.7, page), 1, Qt::AlignVCenter);
    column->addLayout(header);

    // The lines are a list to a reader: one item per line, read as its
    // text, the bullet not read at all.
    auto *list = new QWidget(page);
    list->setObjectName(QStringLiteral("howto.lines"));
    InkAccessible::setRole(list, QAccessible::List);
    list->setAccessibleName(section.title);
    auto *lines = new QVBoxLayout(list);
    lines->setContentsMargins(kSide, 0, kSide, 0);
    lines->setSpacing(6);
    const QFont font = Kiv::font(13, Kiv::Design::serif);
    for (const QString &text : HowTo::shownLines(section)) {
        auto *item = new QWidget(list);
        item->setObjectName(QStringLiteral("howto.item"));
        InkAccessible::setRole(item, QAccessible::ListItem);
        item->setAccessibleName(text);
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The bullet shares the first line's baseline: same font, both at
        // the top of the row.
        auto *bullet = TextBlock::label(HowTo::bullet(), font, {Kiv::Colour::inkGhost}, item);
        // Fixed at its natural width, so the line beside it gets all the remaining width.
        bullet->setFixedWidth(bullet->sizeHint().width());
        row->addWidget(bullet, 0, Qt::AlignTop);
        auto *line = TextBlock::label(text, font, {Kiv::Colour::ink}, item);
        line->setObjectName(QStringLiteral("howto.line"));
        line->setMaxLines(kMaxLines);
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(line, 1);
        lines->addWidget(item);
    }
    column->addWidget(list);

    // The site button only where the build names a web page.
    if (section.web && !HowTo::siteURL().isEmpty()) {
        InkButton *site = textButton(*section.web, page);
        site->setObjectName(QStringLiteral("howto.site"));
        connect(site, &QAbstractButton::clicked, this, [this] {
            // In a still picture a click opens nothing.
            if (!m_context.snapshot)
                openWeb(HowTo::siteURL());
        });
        addButtonRow(column, site);
    }
    if (section.link) {
        InkButton *calendar = textButton(*section.link, page);
        calendar->setObjectName(QStringLiteral("howto.calendar"));
        // Hidden until setOpenSettings gives a callback.
        calendar->hide();
        connect(calendar, &QAbstractButton::clicked, this, [this] {
            if (m_openSettings)
                m_openSettings();
        });
        m_settingsButtons << calendar;
        addButtonRow(column, calendar);
    }
}

// An empty function hides the calendar buttons again; each call replaces the previous callback.
void HowToView::setOpenSettings(std::function<void()> openSettings)
{
    m_openSettings = std::move(openSettings);
    for (InkButton *button : std::as_const(m_settingsButtons))
        button->setVisible(bool(m_openSettings));
}

bool HowToView::openWeb(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case, so an upper-case HTTPS passes. A URL that is invalid,
    // has no host, or uses any other scheme returns false without reaching the desktop.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(url);
}

void HowToView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_paper->setGeometry(rect());
}
