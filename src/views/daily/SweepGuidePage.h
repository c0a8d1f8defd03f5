#pragma once

#include "views/ink/ViewContext.h"

#include <QWidget>

class GrowingTextField;
class SweepLine;
class TextBlock;

// The last page of a sweep: what the guide for the days until the next
// sweep day is, the guide written in a centred field of one to three
// lines (a plain text in still pictures), and the button that ends the
// sweep.
class SweepGuidePage : public QWidget
{
    Q_OBJECT
public:
    explicit SweepGuidePage(const ViewContext &context, QWidget *parent = nullptr);

    // Shows the text without telling it back as an edit.
    void setGuide(const QString &guide);
    // Takes the keyboard focus away from the field.
    void stopWriting();
    GrowingTextField *field() const { return m_field; }
    // The field and the button that ends the sweep, which the screen keeps
    // in view below the page.
    QWidget *actions() const { return m_actions; }
    // The page's title, drawn smaller while the page gives way.
    SweepLine *heading() const { return m_title; }

signals:
    void edited(const QString &guide);
    void finish();

private:
    SweepLine *m_title = nullptr;
    GrowingTextField *m_field = nullptr;
    TextBlock *m_still = nullptr;
    QWidget *m_actions = nullptr;
};
