/*
 * Gives the intro an ordered list of shrinking layout steps, and picks the first step whose
 * content fits. First the spacing shrinks, then the ensō, then the type, down to 85 % of the usual
 * text size.
 */
#include "views/reading/IntroFit.h"

#include "core/Kiv.h"
#include "views/reading/IntroPageBody.h"

#include <algorithm>

double IntroFit::footerHeight(double controls) const
{
    return controls + gap(kAboveDots + kBelowDots + kAboveSkip + kBelowSkip);
}

QList<IntroFit> IntroFit::steps()
{
    QList<IntroFit> steps;
    for (double space : {1.0, 0.75, 0.5, 0.35})
        steps.append({space, 1, 1});
    for (double enso : {0.75, 0.5, 0.0})
        steps.append({0.35, enso, 1});
    // The type no smaller than the usual size (text scale 1), and in the
    // least window 85 % of it.
    const double scale = std::max(1.0, Kiv::scale());
    const double usual = 1 / scale;
    // Example at Kiv::scale() 1.25: usual is 0.8, this loop adds 0.95, 0.9 and 0.85, and the next
    // loop adds 0.8, 0.74 and 0.68. At scale 1 this loop adds nothing.
    for (double type = 0.95; type > usual + 0.001; type -= 0.05)
        steps.append({0.35, 0, type});
    for (double least : {1.0, 0.925, 0.85})
        steps.append({0.35, 0, least * usual});
    // (At the usual size the steps above are already at or below it.)
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    return steps;
}

IntroFit IntroFit::forPage(QSizeF room, const Intro::Page &page)
{
    const QList<IntroFit> all = steps();
    for (const IntroFit &fit : all)
        if (IntroPageBody::contentHeight(room.width(), page, fit) <= room.height())
            return fit;
    return all.last();
}

// Each step takes its own footer height out of the room, and every page must fit under the same
// step. When none fits, the last step is returned.
IntroFit IntroFit::choose(QSizeF area, double footerControls, const QList<Intro::Page> &pages)
{
    const QList<IntroFit> all = steps();
    for (const IntroFit &fit : all) {
        const double room = area.height() - fit.footerHeight(footerControls);
        const bool fits = std::all_of(pages.begin(), pages.end(), [&](const Intro::Page &page) {
            return IntroPageBody::contentHeight(area.width(), page, fit) <= room;
        });
        if (fits)
            return fit;
    }
    return all.last();
}
