#pragma once

#include <QByteArray>

// What libical would drop or change in a file it reads and writes again,
// wrapped before parsing and unwrapped after writing, so that an edit keeps
// everything the program does not set.
namespace IcalKeeping {

// Sets libical up once (its errors are never fatal).
void setUp();

// The bytes to parse, with what libical does not keep wrapped.
QByteArray protect(const QByteArray &in);
// The bytes libical wrote, unwrapped again.
QByteArray restore(QByteArray out);

} // namespace IcalKeeping
