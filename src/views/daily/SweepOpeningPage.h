#pragma once

#include "views/daily/SweepFlow.h"

#include <QWidget>

class InkButton;
class SweepLine;
class TextBlock;

// The first page of a sweep: the word for the sweep day and its reading,
// why the day is kept and what is put in order, how many quiet tasks wait,
// and the button that begins.
class SweepOpeningPage : public QWidget
{
    Q_OBJECT
public:
    explicit SweepOpeningPage(QWidget *parent = nullptr);

    void refresh(const SweepFlow::Sweeping &sweeping, const QDateTime &now);
    // Begin, which the screen keeps in view below the page.
    QWidget *actions() const { return m_actions; }
    // The word for the day, drawn smaller while the page gives way.
    SweepLine *heading() const { return m_word; }

signals:
    void advance();

private:
    SweepLine *m_word = nullptr;
    TextBlock *m_text = nullptr;
    TextBlock *m_count = nullptr;
    InkButton *m_begin = nullptr;
    QWidget *m_actions = nullptr;
};
