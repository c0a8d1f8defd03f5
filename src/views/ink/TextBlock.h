#pragma once

#include "views/ink/Tone.h"

#include <QFont>
#include <QWidget>

// A text in a theme tone, set in lines by LineBreaker: at words, in
// Japanese between characters as Japanese is set; centred lines, labels
// and captions that ask for it end between phrases where they can. Letter
// spacing comes with the font (Kiv::tracked).
//
// Without a line limit (the default) it is a block, for captions,
// descriptions and notes: it keeps its own line breaks, an empty line
// included, and is never cut short. It asks for its longest line up to a
// reading width, gives up width only down to its widest word, and its
// height follows its width, also in a layout that knows nothing of height
// for width.
//
// With a line limit it is a label (label()): one paragraph, a line break
// counting as a blank, of at most that many lines, the last one cut with an
// ellipsis. It asks for the whole text on one line but can shrink to
// nothing in width, since it may be cut; it is one line tall, or with a
// limit above one as tall as its width needs, up to the limit.
class TextBlock : public QWidget
{
    Q_OBJECT
public:
    explicit TextBlock(QWidget *parent = nullptr);
    TextBlock(const QString &text, const QFont &font, Tone tone, QWidget *parent = nullptr);
    // A label: one line (setMaxLines for more), cut with an ellipsis,
    // centred in its height.
    static TextBlock *label(const QString &text, const QFont &font, Tone tone, QWidget *parent = nullptr);

    void setText(const QString &text);
    // A text shown as it is and said otherwise (a word the screen keeps in
    // Japanese, said in English by a reader: spokenText()).
    void setText(const QString &text, const QString &spoken);
    QString text() const { return m_text; }
    void setFont(const QFont &font);
    void setTone(Tone tone);
    Tone tone() const { return m_tone; }
    // Lines from the left (the default), centred (Qt::AlignHCenter) or
    // from the right; at the top of a widget taller than they are (the
    // default), centred in its height (Qt::AlignVCenter) or at its bottom.
    // Centred lines end between phrases where they can (LineBreaker).
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    // Lines from the left that end between phrases too (short captions).
    void setBreaksByPhrase(bool byPhrase);
    // Extra space between lines, in logical pixels (0 by default).
    void setLineSpacing(double spacing);
    // At most `lines` lines, the last one cut with an ellipsis; 0, the
    // default, for a block that is never cut.
    void setMaxLines(int lines);
    // A label of more than one line that keeps its line breaks begins each
    // line of its text on a line of its own (a notice that holds one line
    // per file); otherwise a label reads a break as a blank.
    void setKeepsLineBreaks(bool keeps);
    // A one-line label too narrow for its text loses the text's start
    // rather than its end: a line of facts after a name that may be long.
    void setCutsAtStart(bool atStart);
    // At least `height` tall whatever it reads (0, the default, for as tall
    // as its lines): a line whose text turns keeps the room kept for the
    // longer of its texts, and what stands around it stays still.
    void setHeldHeight(int height);

    // The lines as drawn at a width (an empty line of a block stays one;
    // a label's last line cut when too narrow).
    QStringList linesAt(double width) const;
    bool isElidedAt(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines != 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void takeText(const QString &text);
    void fitHeight();
    QStringList setLines(double width, bool *elided) const;

    QString m_text;
    Tone m_tone{Kiv::Colour::ink};
    int m_laidOutHeight = -1;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    double m_lineSpacing = 0;
    bool m_byPhrase = false;
    int m_maxLines = 0;
    int m_heldHeight = 0;
    bool m_keepsLineBreaks = false;
    bool m_cutsAtStart = false;
    // The lines last set, and the width and font they were set for.
    mutable QStringList m_setLines;
    mutable double m_setWidth = 0;
    mutable QFont m_setFont;
    mutable bool m_setValid = false;
    // The widest unbreakable piece, and the font it was measured in.
    mutable double m_piece = 0;
    mutable QFont m_pieceFont;
    mutable bool m_pieceValid = false;
};
