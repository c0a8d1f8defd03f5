#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a line, left to right, and goes on to a next line
// where the width runs out (a row of chips, or a heading and its hint, that
// wraps when a panel is narrowed at a large text size rather than running
// past it). The items of a line stand on its bottom edge. An item wider
// than a whole line gets the line's width, and the height it needs there
// where it can wrap (heightForWidth). Its ideal width is one line; its
// least, its widest item that cannot wrap. Hidden items take no room.
// Its lines start at the left, or stand centred (setCentred: a row of
// buttons that goes on to a second line rather than span the window).
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(int spacing, QWidget *parent = nullptr);
    ~FlowLayout() override;

    void setCentred(bool centred) { m_centred = centred; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the items out within `rect` (placing them when `place`); returns
    // the height used.
    int lay(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
    bool m_centred = false;
};
