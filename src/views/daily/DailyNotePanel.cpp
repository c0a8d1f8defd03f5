/*
 * The note editor of a practice: a heading, a plain-text editor on a paper sheet of fixed height,
 * and a done button. The button and Ctrl+Return both emit done with the editor's current text; the
 * panel keeps nothing, and the receiver of done decides what to store.
 */
#include "views/daily/DailyNotePanel.h"

#include "core/L.h"
#include "views/ink/InkButton.h"
#include "views/ink/PaperSheet.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/TextBlock.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cmath>

DailyNotePanel::DailyNotePanel(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("daily.note"));
    const double s = Kiv::scale();
    // 14 points scaled and rounded to the nearest whole; at scale 1.5 it is 21.
    const int pad = int(std::lround(14 * s));
    setFixedWidth(int(std::ceil(300 * s)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(10);
    column->addWidget(
        TextBlock::label(L("覚え書き"), Kiv::tracked(Kiv::font(12), 2, 0.24), {Kiv::Colour::inkSoft}, this));

    auto *sheet = new PaperSheet(8, this);
    sheet->setFixedHeight(int(std::ceil(120 * s)));
    auto *inside = new QVBoxLayout(sheet);
    inside->setContentsMargins(8, 8, 8, 8);
    m_editor = new QPlainTextEdit(sheet);
    m_editor->setObjectName(QStringLiteral("daily.note.editor"));
    m_editor->setAccessibleName(L("覚え書き"));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(Kiv::font(13));
    // The viewport paints no background of its own, so the paper sheet shows through behind the
    // text.
    m_editor->viewport()->setAutoFillBackground(false);
    // Tab moves the focus on instead of typing a tab, so the keyboard can reach the done button.
    m_editor->setTabChangesFocus(true);
    PlainLineEdit::applyPlainPalette(m_editor, {Kiv::Colour::ink});
    // The starting note; an empty text leaves the editor empty.
    m_editor->setPlainText(text);
    inside->addWidget(m_editor);
    column->addWidget(sheet);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    InkLook look = InkLook::plain(Kiv::font(13), {Kiv::Colour::indigo}, {Kiv::Colour::indigo});
    look.opacityHover = 0.75;
    auto *doneButton = new InkButton(L("決める"), look, this);
    doneButton->setObjectName(QStringLiteral("daily.note.done"));
    doneButton->setAccessibleName(doneButton->text());
    connect(doneButton, &QAbstractButton::clicked, this, [this] { emit done(this->text()); });
    row->addWidget(doneButton);
    column->addLayout(row);
}

QString DailyNotePanel::text() const
{
    return m_editor->toPlainText();
}

void DailyNotePanel::keyPressEvent(QKeyEvent *event)
{
    // The panel's default action: Ctrl+Return keeps the note (a plain
    // Return breaks the line in the editor).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & Qt::ControlModifier)) {
        emit done(text());
        return;
    }
    // Any other key goes to QWidget's handler as usual.
    QWidget::keyPressEvent(event);
}
