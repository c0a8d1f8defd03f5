/*
 * Reduces the run's current tick to a small State (which mark, how much of the ring is drawn,
 * whether paused) and paints that State as the tray icon. Equal States always give the same
 * picture, so the tray only needs redrawing when the State changes. paint draws one layer at a
 * time, and the tray's picture calls it twice: the paper halo first, then the ink over it. icon()
 * hands drawForPanel to DrawnIcon at the listed sides, with the lambda holding its own copy of the
 * State.
 */
#include "app/TrayIconPainter.h"

#include "core/Kiv.h"
#include "model/RunModel.h"
#include "views/ink/DrawnIcon.h"
#include "views/ink/SymbolPainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>

// With no mode, the default State is returned: no mark and an empty ring. A finished run returns a
// full ring with a check whatever its phase, and never counts as paused.
TrayIconPainter::State TrayIconPainter::stateOf(const RunModel &model)
{
    const RunModel::Tick run = model.tick();
    State state;
    if (!run.mode)
        return state;
    if (run.state == RunState::finished) {
        state.mark = State::Mark::done;
        state.sweep = kSteps;
        return state;
    }
    switch (run.phase) {
    case Phase::focus:
        state.mark = State::Mark::focus;
        break;
    case Phase::shortBreak:
        state.mark = State::Mark::shortBreak;
        break;
    case Phase::longBreak:
        state.mark = State::Mark::longBreak;
        break;
    }
    const double progress = std::clamp(run.progress, 0.0, 1.0);
    // A countdown shows what is left and empties only at its very end; an
    // open-ended phase shows how far the current turn has come.
    state.sweep =
        run.isOpenEnded ? int(std::floor(progress * kSteps)) : int(std::ceil((1.0 - progress) * kSteps - 1e-9));
    state.sweep = std::clamp(state.sweep, 0, kSteps);
    state.paused = run.state == RunState::paused;
    return state;
}

void TrayIconPainter::draw(QPainter &painter, QSizeF size, const State &state)
{
    paint(painter, size, state, Layer::ink);
}

void TrayIconPainter::drawForPanel(QPainter &painter, QSizeF size, const State &state)
{
    paint(painter, size, state, Layer::halo);
    paint(painter, size, state, Layer::ink);
}

// Everything scales from s, the shorter side, so the icon fills the centred square. For s = 32 the
// stroke is 4 wide and the radius is 16 - 2 - 0.96 = 13.04, so a margin of 3% of s stays outside
// the stroke.
void TrayIconPainter::paint(QPainter &painter, QSizeF size, const State &state, Layer layer)
{
    const double s = std::min(size.width(), size.height());
    // An empty size draws nothing, and it returns before save(), so the painter is left as it was.
    if (s <= 0)
        return;
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double width = s * 0.125;
    const double radius = s * 0.5 - width * 0.5 - s * 0.03;
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // The halo: every mark once more in paper, wider by this on each side
    // (the ring's halo then reaches the icon's edge).
    const bool halo = layer == Layer::halo;
    const double rim = halo ? s * 0.05 : 0.0;
    const QColor paper = Kiv::paper(0.9);
    auto tone = [&](const QColor &ink) { return halo ? paper : ink; };

    // Antialiasing, pen and brush are set only between this save() and the restore() at the end,
    // so the caller's painter comes back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    auto pen = [&](const QColor &colour, double factor = 1.0) {
        QPen p(tone(colour), width * factor + 2 * rim);
        p.setCapStyle(halo ? Qt::RoundCap : Qt::FlatCap);
        return p;
    };
    // A filled mark, with the halo's rim around it.
    auto fill = [&](const QColor &colour) {
        // Sets the brush and pen for the drawRect, drawEllipse or drawPath calls that follow. In
        // the halo, a round-jointed paper pen 2 * rim wide traces the outline, so the shape grows
        // by rim on every side.
        painter.setBrush(tone(colour));
        if (halo)
            painter.setPen(QPen(paper, 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            painter.setPen(Qt::NoPen);
    };

    switch (state.mark) {
    case State::Mark::none:
        // No mode: the bare ring, a little lighter than a running one.
        painter.setPen(pen(Kiv::ink(), 0.75));
        painter.drawEllipse(ring);
        break;
    case State::Mark::done: {
        painter.setPen(pen(Kiv::moss()));
        painter.drawEllipse(ring);
        const double side = s * 0.5;
        const QRectF box(centre.x() - side / 2, centre.y() - side / 2, side, side);
        if (halo) {
            // The check's outline, scaled from its unit square.
            QPainterPath check = SymbolPainter::path(Symbol::checkmark, SymbolWeight::medium);
            // The check's path lies in a unit square. Scaling it by the box and then shifting it
            // to the box's corner places it on a square half the icon's side, centred.
            QTransform to;
            to.translate(box.left(), box.top());
            to.scale(box.width(), box.height());
            fill(Kiv::moss());
            painter.drawPath(to.map(check));
        } else {
            SymbolPainter::paint(painter, box, Symbol::checkmark, Kiv::moss(), SymbolWeight::medium);
        }
        break;
    }
    case State::Mark::focus:
    case State::Mark::shortBreak:
    case State::Mark::longBreak: {
        painter.setPen(pen(Kiv::ink(0.25)));
        painter.drawEllipse(ring);
        const int sweep = std::clamp(state.sweep, 0, kSteps);
        // The halo layer draws only the full paper ring, never the arc. Paper therefore lies under
        // the whole ring, whatever the sweep.
        if (sweep > 0 && !halo) {
            painter.setPen(pen(Kiv::ink(state.paused ? 0.6 : 1.0)));
            // From twelve o'clock, clockwise.
            const int span = -int(std::lround(360.0 * 16 * sweep / kSteps));
            if (sweep == kSteps)
                painter.drawEllipse(ring);
            else
                painter.drawArc(ring, 90 * 16, span);
        }
        fill(Kiv::ink());
        // Pause bars take the place of a break's dots, and focus draws nothing inside the ring.
        // The two bars are each 9% of s wide and 30% tall, 8% apart, centred on the middle.
        if (state.paused) {
            const double barWidth = s * 0.09;
            const double barHeight = s * 0.3;
            const double gap = s * 0.08;
            for (double x : {centre.x() - gap / 2 - barWidth, centre.x() + gap / 2})
                painter.drawRect(QRectF(x, centre.y() - barHeight / 2, barWidth, barHeight));
        } else if (state.mark == State::Mark::shortBreak) {
            const double dot = s * 0.1;
            painter.drawEllipse(centre, dot, dot);
        } else if (state.mark == State::Mark::longBreak) {
            const double dot = s * 0.085;
            const double apart = s * 0.13;
            painter.drawEllipse(centre - QPointF(apart, 0), dot, dot);
            painter.drawEllipse(centre + QPointF(apart, 0), dot, dot);
        }
        break;
    }
    }
    painter.restore();
}

const QList<int> &TrayIconPainter::sides()
{
    // Built once, on the first call; every later call returns the same list.
    static const QList<int> list = {16, 22, 24, 32, 48, 64};
    return list;
}

QIcon TrayIconPainter::icon(const State &state)
{
    // Drawn when the tray asks, at the size it shows: nothing is drawn while
    // no tray shows the icon.
    return DrawnIcon::make([state](QPainter &painter, QSizeF size) { drawForPanel(painter, size, state); }, sides());
}
