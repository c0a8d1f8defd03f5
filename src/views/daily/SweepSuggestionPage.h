#pragma once

#include "views/daily/SweepFlow.h"

#include <QFont>
#include <QWidget>

class FadingText;
class SweepLine;

// One suggestion for the day, for one's surroundings or for oneself: the
// day's suggestion (moving on by one each day), a note, a link to see
// another, and the button that goes on. How many times another was asked for
// is the screen's (it starts again at each page).
class SweepSuggestionPage : public QWidget
{
    Q_OBJECT
public:
    SweepSuggestionPage(const SweepFlow::Suggestions &suggestions, const QString &name, QWidget *parent = nullptr);

    // Shows the suggestion after `offset` asks; fades to it when `fade`.
    void refresh(const QDateTime &now, int offset, bool fade);
    QString shown() const;
    // Draws the suggestion at a share of its size, as the title gives way.
    void setSuggestionShare(double share);
    // Another suggestion and the button that goes on, which the screen
    // keeps in view below the page.
    QWidget *actions() const { return m_actions; }
    // The page's title, drawn smaller while the page gives way.
    SweepLine *heading() const { return m_title; }

signals:
    void another();
    void next();

private:
    SweepFlow::Suggestions m_suggestions;
    SweepLine *m_title = nullptr;
    FadingText *m_line = nullptr;
    QFont m_lineFont;
    QWidget *m_actions = nullptr;
};
