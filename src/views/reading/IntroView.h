#pragma once

#include "views/ink/ViewContext.h"
#include "views/reading/Intro.h"
#include "views/reading/IntroFit.h"
#include "views/reading/IntroPager.h"

#include <QWidget>
#include <array>
#include <functional>

class AppSettings;
class InkButton;
class IntroDots;
class IntroPageBody;
class KivBackground;
class QSpacerItem;

// The first-run introduction, filling the main window on the paper: the
// pages of Intro one at a time, a row of page dots, and Back, Next (Begin
// on the last page) and Skip. The pages also turn with a sideways drag and
// with the left and right arrow keys while the page has the keyboard focus;
// neither ever finishes. IntroPager holds the rules.
//
// Begin and Skip finish: the view marks the introduction as seen in the
// settings it was given (not in still pictures), then emits finished(); after
// that it stays as it is until its owner removes it. The owner must not
// delete it synchronously from a slot of finished() or of the settings'
// hasSeenIntroChanged(): use deleteLater().
//
// context.introPage, when set, is the page shown whatever the inputs do
// (still pictures); it must be a page that exists.
class IntroView : public QWidget
{
    Q_OBJECT
public:
    // The pages of the run (Intro::pages()). settings: where the
    // introduction is marked as seen; null: nowhere.
    IntroView(const ViewContext &context, AppSettings *settings, QWidget *parent = nullptr);
    // Given pages (still pictures in either language).
    IntroView(const ViewContext &context, AppSettings *settings, QList<Intro::Page> pages, QWidget *parent = nullptr);

    // The page on screen.
    int currentPage() const { return m_pager.current(); }

    // The main window's ideal size, 380 × 740.
    QSize sizeHint() const override;
    // How the footer gives way to the window as it stands: as the
    // tallest page needs (each page then gives way as little as it can in
    // the room left, IntroPageBody::fit()).
    const IntroFit &fit() const { return m_fit; }

signals:
    void finished();

private:
    // Runs one input through the pager, shows where it went and finishes
    // when the input asked for it.
    void apply(const std::function<void(IntroPager &)> &input);
    void refresh(bool animated);
    void finish();
    // Fits the pages measured (until the first picture only the page shown,
    // then all of them) and the footer to the view's size (IntroFit).
    void refit();
    // The height of the footer's dots and buttons, without its gaps.
    double footerControls() const;

    ViewContext m_context;
    AppSettings *m_settings;
    QList<Intro::Page> m_pages;
    IntroPager m_pager;
    bool m_allPagesMeasured = false;
    IntroFit m_fit;
    // The footer's gaps: above and below the dots, above and below Skip.
    std::array<QSpacerItem *, 4> m_gaps{};

    KivBackground *m_paper = nullptr;
    IntroPageBody *m_body = nullptr;
    IntroDots *m_dots = nullptr;
    InkButton *m_back = nullptr;
    InkButton *m_main = nullptr;
    InkButton *m_skip = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
