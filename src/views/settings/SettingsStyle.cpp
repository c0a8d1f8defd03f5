/*
 * Builds the fonts, text blocks, buttons and button rows that the settings sections share. Every
 * text block goes through one helper that sets the caption font, a colour and opacity, and phrase
 * breaking. Buttons start from an InkLook preset, then change its shape, corners and padding.
 */
#include "views/settings/SettingsStyle.h"

#include "core/Kiv.h"
#include "views/ink/FlowLayout.h"
#include "views/ink/InkButton.h"
#include "views/ink/WrappingButton.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>

namespace SettingsStyle {

QFont labelFont()
{
    return Kiv::font(13);
}

QFont captionFont(double size)
{
    return Kiv::font(size);
}

namespace {

// A caption is a sentence or two: its lines end between phrases.
TextBlock *text(const QString &content, Kiv::Colour colour, double opacity, QWidget *parent)
{
    // All four kinds of text share the caption font; only colour and opacity differ.
    auto *block = new TextBlock(content, captionFont(), Tone{colour, opacity}, parent);
    block->setBreaksByPhrase(true);
    return block;
}

} // namespace

TextBlock *caption(const QString &content, QWidget *parent)
{
    return text(content, Kiv::Colour::inkFaint, 1.0, parent);
}

TextBlock *description(const QString &content, QWidget *parent)
{
    return text(content, Kiv::Colour::inkSoft, 1.0, parent);
}

TextBlock *plainText(const QString &content, QWidget *parent)
{
    return text(content, Kiv::Colour::ink, 1.0, parent);
}

TextBlock *errorText(QWidget *parent)
{
    // The block is made with no text; only its tone is fixed here: vermilion at 0.9.
    return text(QString(), Kiv::Colour::vermilion, 0.9, parent);
}

InkButton *button(const QString &label, const QString &objectName, QWidget *parent)
{
    InkLook look = InkLook::capsule(Kiv::font(12.5), Tone{Kiv::Colour::ink}, Tone{Kiv::Colour::ink},
                                    Tone{Kiv::Colour::paperRaised}, Tone{Kiv::Colour::indigo, 0.06},
                                    Tone{Kiv::Colour::hairline}, Tone{Kiv::Colour::indigo, 0.45});
    // The capsule preset's shape is replaced by a rounded rectangle with 6-pixel corners.
    look.shape = InkLook::Shape::rounded;
    look.cornerRadius = 6;
    look.padding = QMarginsF(12, 4, 12, 4);
    auto *b = new WrappingButton(label, look, parent);
    b->setObjectName(objectName);
    return b;
}

InkButton *link(const QString &label, const QString &objectName, QWidget *parent)
{
    // A faint wash under the pointer; the text keeps its full indigo (at
    // 0.75 it read 3.7:1 on light paper).
    InkLook look = InkLook::plain(Kiv::font(12), Tone{Kiv::Colour::indigo}, Tone{Kiv::Colour::indigo});
    look.fillHover = Tone{Kiv::Colour::indigo, 0.06};
    look.shape = InkLook::Shape::rounded;
    look.cornerRadius = 4;
    look.padding = QMarginsF(0, 2, 0, 2);
    auto *b = new InkButton(label, look, parent);
    b->setObjectName(objectName);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLayout *buttonRow(const QList<QWidget *> &buttons)
{
    // 10 is the gap between buttons. The layout has no parent, so the caller must add it, as with
    // addLayout.
    auto *row = new FlowLayout(10);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace SettingsStyle
