#pragma once

#include <QWidget>

class RunModel;
class TextBlock;

// In the walking break of a rounds run, what comes next: the caption
// "Next task" over the next round's title (the user's own text, one line).
// It follows the engine and shows only while there is a next round.
class NextRoundLine : public QWidget
{
    Q_OBJECT
public:
    explicit NextRoundLine(RunModel &run, QWidget *parent = nullptr);

    QString title() const;

    void refresh();

private:
    RunModel &m_run;
    TextBlock *m_caption;
    TextBlock *m_title;
};
