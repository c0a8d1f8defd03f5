#pragma once

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QWidget>

class QPainter;

// A rounded sheet of paper with a hairline edge, the ground of cards,
// fields, notes and pills. Its outline runs half a pixel inside the bounds
// given, so that the one-pixel edge covers whole pixels.
//
// As a widget it is a sheet of plain paper behind its children; paint()
// draws one of any fill and edge in a paint event of another widget.
class PaperSheet : public QWidget
{
    Q_OBJECT
public:
    explicit PaperSheet(double radius, QWidget *parent = nullptr);

    // The rounded outline half a pixel inside bounds.
    static QPainterPath outline(const QRectF &bounds, double radius);
    // Fills the outline (unless fill is Qt::NoBrush) and strokes it with a
    // one-pixel edge, antialiased.
    static void paint(QPainter &painter, const QRectF &bounds, double radius, const QBrush &fill, const QColor &edge);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
};
