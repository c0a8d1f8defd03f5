#pragma once

#include <QString>

class QFontMetricsF;

// A label of words around a title ("「{title}」に留まる", "Stay with
// “{title}”") set within a width: where the whole is too wide, the title
// is cut with an ellipsis inside its quotes, so that the words around it,
// which say what the label does, stay whole. Only where even an ellipsis
// alone between them is too wide is the whole label cut at its end.
namespace TitleCut {

QString fitted(const QString &before, const QString &title, const QString &after, const QFontMetricsF &metrics,
               double width);

} // namespace TitleCut
