/*
 * Builds the quit question as a dialog: a heading, then the reasons one per line followed by a
 * warning, then a right-aligned row with the quit button and the keep button. The quit button
 * accepts the dialog and then emits quitChosen, while the keep button only rejects it. On show,
 * the height is worked out from the layout at the fixed width, and the keep button takes the
 * focus.
 */
#include "app/QuitAlert.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/settings/SettingsStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

QString QuitAlert::title()
{
    return L("保存できていない変更があります");
}

QuitAlert::QuitAlert(const QStringList &why, QWidget *parent)
    : InkDialog(parent)
{
    setObjectName(QStringLiteral("quit.alert"));
    setWindowTitle(title());
    setAccessibleName(title());
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(12);
    auto *heading = new TextBlock(title(), Kiv::tracked(Kiv::font(15, Kiv::Design::serif, QFont::Medium), 1.0, 0.2),
                                  Tone{Kiv::Colour::ink});
    heading->setObjectName(QStringLiteral("quit.alert.title"));
    layout->addWidget(heading);
    // Reasons "a" and "b" give "a\nb\n" and then the warning, so the warning always sits on its
    // own last line.
    const QString text =
        why.join(QLatin1Char('\n')) + QLatin1Char('\n') + L("今終了すると、この変更は失われるかもしれません。");
    auto *message = new TextBlock(text, SettingsStyle::captionFont(12.5), Tone{Kiv::Colour::inkSoft});
    message->setObjectName(QStringLiteral("quit.alert.message"));
    layout->addWidget(message);

    m_quit = SettingsStyle::button(L("それでも終了"), QStringLiteral("quit.alert.quit"));
    m_keep = SettingsStyle::button(L("終了しない"), QStringLiteral("quit.alert.keepRunning"));
    connect(m_keep, &InkButton::clicked, this, &QDialog::reject);
    // accept() closes the dialog before quitChosen is emitted, so listeners see it already
    // finished.
    connect(m_quit, &InkButton::clicked, this, [this] {
        accept();
        emit quitChosen();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_quit);
    buttons->addWidget(m_keep);
    layout->addLayout(buttons);
    // The width never changes, which lets showEvent derive the height from it alone.
    setFixedWidth(420);
}

void QuitAlert::paintEvent(QPaintEvent *)
{
    // The whole rectangle is painted with the raised paper colour, covering whatever the base
    // class would draw.
    QPainter(this).fillRect(rect(), Kiv::paperRaised());
}

void QuitAlert::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Exactly as tall as its texts at its width.
    resize(width(), layout()->totalHeightForWidth(width()));
    // Keeping the program running is the safe answer, and the first.
    m_keep->setFocus(Qt::OtherFocusReason);
}
