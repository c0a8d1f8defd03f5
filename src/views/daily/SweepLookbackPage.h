#pragma once

#include <QWidget>

class InkButton;
class SweepLine;
class SweepModel;
class QVBoxLayout;
class TextBlock;

// The look-back of a sweep: the morning and evening words of the days since
// the last sweep (when any were written), then the titles the rounds went
// to, each with a bar of its share, or a line for a span without rounds.
// Built afresh from the model on each refresh. The days stand at their
// full length: where the page is taller than the window, the whole page
// scrolls.
class SweepLookbackPage : public QWidget
{
    Q_OBJECT
public:
    explicit SweepLookbackPage(SweepModel &sweep, QWidget *parent = nullptr);

    void refresh();
    // The button that goes on, which the screen keeps in view below the page.
    QWidget *actions() const { return m_actions; }
    // The page's title, drawn smaller while the page gives way.
    SweepLine *heading() const { return m_title; }

signals:
    void advance();

private:
    SweepModel &m_sweep;
    SweepLine *m_title = nullptr;
    QWidget *m_words = nullptr;     // the whole words block
    QWidget *m_wordsList = nullptr; // the days
    TextBlock *m_empty = nullptr;
    QWidget *m_lines = nullptr;
    InkButton *m_next = nullptr;
    QWidget *m_actions = nullptr;
};
