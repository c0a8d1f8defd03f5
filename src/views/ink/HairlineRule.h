#pragma once

#include <QWidget>

// A divider one pixel high across its width, in the hairline colour at the
// given opacity: between the parts of a panel, after a section's title,
// under a field.
class HairlineRule : public QWidget
{
    Q_OBJECT
public:
    explicit HairlineRule(QWidget *parent = nullptr);
    explicit HairlineRule(double opacity, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(1, 1); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_opacity = 1.0;
};
