/*
 * Paints the garden in a fixed-height widget that ignores the mouse, with an optional vermilion
 * seal in the bottom-right corner. paintEvent asks m_cache for an image at the widget's size and
 * device scale and supplies the static draw as its painting callback. draw renders the garden into
 * its own image, fades its ends with an alpha mask and paints the result, then adds the seal on
 * top so that the seal does not fade.
 */
#include "views/ink/KaresansuiView.h"

#include "core/Kiv.h"
#include "views/ink/Karesansui.h"
#include "views/ink/SoftShadow.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {
// Side of the seal square in logical pixels; draw insets it 6 from the right edge and 2 from the
// bottom.
constexpr double kSealSide = 16;

void drawGarden(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The sand goes down first, so that the stones' shadow and fill cover the raked lines.
    QPen sand(Kiv::inkFaint(0.7), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    p.strokePath(Karesansui::sandPath(r, 9), sand);
    const QPainterPath stones = Karesansui::stonesPath(r);
    SoftShadow::draw(p, stones, Kiv::ink(0.1), 2.5, QPointF(0, 2));
    // The gradient spans the whole rectangle rather than each stone, so all stones share one
    // shading, running from 0.86 ink at the top to 0.6 at the bottom.
    QLinearGradient fill(QPointF(0, r.top()), QPointF(0, r.bottom()));
    fill.setColorAt(0, Kiv::ink(0.86));
    fill.setColorAt(1, Kiv::ink(0.6));
    p.fillPath(stones, fill);
}
} // namespace

KaresansuiView::KaresansuiView(double height, bool seal, QWidget *parent)
    : QWidget(parent)
    , m_height(height)
    , m_seal(seal)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Only the height is fixed; the Expanding policy lets the width follow the layout.
    setFixedHeight(int(std::lround(height)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize KaresansuiView::sizeHint() const
{
    // Prefers a 5:1 strip, the widest ratio at which the stones still grow; a height of 40 gives
    // 200×40.
    return QSize(int(std::lround(m_height * 5)), int(std::lround(m_height)));
}

void KaresansuiView::drawSeal(QPainter &painter, const QRectF &square)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(square, 3, 3);
    SoftShadow::draw(painter, body, Kiv::vermilion(0.25), 3, QPointF(0, 1));
    painter.fillPath(body, Kiv::vermilion());
    // The character that names the school of the meditation hall; shown as
    // written in every language.
    painter.setFont(Kiv::fixedFont(0.62 * square.width(), Kiv::Design::serif, QFont::Medium));
    painter.setPen(Kiv::paperRaised());
    painter.drawText(square, Qt::AlignCenter, QStringLiteral("禅"));
    painter.restore();
}

void KaresansuiView::draw(QPainter &painter, QSizeF size, bool seal)
{
    if (size.isEmpty())
        return;
    // The garden is drawn apart and faded at both ends (in over the first
    // 7 % of the width, out over the last 7 %); the seal does not fade.
    const double dpr = PaintCache::deviceScale(painter);
    // The size is counted in device pixels and rounded up so that a fractional logical size is
    // fully covered: 300.5×40 at scale 2 gives 601×80.
    QImage garden(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
                  QImage::Format_ARGB32_Premultiplied);
    garden.setDevicePixelRatio(dpr);
    // The image starts uninitialised, so it is cleared before anything is painted into it.
    garden.fill(Qt::transparent);
    {
        // The inner painter's scope ends before drawImage, so its painting is finished when the
        // image is used.
        QPainter p(&garden);
        drawGarden(p, QRectF(QPointF(0, 0), size));
        QLinearGradient mask(QPointF(0, 0), QPointF(size.width(), 0));
        mask.setColorAt(0, Qt::transparent);
        mask.setColorAt(0.07, Qt::black);
        mask.setColorAt(0.93, Qt::black);
        mask.setColorAt(1, Qt::transparent);
        // DestinationIn keeps each garden pixel weighted by the mask's alpha: opaque black keeps
        // it, while transparent at the ends erases it.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(QRectF(QPointF(0, 0), size), mask);
    }
    painter.drawImage(QRectF(QPointF(0, 0), size), garden);
    if (seal)
        drawSeal(painter, QRectF(size.width() - 6 - kSealSide, size.height() - 2 - kSealSide, kSealSide, kSealSide));
}

void KaresansuiView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Copied so that the callback captures a plain value rather than the widget.
    const bool seal = m_seal;
    painter.drawImage(0, 0,
                      m_cache.image(
                          size(), PaintCache::deviceScale(painter), [seal](QPainter &p, QSizeF s) { draw(p, s, seal); },
                          seal ? 1 : 0));
}
