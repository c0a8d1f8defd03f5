#include "views/timer/AgainButton.h"

#include "core/L.h"
#include "core/SpokenText.h"
#include "views/timer/PutDownButton.h"

AgainButton::AgainButton(QWidget *parent)
    : InkButton(L(QStringLiteral("もう一度")), PutDownButton::quietCapsule(), parent)
{
    setObjectName(QStringLiteral("timer.againButton"));
    // Shown in Japanese in both languages, said in the reader's.
    setAccessibleName(spokenText(QStringLiteral("もう一度")));
}
