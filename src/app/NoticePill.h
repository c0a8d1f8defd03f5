#pragma once

#include <QRect>
#include <QWidget>

class TextBlock;

// The notice floating over the bottom of the main window: the text as the
// model gives it (already in the user's language), wrapped, in a
// raised-paper pill with a hairline edge. A passing notice takes no input:
// clicks pass through to whatever lies under it. One that waits to be put
// away carries a cross ("Dismiss this notice") and takes clicks.
class NoticePill : public QWidget
{
    Q_OBJECT
public:
    explicit NoticePill(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setDismissable(bool dismissable);
    bool isDismissable() const;

    // The pill's size when it may be at most `width` wide.
    QSize sizeFor(int width) const;
    // Where a pill of `size` stands in an area of `area` whose footer's top
    // edge is at `footerTop`: centred, 44 above the area's bottom edge
    // (just clear of a footer of two lines at the usual text size), and
    // never lower than kAboveFooter above the footer however tall the
    // footer has grown (two lines at a large text size).
    static QRect placed(QSize size, QSize area, int footerTop);
    static constexpr int kFromBottom = 44;
    static constexpr int kAboveFooter = 1;

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextBlock *m_label = nullptr;
    class InkButton *m_close = nullptr;
};
