#pragma once

#include <QList>
#include <QRect>
#include <QWidget>
#include <optional>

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
    // Shows at most `lines` lines of the text (the last cut with an
    // ellipsis), where the window leaves no room for more; the whole text
    // stays its name for a reader and its tooltip. 0: all of them.
    void setMostLines(int lines);
    static constexpr int kMostLines = 20;
    // Where a pill of `size` stands in an area of `area` whose footer's top
    // edge is at `footerTop`, so that it covers no control: centred, as low
    // as it may stand (kFromBottom above the area's bottom edge, just clear
    // of a footer of two lines at the usual text size, and never lower than
    // kAboveFooter above the footer however tall the footer has grown), and
    // above each of `controls` (the rectangles of the controls around it)
    // that it would cover there, kFromControl clear of it; never higher
    // than `highest`. Nothing when no such place is left: the notice then
    // needs room of its own.
    static std::optional<QRect> placed(QSize size, QSize area, int footerTop, int highest,
                                       const QList<QRect> &controls = {});
    static constexpr int kFromBottom = 44;
    static constexpr int kFromControl = 10;
    // Below the pill in room of its own, above the footer's lines.
    static constexpr int kInRoom = 6;
    static constexpr int kAboveFooter = 1;

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextBlock *m_label = nullptr;
    class InkButton *m_close = nullptr;
};
