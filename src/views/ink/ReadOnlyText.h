#pragma once

#include <QAccessible>

// The text interface of a text that is read, not edited: the whole text is
// one run, with no caret and no selection. An accessible interface that
// shows a text (a painted label, a drop-down's chosen entry) derives from
// it and says what the text is.
class ReadOnlyText : public QAccessibleTextInterface
{
public:
    virtual QString wholeText() const = 0;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return int(wholeText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
};
