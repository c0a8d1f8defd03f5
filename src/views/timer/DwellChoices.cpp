/*
 * Fills the dwell choices from the run: the heading always, and the question only when
 * roundsToDwell returns titles.
 */
#include "views/timer/DwellChoices.h"

#include "core/L.h"
#include "model/RunModel.h"

DwellChoices DwellChoices::of(const RunModel &run)
{
    DwellChoices choices;
    choices.heading = L(QStringLiteral("一巡しました。"));
    choices.titles = run.roundsToDwell();
    if (!choices.titles.isEmpty())
        choices.question = L(QStringLiteral("いま、居たい作務はありますか。"));
    return choices;
}
