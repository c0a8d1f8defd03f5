#include "views/reading/GlossaryView.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "core/LineBreaker.h"
#include "views/ink/HairlineRule.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/KivBackground.h"
#include "views/ink/TextBlock.h"
#include "views/reading/GlossaryRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kSide = 22;

// A section's title beside its rule gets no more width than it asks for,
// and it asks for its text's advance, while its line is set a hair wider
// (rounding, letter spacing): it is given the width its line is set at, so
// that it stays on one line, up to what the least window holds beside a
// short rule (a longer title wraps there).
void keepOnOneLine(TextBlock *title)
{
    const QList<LineBreaker::Line> line = LineBreaker::wrap(title->text(), title->font(), 1e6);
    const double set = line.isEmpty() ? 0.0 : line.first().width;
    title->setMinimumWidth(std::min(int(std::ceil(set)), GlossaryView::kLeastWidth - 2 * kSide - 40));
}

} // namespace

GlossaryView::GlossaryView(const ViewContext &context, QWidget *parent)
    : GlossaryView(context, Glossary::sections(), parent)
{
}

GlossaryView::GlossaryView(const ViewContext &context, const QList<Glossary::Section> &sections, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("glossary"));
    const double s = Kiv::scale();
    setMinimumSize(kLeastWidth, int(std::ceil(420 * s)));
    m_paper = new KivBackground(this);
    m_paper->lower();

    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("glossary.page"));
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The heading and the section titles wrap in a narrow window rather
    // than be cut.
    auto *heading = new TextBlock(Glossary::heading(), Kiv::tracked(Kiv::font(13, Kiv::Design::serif), 3.0, 0.36),
                                  {Kiv::Colour::inkSoft}, m_page);
    heading->setObjectName(QStringLiteral("glossary.heading"));
    InkAccessible::setHeading(heading, 1);
    auto *headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(kSide, 20, kSide, 4);
    headingRow->addWidget(heading);
    column->addLayout(headingRow);

    for (const Glossary::Section &section : sections) {
        auto *header = new QHBoxLayout;
        header->setContentsMargins(kSide, 18, kSide, 6);
        header->setSpacing(8);
        auto *title =
            new TextBlock(section.title, Kiv::tracked(Kiv::font(12), 2.0, 0.24), {Kiv::Colour::inkSoft}, m_page);
        title->setObjectName(QStringLiteral("glossary.section"));
        keepOnOneLine(title);
        InkAccessible::setHeading(title, 2);
        header->addWidget(title);
        header->addWidget(new HairlineRule(0.7, m_page), 1, Qt::AlignVCenter);
        column->addLayout(header);
        for (const GlossaryEntry &entry : section.entries)
            column->addWidget(new GlossaryRow(entry, m_page));
    }

    auto *note = new TextBlock(Glossary::closingNote(), Kiv::font(12), {Kiv::Colour::inkFaint}, m_page);
    note->setObjectName(QStringLiteral("glossary.note"));
    auto *noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(kSide, 22, kSide, 24);
    noteRow->addWidget(note);
    column->addLayout(noteRow);
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (context.snapshot) {
        outer->addWidget(m_page);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("glossary.scroll"));
        // The page scrolls by keys when focused; it bears the page's name.
        m_scroll->setAccessibleName(L("言葉のしおり"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setWidgetResizable(true);
        m_scroll->setAutoFillBackground(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_page->setAutoFillBackground(false);
        m_scroll->setWidget(m_page);
        outer->addWidget(m_scroll);
    }
}

bool GlossaryView::hasHeightForWidth() const
{
    return m_context.snapshot;
}

int GlossaryView::heightForWidth(int width) const
{
    return std::max(minimumHeight(), m_page->layout()->heightForWidth(width));
}

void GlossaryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_paper->setGeometry(rect());
}
