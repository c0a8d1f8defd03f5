#pragma once

#include <QByteArray>

// What the program puts in its own environment for Qt to read while the
// application starts (which window-system plugin, no shared memory with
// the X server), kept apart from the user's environment: once Qt has read
// it, restore() puts the user's values back, so that the programs opened
// from here (a web page or a mail through the desktop, a process) inherit
// the environment the user started the program with.
//
// Main thread, before and just after the application is made.
namespace StartEnvironment {

// Sets the variable for the program's start, remembering the user's value
// (or that there was none) the first time it is set.
void set(const char *name, const QByteArray &value);

// Makes the program's start environment: the platform plugin that suits
// the session (PlatformChoice) and pictures sent to the X server over the
// connection (see below), where the user chose neither. argc and argv are
// the program's arguments.
void prepare(int argc, char **argv);

// Puts back the user's value of every variable set() since the last
// restore (unset where the user had none).
void restore();

} // namespace StartEnvironment
