/*
 * Builds the banner row: a dot, a column with the title and note, a link that opens the address,
 * and a close cross, all painted on a raised paper sheet. setFound fills in the texts and stores
 * the address. The link is shown, and opens anything, only when opens() accepts the stored
 * address; this is checked in setFound and again on each click. The cross only emits dismissed,
 * and the banner does not hide itself.
 */
#include "app/VersionBanner.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "platform/desktop/Desktop.h"
#include "views/ink/InkButton.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/PaperSheet.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The vermilion dot before the title.
class Dot : public QWidget
{
public:
    explicit Dot(QWidget *parent)
        : QWidget(parent)
    {
        // A fixed 4×4 size; paintEvent fills all of it with the ellipse.
        setFixedSize(4, 4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Kiv::vermilion());
        painter.drawEllipse(QRectF(rect()));
    }
};
} // namespace

VersionBanner::VersionBanner(const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("root.version"));
    LayoutRole::setOverlay(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(10);
    row->addWidget(new Dot(this), 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(1);
    // The title and note start empty until setFound fills them.
    m_title = TextBlock::label(QString(), Kiv::font(12), {Kiv::Colour::ink}, this);
    m_title->setObjectName(QStringLiteral("root.version.title"));
    // The title wraps (a large text scale); only the note keeps to one line.
    m_title->setMaxLines(4);
    m_note = TextBlock::label(QString(), Kiv::font(10), {Kiv::Colour::inkFaint}, this);
    m_note->setObjectName(QStringLiteral("root.version.note"));
    m_note->setMaxLines(1);
    LayoutRole::setMayElide(m_note);
    column->addWidget(m_title);
    column->addWidget(m_note);
    row->addLayout(column, 1);
    row->addSpacing(8);

    InkLook link = InkLook::plain(Kiv::font(12), {Kiv::Colour::indigo}, {Kiv::Colour::indigo});
    link.opacityHover = 0.75;
    m_get = new InkButton(L("受け取る"), link, this);
    m_get->setObjectName(QStringLiteral("root.version.get"));
    // The accessible name is copied from the button text once, here.
    m_get->setAccessibleName(m_get->text());
    connect(m_get, &QAbstractButton::clicked, this, [this] {
        // The address is checked again at the click, so before any setFound the empty address
        // opens nothing.
        if (opens(m_url))
            m_context.desk().openUrl(m_url);
    });
    row->addWidget(m_get, 0, Qt::AlignVCenter);

    // The cross grows with Kiv::scale(), and its button is 8 larger than the glyph each way, which
    // enlarges the area that can be clicked.
    const double size = 9 * Kiv::scale();
    m_close = new InkButton(this);
    m_close->setLook(InkLook::icon(Symbol::xmark, size, {Kiv::Colour::inkFaint}, {Kiv::Colour::inkSoft},
                                   QSizeF(size + 8, size + 8)));
    m_close->setName(L("この知らせを閉じる"));
    m_close->setObjectName(QStringLiteral("root.version.close"));
    connect(m_close, &QAbstractButton::clicked, this, &VersionBanner::dismissed);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
}

void VersionBanner::setFound(const NewVersion::Found &found)
{
    m_url = found.url;
    m_title->setText(L("新しい版があります（{0}）", found.version));
    // A note that is missing or empty both clears the text and hides the line, so no blank row
    // keeps its height.
    const bool hasNote = found.note.has_value() && !found.note->isEmpty();
    m_note->setText(hasNote ? *found.note : QString());
    m_note->setVisible(hasNote);
    // For any address other than http or https with a host, the link is hidden.
    m_get->setVisible(opens(m_url));
}

bool VersionBanner::opens(const QUrl &url)
{
    // Lower-casing makes the scheme check ignore case. A mailto address fails because it has no
    // host, however valid it is.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void VersionBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the whole widget with the raised paper sheet and its hairline edge.
    PaperSheet::paint(painter, rect(), 8, Kiv::paperRaised(), Kiv::hairline());
}
