#pragma once

#include <QtGlobal>
#include <cstddef>
#include <optional>

// What the user saw at one place, under the pointer or under the keyboard,
// and when what stands there last changed without them. What stands there
// is reduced to what it does (ControlMeaning): a control built again the
// same is the same thing; another control, or the same one with another
// text, name or subject, is another.
class Sight
{
public:
    using Thing = std::size_t;

    // The user looked anew (aimed the pointer there, moved the keyboard
    // there): what stands there is what they saw.
    void lookAnew(Thing thing);
    // What stands there at `at`, as the program left it: another thing than
    // the one last there is a change, noted at `at`.
    void see(Thing thing, qint64 at);

    // When what stands there last changed since the user looked (none: it
    // has not).
    std::optional<qint64> changedAt() const { return m_changedAt; }

private:
    std::optional<Thing> m_seen;
    std::optional<qint64> m_changedAt;
};
