#pragma once

#include <QWidget>

// The timer screen's column, which tells when it has been laid out anew (a
// row came or went, a text grew), so that what it holds is measured again.
class TimerColumn : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    // After the column's layout has followed a layout request.
    void relaid();

protected:
    bool event(QEvent *event) override;
};
