#pragma once

#include "core/GlossaryEntry.h"
#include "views/ink/Animation.h"
#include "views/ink/Pressable.h"

#include <QWidget>

class QVBoxLayout;
class TextBlock;

// One entry of the glossary page: the term and its reading with the place
// at the right end of the line, the meaning below, and either the hint
// "由来を読む" or, once opened, the detail beside a hairline. A click
// anywhere on the row (or Space / Return when it has the keyboard's focus)
// opens or closes it; the detail fades in over 0.22 s. A reader meets it
// as a button named by the term that says whether it is open; open, its
// description holds the detail too, so that opening it reads the detail.
class GlossaryRow : public QWidget, public Pressable
{
    Q_OBJECT
public:
    GlossaryRow(const GlossaryEntry &entry, QWidget *parent = nullptr);

    const GlossaryEntry &entry() const { return m_entry; }
    bool isOpen() const { return m_open; }
    void toggle();
    void press() override { toggle(); }

    QWidget *detail() const { return m_detailBlock; }
    TextBlock *hint() const { return m_hint; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    GlossaryEntry m_entry;
    bool m_open = false;
    bool m_keyboardFocus = false;
    QWidget *m_detailBlock = nullptr;
    TextBlock *m_detail = nullptr;
    TextBlock *m_hint = nullptr;
    Animation m_fade;
};
