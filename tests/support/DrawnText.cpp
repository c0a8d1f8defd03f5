/*
 * Collects the text runs a widget draws while drawing nothing. DrawnText::of renders the widget
 * onto a Sheet, a paint device with the widget's size and resolution. The Sheet hands QPainter its
 * Keeper engine, which follows the painter's transform and pen through updateState and records,
 * for each text item, its characters, its box mapped through the current transform and the pen's
 * colour. Every other drawing call does nothing, so only text leaves a trace. The Keeper lives
 * inside the Sheet, so its runs must be copied out before the Sheet goes away, as of does.
 */
#include "support/DrawnText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>
#include <QWidget>

namespace {

class Keeper : public QPaintEngine
{
public:
    // AllFeatures tells QPainter the engine handles everything itself, so QPainter does not fall
    // back to emulating text as paths, which would reach drawPath and be lost.
    Keeper()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice *) override
    {
        // A new painter starts untransformed; resetting here keeps an offset left by an earlier
        // painter off the runs of the next.
        m_transform = QTransform();
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        // Only the parts of the state marked dirty are read, so the transform and pen are kept as
        // they change and used for text drawn later.
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        // Across, the run's advance; up and down, its ink.
        const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text());
        // The box starts at the baseline point, rises by the ink's top (negative above the
        // baseline) and spans the item's advance: at (10, 20) with ink top -9, height 12 and width
        // 30, the box is 30 by 12 from (10, 11) before the transform.
        const QRectF box(at.x(), at.y() + ink.top(), item.width(), ink.height());
        // The painter's transform carries the box into the widget's coordinates, so a child's runs
        // include that child's offset.
        runs.append({item.text(), m_transform.mapRect(box), m_pen.color()});
    }
    // Everything else is drawn nowhere.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { }
    void drawPath(const QPainterPath &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override { }
    void drawRects(const QRectF *, int) override { }
    void drawRects(const QRect *, int) override { }
    void drawLines(const QLineF *, int) override { }
    void drawLines(const QLine *, int) override { }
    void drawEllipse(const QRectF &) override { }
    void drawEllipse(const QRect &) override { }
    void drawPoints(const QPointF *, int) override { }
    void drawPoints(const QPoint *, int) override { }
    Type type() const override { return QPaintEngine::User; }

    QList<DrawnText::Run> runs;

private:
    QTransform m_transform;
    QPen m_pen;
};

// A device of the widget's size and resolution, so that its fonts are set
// as on the screen.
class Sheet : public QPaintDevice
{
public:
    explicit Sheet(const QWidget *widget)
        : m_widget(widget)
    {
    }
    // QPaintDevice declares paintEngine const, which is why the Keeper member is mutable.
    QPaintEngine *paintEngine() const override { return &m_keeper; }
    Keeper &keeper() { return m_keeper; }

protected:
    // QPainter and fonts read the device's size and resolution through metric, so text is laid out
    // in the same pixel sizes as on the widget's screen.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_widget->width();
        case PdmHeight:
            return m_widget->height();
        case PdmWidthMM:
            return m_widget->widthMM();
        case PdmHeightMM:
            return m_widget->heightMM();
        case PdmDpiX:
        // Physical resolution is reported as the logical one, so point sizes come to the same
        // pixels whichever of the two a font reads.
        case PdmPhysicalDpiX:
            return m_widget->logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_widget->logicalDpiY();
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        // A ratio of 1, with its scaled form equal to the scale factor itself, keeps the boxes in
        // unscaled widget pixels.
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        // Any metric not handled above reads as 0.
        return 0;
    }

private:
    const QWidget *m_widget;
    mutable Keeper m_keeper;
};

} // namespace

QList<DrawnText::Run> DrawnText::of(QWidget *widget)
{
    // render paints the widget and its children onto the sheet through the Keeper; the runs are
    // copied out because the Keeper dies with the sheet on return.
    Sheet sheet(widget);
    widget->render(&sheet);
    return sheet.keeper().runs;
}
