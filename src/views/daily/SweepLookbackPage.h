#pragma once

#include "views/ink/ViewContext.h"

#include <QWidget>

class InkButton;
class QScrollArea;
class SweepModel;
class QVBoxLayout;
class TextBlock;

// The look-back of a sweep: the morning and evening words of the days since
// the last sweep (when any were written), then the titles the rounds went
// to, each with a bar of its share, or a line for a span without rounds.
// Built afresh from the model on each refresh.
class SweepLookbackPage : public QWidget
{
    Q_OBJECT
public:
    SweepLookbackPage(SweepModel &sweep, const ViewContext &context, QWidget *parent = nullptr);

    void refresh();
    // The button that goes on, which the screen keeps in view below the page.
    QWidget *actions() const { return m_actions; }

signals:
    void advance();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitWords();

    SweepModel &m_sweep;
    ViewContext m_context;
    QWidget *m_words = nullptr;     // the whole words block
    QWidget *m_wordsList = nullptr; // the days, in or out of the scroll area
    QScrollArea *m_scroll = nullptr;
    TextBlock *m_empty = nullptr;
    QWidget *m_lines = nullptr;
    InkButton *m_next = nullptr;
    QWidget *m_actions = nullptr;
};
