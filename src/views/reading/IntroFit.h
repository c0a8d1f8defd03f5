#pragma once

#include "views/reading/Intro.h"

#include <QList>
#include <QSizeF>

// How the introduction gives way in a window too short for its pages at
// the text size chosen, so that every line and the buttons stay in view
// without a scroll bar: first the empty paper around the column, then the
// gaps between its parts and in the footer (down to a third), then the
// brush circle (to half its size, then gone), and only then the size of
// the pages' type (down to the usual size, and to 85 % of it in the least
// window). The footer gives way as the tallest page needs, so that turning
// a page never moves the buttons; each page then gives way only as far as
// it must in the room left. Only a window smaller than the program allows
// is left to scroll.
struct IntroFit
{
    double space = 1; // the gaps of the page and the footer
    double enso = 1;  // the brush circle's size; 0: none
    double type = 1;  // the page's type and its column, on top of the text scale

    bool operator==(const IntroFit &) const = default;

    // The footer's gaps, at space 1: above the dots, below them, above Skip
    // and below it.
    static constexpr double kAboveDots = 12;
    static constexpr double kBelowDots = 22;
    static constexpr double kAboveSkip = 14;
    static constexpr double kBelowSkip = 28;
    double gap(double points) const { return points * space; }
    // The footer's height: its controls (dots, main button, Skip) and gaps.
    double footerHeight(double controls) const;

    // The first fit, in the order of giving way, at which the tallest of
    // `pages` and the footer (its controls `footerControls` high) fit in
    // `area`; the last one when none does.
    static IntroFit choose(QSizeF area, double footerControls, const QList<Intro::Page> &pages);
    // The first fit at which `page` fits in `room` (the page area); the
    // last one when none does.
    static IntroFit forPage(QSizeF room, const Intro::Page &page);
    // Every fit in the order of giving way at the current text scale.
    static QList<IntroFit> steps();
};
