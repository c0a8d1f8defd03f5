#pragma once

#include "platform/calendar/module/IcalKeeping.h"

#include <QByteArray>
#include <memory>

typedef struct icalcomponent_impl icalcomponent;

// A calendar file as it was read, to write it again changed only where an
// edit changed it. libical writes a file in its own way: it splits a list
// of categories into a line each, keeps one value of a parameter that has
// several, quotes and folds as it likes. Written through a source, every
// line the edit did not change is the file's own, byte for byte (its
// folding, its line breaks, its order), and only the lines of the
// properties the edit changed, added or removed, and the components it
// added or removed, are libical's.
//
// The components and properties libical was handed carry marks (see
// IcalKeeping::Layout) that say which line of the file each came from, and
// copies carry the marks of what they were copied from. Writing compares
// each marked property with what libical read of that line: the same, and
// the line is written as it was; changed, and libical's lines stand in its
// place; gone, and the line goes. A property without a mark is new and goes
// where a line of its name went, else after the component's last property.
// A component without a mark (a zone definition added), or a second copy
// of one (an occurrence made from its series), is added beside the
// components it came among.
class IcalSource
{
public:
    // Reads the bytes for libical: the text to parse is prepared().
    explicit IcalSource(const QByteArray &bytes);

    const QByteArray &prepared() const { return m_prepared; }
    const QByteArray &original() const { return m_original; }

    // The file for `cal`, a calendar parsed from prepared() (or made of its
    // parts) and edited since; empty when `cal` is not the file's calendar
    // (a file of several calendars read as one, or of no calendar at all).
    QByteArray write(icalcomponent *cal) const;

private:
    struct Writing;

    QByteArray m_original;
    IcalKeeping::Layout m_layout; // filled as m_prepared is made
    QByteArray m_prepared;
};
