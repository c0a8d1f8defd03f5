#pragma once

#include <QStringList>

class QWidget;

// Walks what a user reads or presses on a page of a window as it stands
// (shown, laid out) and lists where it crowds:
//  - two of them nearer each other than the gap, across and down (each a
//    text by its lines, a button, a field, a painted face or a widget
//    named in `painted` by its drawing, or a whole named in `wholes`,
//    whose own parts keep their own spacing);
//  - one nearer the page's left or right edge than the margin, or
//    spanning the page.
// Each finding is one line that names the widgets and their rectangles
// (in the page, or in the content of the scroll area they scroll in).
class LayoutSpacing
{
public:
    struct Rules
    {
        int gap = 0;
        int margin = 0;
        // Object names or class names of widgets that count as one.
        QStringList wholes;
        // Object names of widgets that count by what they draw.
        QStringList painted;
    };

    static QStringList findings(QWidget *page, const Rules &rules);
};
