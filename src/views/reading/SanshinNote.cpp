/*
 * Builds the fixed-width note card on one mind of the day. Inside a margined column it stacks a
 * heading, a row with the mind's name and reading, the mind's line, the glossary entry's detail
 * when there is one, and a glossary button that runs the callback it was given. The column goes
 * straight into the widget for still pictures; otherwise it sits in a vertical-only scroll area. A
 * KivBackground paints the paper behind everything and follows the widget's size. sizeHint() asks
 * the column for its height at the note's width, and caps it at four fifths of the screen.
 */
#include "views/reading/SanshinNote.h"

#include "core/Glossary.h"
#include "core/Kiv.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/InkButton.h"
#include "views/ink/KivBackground.h"
#include "views/ink/TextBlock.h"

#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The mind's name and its reading on one baseline.
class NameRow : public QWidget
{
public:
    // Keeps the name and reading text and their fonts; the row is one line of the larger name font
    // tall, so the smaller reading never adds height.
    NameRow(Isshin isshin, QWidget *parent)
        : QWidget(parent)
        , m_name(isshin.name())
        , m_reading(isshin.reading())
        , m_nameFont(Kiv::tracked(Kiv::font(18, Kiv::Design::serif), 3, 0.36))
        , m_readingFont(Kiv::font(10))
    {
        setObjectName(QStringLiteral("sanshin.name"));
        // Rounded up so a fractional line height never clips the name's descenders.
        setFixedHeight(int(std::ceil(Kiv::lineHeight(m_nameFont))));
        setAccessibleName(m_name + QLatin1Char(' ') + m_reading);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The baseline that centres the name font vertically; the reading is drawn on the same
        // baseline, so both fonts share it however their sizes differ.
        const double baseline = Kiv::baselineFor(m_nameFont, height() / 2.0);
        const QFontMetricsF nameMetrics(m_nameFont);
        // The name may take the whole width and is cut first; the reading only gets what the drawn
        // name leaves.
        const QString name = nameMetrics.elidedText(m_name, Qt::ElideRight, width());
        painter.setFont(m_nameFont);
        painter.setPen(Kiv::ink());
        painter.drawText(QPointF(0, baseline), name);
        // The reading starts 8 px after the name as actually drawn, elided or not.
        const double x = nameMetrics.horizontalAdvance(name) + 8;
        painter.setFont(m_readingFont);
        painter.setPen(Kiv::inkFaint());
        // Clamped at zero: when the name fills the row, the reading gets no width instead of a
        // negative one and draws nothing.
        painter.drawText(
            QPointF(x, baseline),
            QFontMetricsF(m_readingFont).elidedText(m_reading, Qt::ElideRight, std::max(0.0, width() - x)));
    }

private:
    QString m_name, m_reading;
    QFont m_nameFont, m_readingFont;
};

} // namespace

// 320 px scaled by Kiv::scale() and rounded, e.g. a scale of 1.25 gives 400.
int SanshinNote::noteWidth()
{
    return int(std::round(320 * Kiv::scale()));
}

// Looks the glossary entry up by Isshin::glossaryKey(); with no entry the note simply leaves out
// the detail paragraph.
SanshinNote::SanshinNote(const ViewContext &context, Isshin isshin, std::function<void()> openGlossary, QWidget *parent)
    : SanshinNote(context, isshin, std::move(openGlossary), Glossary::entry(Isshin::glossaryKey()), parent)
{
}

SanshinNote::SanshinNote(const ViewContext &context, Isshin isshin, std::function<void()> openGlossary,
                         const std::optional<GlossaryEntry> &entry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sanshin.note"));
    setFixedWidth(noteWidth());
    // Made first and lowered so the paper stays under the page and the scroll area; its size is
    // kept in resizeEvent().
    m_paper = new KivBackground(this);
    m_paper->lower();

    // Created without a parent; it is parented when it goes into the outer layout or the scroll
    // area below.
    m_page = new QWidget;
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    auto *heading =
        TextBlock::label(Isshin::noteHeading(), Kiv::tracked(Kiv::font(12), 2, 0.24), {Kiv::Colour::inkFaint}, m_page);
    heading->setObjectName(QStringLiteral("sanshin.heading"));
    InkAccessible::setHeading(heading, 1);
    column->addWidget(heading);
    column->addWidget(new NameRow(isshin, m_page));
    auto *line = new TextBlock(isshin.line(), Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::inkSoft}, m_page);
    line->setObjectName(QStringLiteral("sanshin.line"));
    line->setBreaksByPhrase(true);
    column->addWidget(line);
    if (entry) {
        column->addSpacing(4);
        auto *detail = new TextBlock(entry->detail, Kiv::font(12), {Kiv::Colour::inkSoft}, m_page);
        detail->setObjectName(QStringLiteral("sanshin.detail"));
        column->addWidget(detail);
    }
    column->addSpacing(4);
    InkLook look = InkLook::plain(Kiv::font(12), {Kiv::Colour::indigo}, {Kiv::Colour::indigo});
    look.opacityHover = 0.75;
    m_button = new InkButton(Isshin::glossaryButton(), look, m_page);
    m_button->setObjectName(QStringLiteral("sanshin.glossary"));
    m_button->setAccessibleName(Isshin::glossaryButton());
    // The lambda owns the callback; an empty callback makes the button do nothing.
    connect(m_button, &QAbstractButton::clicked, this, [openGlossary = std::move(openGlossary)] {
        if (openGlossary)
            openGlossary();
    });
    // Left-aligned so the button keeps its own width rather than spanning the column.
    column->addWidget(m_button, 0, Qt::AlignLeft);
    // Takes up any spare height so the content stays at the top when the note is taller than it
    // needs.
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Still pictures show the page at full height with no scroll area.
    if (context.snapshot) {
        outer->addWidget(m_page);
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("sanshin.scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The page takes the viewport's width and grows downward; with the horizontal bar off,
        // only vertical scrolling is possible.
        scroll->setWidgetResizable(true);
        // No fill on the viewport, the scroll area or the page, so the paper behind shows through
        // all three.
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setAutoFillBackground(false);
        m_page->setAutoFillBackground(false);
        scroll->setWidget(m_page);
        outer->addWidget(scroll);
    }
}

QSize SanshinNote::sizeHint() const
{
    const int width = noteWidth();
    // The column's height at the note's width, its 18 px margins included.
    int height = m_page->layout()->heightForWidth(width);
    // Taller than the screen allows, it scrolls.
    if (QScreen *shown = screen())
        height = std::min(height, int(shown->availableGeometry().height() * 0.8));
    return QSize(width, height);
}

void SanshinNote::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The paper always covers the whole note.
    m_paper->setGeometry(rect());
}
