#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// A control's accessible description that changes all the time (the time
// left on the round's main button): worked out only when a reader asks for
// it, so nothing is computed, and no reader is told, as the clock moves.
// It lives as a child of its control; painted buttons (InkButton) read it.
class LiveDescription : public QObject
{
    Q_OBJECT
public:
    LiveDescription(QWidget *control, std::function<QString()> text);

    // The description of `control` now, if it has a live one that says
    // something now (an empty text gives way to the control's own).
    static std::optional<QString> of(const QWidget *control);

private:
    std::function<QString()> m_text;
};
