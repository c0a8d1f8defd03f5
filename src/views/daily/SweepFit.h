#pragma once

#include <QList>
#include <functional>

class QFont;
class QString;

// How the sweep's pages give way where the window is small or the text
// large: the empty paper around a page goes first; then the page's heading
// (its large word, or the task's title) is drawn smaller, down to half its
// size; only then does the page scroll. A heading or a row of headings too
// wide for the page is drawn smaller too, so that its lines end between
// words, never inside one. Plain rules, so the pages only apply them.
namespace SweepFit {

// The least the page's heading is drawn at, as a share of its size.
constexpr double kLeastShare = 0.5;

// The space kept between a page's texts and the window's sides: 20 points
// times the text size.
int margin(double scale);

// The share of its size the page's heading is drawn at: the whole size
// where the page stands in `room` (its height at a share is `heightAt`),
// else the largest share, in sixteenths, at which it does, down to the
// least; the least where even that does not fit.
double headingShare(const std::function<int(double)> &heightAt, int room);

// The share of its size a page's main line (a suggestion, `size` points)
// is drawn at while its page's heading is drawn at `share` of its own: the
// same share, but never smaller than the lead line above it (`lead`
// points), which stays at its size.
double mainLineShare(double share, double size, double lead);

// The share of their size at which texts set side by side, `spacing`
// apart, each at least as wide as its widest word (`widest`), stand
// within `room`: at most the whole size.
double rowShare(const QList<double> &widest, double spacing, double room);

// The narrowest a text may be set, between its words (in Japanese between
// its phrases), in at most `lines` lines of `font`.
double narrowest(const QString &text, const QFont &font, int lines);

} // namespace SweepFit
