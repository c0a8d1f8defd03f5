#pragma once

#include "views/ink/Sight.h"

#include <QPointF>
#include <optional>

// The pointer as the user holds it: where it was last aimed, what stood
// there then, what changed there since while it stayed still, and the
// presses made there. A press with the pointer still is held back where
// what stands under it changed a moment before (GuardMoment::holdsPress); a
// press after the pointer moved is aimed anew and taken.
class PointerSight
{
public:
    // Whether the pointer at `to` has been aimed: it left the place where it
    // stood by more than a still hand strays (`stray` pixels), or stood
    // nowhere yet.
    bool aims(const QPointF &to, int stray) const;
    // The user aimed the pointer at `to`, where `thing` stands.
    void aim(const QPointF &to, Sight::Thing thing);
    // Where the pointer stands (none before it was first aimed).
    const std::optional<QPointF> &place() const { return m_place; }
    // What stands under the still pointer at `at`.
    void see(Sight::Thing thing, qint64 at) { m_sight.see(thing, at); }
    std::optional<qint64> changedAt() const { return m_sight.changedAt(); }
    // A press at `at` with the pointer still: whether it is held back. It is
    // the press before the next one.
    bool press(qint64 at, int doubleClickInterval);

private:
    std::optional<QPointF> m_place;
    Sight m_sight;
    std::optional<qint64> m_pressAt;
};
