/*
 * Implements the floating notice: a wrapped label and a hidden close cross in a padded row,
 * painted as a raised paper sheet. The pill starts transparent to the mouse, and setDismissable
 * switches both the cross and that transparency together. sizeFor measures the text by its widest
 * line and the label's height for that width. The static placed() then searches for a spot of that
 * size above the footer and clear of the given controls, returning nothing when none fits.
 */
#include "app/NoticePill.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "views/ink/InkButton.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/PaperSheet.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace {
// The padding is used both in the layout margins and in sizeFor(), so the two values must stay in
// step.
constexpr int kPadX = 14;
constexpr int kPadY = 8;
// Between the text and the cross.
constexpr int kCloseGap = 8;
} // namespace

NoticePill::NoticePill(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("root.notice"));
    LayoutRole::setOverlay(this);
    // Clicks pass through until setDismissable(true) turns this off.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPadX, kPadY, kPadX, kPadY);
    row->setSpacing(kCloseGap);
    m_label = TextBlock::label(QString(), Kiv::font(12), {Kiv::Colour::inkSoft}, this);
    m_label->setObjectName(QStringLiteral("root.notice.text"));
    m_label->setMaxLines(kMostLines);
    m_label->setKeepsLineBreaks(true);
    // Cut only where the window leaves no room for its lines (see
    // setMostLines); the whole text stays its name and its tooltip.
    LayoutRole::setMayElide(m_label);
    row->addWidget(m_label, 1);
    // The cross scales with Kiv::scale(); its hit box is 8 px larger than the symbol.
    const double size = 9 * Kiv::scale();
    m_close = new InkButton(this);
    m_close->setLook(InkLook::icon(Symbol::xmark, size, {Kiv::Colour::inkFaint}, {Kiv::Colour::inkSoft},
                                   QSizeF(size + 8, size + 8)));
    m_close->setName(L("この知らせを閉じる"));
    m_close->setObjectName(QStringLiteral("root.notice.close"));
    // Stays hidden until setDismissable(true), and isDismissable() reads exactly this.
    m_close->hide();
    connect(m_close, &QAbstractButton::clicked, this, &NoticePill::dismissed);
    row->addWidget(m_close, 0, Qt::AlignTop);
}

void NoticePill::setDismissable(bool dismissable)
{
    m_close->setVisible(dismissable);
    // The pill takes mouse input only while the cross shows.
    setAttribute(Qt::WA_TransparentForMouseEvents, !dismissable);
}

bool NoticePill::isDismissable() const
{
    // Uses isHidden, not isVisible, so the answer holds even while the pill or its window is not
    // on screen.
    return !m_close->isHidden();
}

void NoticePill::setText(const QString &text)
{
    m_label->setText(text);
    // The name and tooltip keep the whole text even when the label cuts lines.
    setAccessibleName(text);
    setToolTip(text);
}

void NoticePill::setMostLines(int lines)
{
    // No notice is longer than kMostLines; the pill is cut only for room.
    m_label->setMaxLines(lines > 0 ? std::min(lines, kMostLines) : kMostLines);
}

QString NoticePill::text() const
{
    return m_label->text();
}

QSize NoticePill::sizeFor(int width) const
{
    const QFontMetricsF metrics(Kiv::font(12));
    // The cross width plus the gap is reserved only when the cross shows.
    const int close = isDismissable() ? m_close->sizeHint().width() + kCloseGap : 0;
    // At least 40 px is kept for text, so a very narrow `width` yields a pill wider than asked.
    // For example, width 100 with no cross gives 100 − 28 = 72.
    const int room = std::max(40, width - 2 * kPadX - close);
    // The widest line decides (a notice may hold one line per file).
    qreal widest = 0;
    for (const QString &line : text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // For example, a widest line of 120.3 gives 121 + 2 = 123. A short notice then shrinks the
    // pill to fit; a long one is capped at `room` and wraps.
    const int natural = int(std::ceil(widest)) + 2;
    const int inner = std::min(room, natural);
    // The height is whichever is taller, the wrapped label or the cross.
    const int height = std::max(m_label->heightForWidth(inner), isDismissable() ? m_close->sizeHint().height() : 0);
    return {inner + close + 2 * kPadX, height + 2 * kPadY};
}

std::optional<QRect> NoticePill::placed(QSize size, QSize area, int footerTop, int highest,
                                        const QList<QRect> &controls)
{
    const int left = (area.width() - size.width()) / 2;
    // For example, area height 600 and footerTop 560 give min(556, 559) = 556.
    int bottom = std::min(area.height() - kFromBottom, footerTop - kAboveFooter);
    // Each pass lifts the pill above the controls it meets, so it ends.
    for (;;) {
        const QRect pill(left, bottom - size.height(), size.width(), size.height());
        if (pill.top() < highest)
            return std::nullopt;
        // A control that comes within kFromControl of the pill counts as covered.
        const QRect clear = pill.adjusted(-kFromControl, -kFromControl, kFromControl, kFromControl);
        int lowestFree = bottom;
        for (const QRect &control : controls)
            if (control.intersects(clear))
                lowestFree = std::min(lowestFree, control.top() - kFromControl);
        if (lowestFree == bottom)
            return pill;
        bottom = lowestFree;
    }
}

void NoticePill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Fills the whole widget; the label and cross paint over it as children.
    PaperSheet::paint(painter, rect(), 8, Kiv::paperRaised(), Kiv::hairline());
}
