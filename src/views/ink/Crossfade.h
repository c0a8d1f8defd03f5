#pragma once

#include "views/ink/Animation.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRegion>

class QEasingCurve;

// A change of a widget's look, faded in place, in one of two ways.
//
// Through the paper (the default): what changed fades out to what lies
// under it (the paper, a button's faint fill), then its new look fades in
// from there, so the old and the new never show at once (no clock over a
// clock, no two rows of buttons); what stayed the same stands still
// throughout, and each changed thing fades whole.
//
// Blended: the old look dissolves straight into the new one, the whole
// widget alike: every pixel goes from the old picture to the new look by
// the same share at every moment, so nothing passes through bare paper and
// no thing is ever partly faded; what stayed the same stands still.
//
// capture() takes a picture of the widget as it stands on screen (the
// paper under it and everything over it), the caller changes the widget,
// and play() fades from the picture to the new look: a cover over the
// widget shows the old picture as the fade has it. The cover lets every
// click through to the widget under it, and goes when the fade ends.
//
// A capture during a fade takes what is on screen, so a change that follows
// another continues from what the user sees. The picture stands centred
// across the widget (whose content is centred) and from its top.
class Crossfade : public QObject
{
    Q_OBJECT
public:
    enum class Kind { throughPaper, blended };
    explicit Crossfade(QWidget *target, Kind kind = Kind::throughPaper);
    ~Crossfade() override;

    // Takes the picture; false (and nothing to play) while the widget is not
    // on screen, its look was never painted since it showed or was last
    // taken, or motion is instant. Taken again while a fade has painted
    // nothing yet, it keeps the picture it holds (what is still on screen).
    bool capture();
    // Fades the captured picture out and the new look in over the duration.
    void play(int durationMs, const QEasingCurve &curve);
    // Drops a fade under way (the widget shows its present look).
    void stop();

    bool isRunning() const { return m_fade.isRunning(); }
    // How much of the old look shows where the looks differ, and how much
    // of the new one. Through the paper: the old from 1 at the start to 0
    // at the middle, the new from 0 at the middle to 1 at the end, never
    // both above 0. Blended: the two add up to 1 throughout. At rest: 0
    // and 1.
    double oldLevel() const;
    double newLevel() const;
    // Where the old and the new look differ, in the widget's coordinates
    // (the whole widget until the new look is known, and in a blend).
    QRegion changed() const { return m_changed; }

    // Where two pictures of one widget differ, in its logical coordinates:
    // the squares of 8 logical pixels with any pixel changed, in groups of
    // touching squares, each group as the rectangle round it (so that a
    // thing fades whole, none of its squares beside covered ones); the
    // whole picture where their sizes differ.
    static QRegion changedAreas(const QImage &now, const QImage &old);
    // What the looks go through between them, in `areas` (logical
    // coordinates): the paper (`paper`, or the plain paper colour), except
    // where most of an area, in both looks, is another colour (a button's
    // faint fill under a label that changes), which it then is evenly.
    // Nothing where the pictures' sizes differ.
    static QImage between(const QImage &old, const QImage &now, const QImage &paper, const QRegion &areas);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Cover;

    // The widget as it shows now, with the cover of a fade under way or
    // without it; and the paper under the widget.
    QImage grabNow(bool withCover) const;
    QImage paperUnder() const;
    // Adds the parts where the present look differs from the picture.
    void compare();
    // Follows the fade: compares again midway, and at the end lets the
    // picture and the cover go.
    void stepped();

    QWidget *m_target;
    Kind m_kind;
    QPointer<Cover> m_cover;
    QPixmap m_picture;
    QImage m_paper;
    QPixmap m_between; // what the looks go through, once the new one is known
    QRegion m_changed;
    bool m_comparedAtMiddle = false;
    mutable bool m_seen = false; // painted on screen since it was last taken, or shown
    Animation m_fade;
};
