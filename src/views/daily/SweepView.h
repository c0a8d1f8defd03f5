#pragma once

#include "views/ink/ViewContext.h"

#include <QHash>
#include <QWidget>

class InkButton;
class KivBackground;
class QScrollArea;
class SweepGuidePage;
class SweepLine;
class SweepLookbackPage;
class SweepModel;
class SweepOpeningPage;
class SweepReviewPage;
class SweepSuggestionPage;

// The full-window screen of the guided sweep, shown while the model holds a
// sweep: the page of the current step centred on the paper (opening, look-
// back, one review per quiet task, the two suggestions, the guide) and the
// stop button at the foot. The page's words scroll in one area where the
// window is short, its buttons and the stop button stay in view below it;
// before the page scrolls, the empty paper around it goes and its heading
// is drawn smaller (SweepFit). It keeps only the guide being written and
// how many times another suggestion was asked for; every effect goes
// through the model.
class SweepView : public QWidget
{
    Q_OBJECT
public:
    SweepView(SweepModel &sweep, const ViewContext &context, QWidget *parent = nullptr);

    void refresh();

    // The guide being written (loaded with the last guide when shown).
    QString guide() const { return m_guide; }
    int suggestionOffset() const { return m_suggestionOffset; }

    // Moves the sweep one step on, with the same quiet tasks.
    void advance();
    // Ends the sweep with the guide and tells so.
    void finish();
    // Abandons the sweep: the day stays unswept, nothing is written.
    void stop();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadGuide();
    void anotherSuggestion();
    void nextFromSuggestion();
    void fitPage();
    void nameScroll();
    // Says the page shown, or the next task on the review, once.
    void sayPage();

    SweepModel &m_sweep;
    ViewContext m_context;
    QString m_guide;
    int m_suggestionOffset = 0;
    KivBackground *m_paper = nullptr;
    SweepOpeningPage *m_opening = nullptr;
    SweepLookbackPage *m_looking = nullptr;
    SweepReviewPage *m_asking = nullptr;
    SweepSuggestionPage *m_tidying = nullptr;
    SweepSuggestionPage *m_resting = nullptr;
    SweepGuidePage *m_standing = nullptr;
    InkButton *m_stop = nullptr;
    QScrollArea *m_scroll = nullptr; // none in still pictures
    QWidget *m_shown = nullptr;
    QString m_spoken; // what the page last said, or would have
    // The actions of each page, kept in view below the page.
    QHash<QWidget *, QWidget *> m_actionsOf;
    // The heading of each page, which gives way in a short window.
    QHash<QWidget *, SweepLine *> m_headingOf;
};
