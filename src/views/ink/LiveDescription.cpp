/*
 * Hangs a text-producing function on a control as a child object with a fixed name, then finds it
 * among that control's direct children when asked and calls it again each time.
 */
#include "views/ink/LiveDescription.h"

#include <QWidget>

LiveDescription::LiveDescription(QWidget *control, std::function<QString()> text)
    : QObject(control)
    , m_text(std::move(text))
{
    setObjectName(QStringLiteral("liveDescription"));
}

std::optional<QString> LiveDescription::of(const QWidget *control)
{
    const auto *live =
        control->findChild<const LiveDescription *>(QStringLiteral("liveDescription"), Qt::FindDirectChildrenOnly);
    // A missing object, an unset function or an empty text all give no value.
    if (!live || !live->m_text)
        return std::nullopt;
    QString text = live->m_text();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}
