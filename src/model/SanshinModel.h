#pragma once

#include "core/Isshin.h"

#include <QObject>

class AppModel;

// Today's mind as the footer's line and the note on a mind see it: the mind
// of the present moment, dayChanged() when the date turns, and the request
// that opens the glossary (the note's glossary button).
class SanshinModel : public QObject
{
    Q_OBJECT
public:
    explicit SanshinModel(AppModel &model, QObject *parent = nullptr);

    // The mind of the present moment, by the program's clock.
    static Isshin today();

    // Opens the glossary: raises the model's glossary request by one.
    void askForGlossary();

signals:
    // The local date turned (the model's dayChanged()).
    void dayChanged();

private:
    AppModel &m_model;
};
