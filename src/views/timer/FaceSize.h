#pragma once

#include <QSize>
#include <QSizePolicy>
#include <QWidget>
#include <algorithm>
#include <cmath>

// The frame the painted faces of a running phase stand in (the incense, the
// walking figure): kWidth by kHeight. In a short window a face is drawn
// shorter, down to kLeastHeight; once the gaps around it have closed,
// shorter still, down to kSmallestHeight (smaller in proportion where the
// text is larger, so that the rows of larger text below it keep their
// room), before anything else on the screen gives way.
struct FaceSize
{
    static constexpr int kWidth = 190;
    static constexpr int kHeight = 268;
    static constexpr int kLeastHeight = 160;
    static constexpr int kSmallestHeight = 100;

    static int smallestAt(double textScale) { return int(std::lround(kSmallestHeight / std::max(1.0, textScale))); }

    static constexpr QSize whole() { return {kWidth, kHeight}; }
    static constexpr QSize least() { return {kWidth, kLeastHeight}; }

    // A face is as wide as its frame and as tall as the column leaves it,
    // within the frame's heights (the picture follows its height).
    static void apply(QWidget *face)
    {
        face->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        face->setFixedWidth(kWidth);
        face->setMinimumHeight(kLeastHeight);
        face->setMaximumHeight(kHeight);
    }
};
