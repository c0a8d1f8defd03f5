#pragma once

#include <QFont>
#include <QList>
#include <QWidget>

class TextBlock;

// The row of the three things put in order (一 what one carries, 二 one's
// surroundings, 三 oneself), the current one in ink, the others as ghosts,
// within the page's margins. Where the three do not stand side by side
// with each word whole, all three are drawn smaller.
class SweepHeadings : public QWidget
{
    Q_OBJECT
public:
    SweepHeadings(int current, QWidget *parent = nullptr);

    int current() const { return m_current; }
    const QList<TextBlock *> &labels() const { return m_labels; }

    // As narrow as the page: the headings are drawn smaller to fit.
    QSize minimumSizeHint() const override;

    // Fits the headings to a page `width` wide.
    void fitTo(int width);

private:
    int m_current;
    QFont m_font;
    QList<TextBlock *> m_labels;
    QList<double> m_widest; // each label's narrowest width on two lines
};
