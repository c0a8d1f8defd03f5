#pragma once

#include "views/ink/Tone.h"

#include <QLineEdit>

// A one-line text field without frame or background: the text in the
// given tone on whatever lies behind, the placeholder in the faint ink of
// the window's palette, shown whenever the field is empty, focused or not
// (Qt hides it in a centred field that has the focus). In a centred empty
// field with the focus the caret stands at the start of the placeholder,
// where the eye begins to read, not in the middle of its words. While an
// input method composes a word in it, the word stands where typed text
// would, with no placeholder under it.
class PlainLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PlainLineEdit(QWidget *parent = nullptr);

    void setTone(Tone tone);

    // Gives a text widget a clear background and text in `tone` (kept in
    // step with the appearance by the widget's palette-change handling).
    static void applyPlainPalette(QWidget *widget, Tone tone);
    // After a palette change: whether the widget lost its plain colours.
    static bool needsPlainPalette(const QWidget *widget, Tone tone);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The room kept after the caret of a centred empty field, so that Qt
    // centres the caret where the placeholder begins; 0 otherwise.
    int caretRoom() const { return m_caretRoom; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // The line the placeholder is drawn on (the field's text line, without
    // the room kept for the caret).
    QRect placeholderLine() const;
    void placeCaret();

    Tone m_tone{Kiv::Colour::ink};
    int m_caretRoom = 0;
    bool m_composing = false;
};
