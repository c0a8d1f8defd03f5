/*
 * Works out new task orders for a drag or a keyboard step, builds the text spoken after a move,
 * and packs a task reference into drag data and back. stepped() finds the neighbour's reference
 * and leaves the actual reordering to moved(), which finds both rows, copies every reference and
 * moves one. mimeData() and draggedRef() read and write the same program-own type.
 */
#include "views/ink/Reorder.h"

#include "core/KivJSON.h"
#include "core/L.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace Reorder {

std::optional<QList<TaskRef>> moved(const QList<TodoItem> &items, const TaskRef &dragged, const TaskRef &onto)
{
    if (items.isEmpty())
        return std::nullopt;
    qsizetype from = -1, to = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Only the first row with each reference is taken, so a duplicate reference further down
        // is never the one moved.
        if (from < 0 && items[i].ref == dragged)
            from = i;
        if (to < 0 && items[i].ref == onto)
            to = i;
    }
    if (from < 0 || to < 0 || from == to)
        return std::nullopt;
    QList<TaskRef> order;
    order.reserve(items.size());
    for (const TodoItem &item : items)
        order.append(item.ref);
    // QList::move takes the item out and puts it in at the target index: A B C D with A dropped on
    // C becomes B C A D.
    order.move(from, to);
    return order;
}

std::optional<QList<TaskRef>> stepped(const QList<TodoItem> &items, const TaskRef &ref, int step)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].ref != ref)
            continue;
        const qsizetype to = i + step;
        // A step past either end gives none rather than wrapping round.
        if (to < 0 || to >= items.size())
            return std::nullopt;
        return moved(items, ref, items[to].ref);
    }
    return std::nullopt;
}

QString placeText(int place, int count)
{
    return L(QStringLiteral("{1}件中{0}番目へ移しました"), place, count);
}

QString mimeType()
{
    return QStringLiteral("application/x-quillmere-task-ref");
}

QMimeData *mimeData(const TaskRef &ref)
{
    auto *data = new QMimeData;
    data->setData(mimeType(), QJsonDocument(ref.toJson()).toJson(QJsonDocument::Compact));
    return data;
}

std::optional<TaskRef> draggedRef(const QMimeData *data)
{
    if (!data || !data->hasFormat(mimeType()))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(data->data(mimeType()));
    if (!doc.isObject())
        return std::nullopt;
    // An object that is not a valid reference makes the decoding throw; that is answered as no
    // reference.
    try {
        return TaskRef::fromJson(doc.object());
    } catch (const KivJSON::DecodeError &) {
        return std::nullopt;
    }
}

} // namespace Reorder
