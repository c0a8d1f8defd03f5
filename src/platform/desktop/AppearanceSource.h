#pragma once

#include "platform/desktop/Appearance.h"

#include <QObject>

// Where the program learns whether the desktop wants light or dark windows.
class AppearanceSource : public QObject
{
    Q_OBJECT
public:
    explicit AppearanceSource(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    virtual Appearance current() const = 0;

signals:
    // The desktop switched; current() already gives the new value.
    void changed(Appearance appearance);
};
