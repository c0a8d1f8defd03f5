#pragma once

#include "core/Isshin.h"

#include <QObject>
#include <functional>

class DayTurn;

// Today's mind as the footer's line and the note on a mind see it: the mind
// of the present moment, dayChanged() when the date turns, and the request
// that opens the glossary (the note's glossary button).
class SanshinModel : public QObject
{
    Q_OBJECT
public:
    // Opens the glossary.
    using OpenGlossary = std::function<void()>;

    // turn must outlive it.
    SanshinModel(const DayTurn &turn, OpenGlossary openGlossary, QObject *parent = nullptr);

    // The mind of the present moment, by the program's clock.
    static Isshin today();

    // Opens the glossary.
    void askForGlossary();

signals:
    // The local date turned.
    void dayChanged();

private:
    OpenGlossary m_openGlossary;
};
