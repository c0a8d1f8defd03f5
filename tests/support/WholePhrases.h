#pragma once

#include <QString>
#include <QStringList>

// Whether lines set from a text keep its phrases whole. `phrased` is the
// text with a '|' at each place a line may end, marked by hand ("しょうざ ・
// |短く|腰を|据える。|返信や|片づけを|ひとつ"; in English between the
// words a line may part); `lines` are the lines as set, each without the
// blanks at its ends, the last perhaps cut with an ellipsis. Returns one
// finding for each line that begins or ends inside a phrase, and for lines
// that are not the text's own.
namespace WholePhrases {

QStringList broken(const QString &phrased, const QStringList &lines);

} // namespace WholePhrases
