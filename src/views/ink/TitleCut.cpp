#include "views/ink/TitleCut.h"

#include <QFontMetricsF>

namespace TitleCut {

QString fitted(const QString &before, const QString &title, const QString &after, const QFontMetricsF &metrics,
               double width)
{
    QString whole = before + title + after;
    // (Half a pixel of slack, as the button measures its own text.)
    auto fits = [&metrics, width](const QString &text) { return metrics.horizontalAdvance(text) <= width + 0.5; };
    if (fits(whole))
        return whole;
    const QString ellipsis(QChar(0x2026));
    if (!fits(before + ellipsis + after))
        return metrics.elidedText(whole, Qt::ElideRight, width);
    // The title cut as far as the words around it leave room, then less
    // while the whole, measured as it is set (its neighbours kerned), is
    // still too wide.
    double room = width - metrics.horizontalAdvance(before + after);
    for (;;) {
        const QString cut = metrics.elidedText(title, Qt::ElideRight, room);
        QString shown = before + (cut.isEmpty() ? ellipsis : cut) + after;
        if (fits(shown) || cut.isEmpty() || cut == ellipsis)
            return shown;
        room -= 1;
    }
}

} // namespace TitleCut
