#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

// The texts a widget and its children draw, each run as it is drawn: its
// characters (an elided text with its ellipsis), its box in the widget's
// coordinates (across, its advance from where it starts; up and down, the
// ink of its glyphs) and its pen. The widget is rendered as it stands
// through a paint engine that keeps the runs and draws nothing.
class DrawnText
{
public:
    struct Run
    {
        QString text;
        QRectF box;
        QColor colour;
    };

    static QList<Run> of(QWidget *widget);
};
