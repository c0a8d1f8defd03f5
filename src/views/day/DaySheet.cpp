/*
 * Sets up the day page's sheets. The constructor gives a SheetDialog a padded vertical column in
 * its body and has it deleted on close. addEditorButtons appends the editors' shared foot and
 * hands back the OK button for the caller to connect.
 */
#include "views/day/DaySheet.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "views/day/DayStyle.h"
#include "views/ink/InkButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

DaySheet::DaySheet(const QString &objectName, int spacing, QWidget *parent)
    : SheetDialog(parent, int(400 * Kiv::scale()))
{
    setObjectName(objectName);
    // Each sheet is deleted once closed, so every opening needs a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    m_column = new QVBoxLayout(body());
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(spacing);
}

InkButton *DaySheet::addEditorButtons(const QString &editor, const QString &removeText, std::function<void()> remove)
{
    const QString prefix = QStringLiteral("day.") + editor + QLatin1Char('.');
    auto *buttons = new QHBoxLayout;
    InkButton *removeButton = DayStyle::button(removeText, DayStyle::text(12, Kiv::Colour::vermilion, 0.9),
                                               prefix + QStringLiteral("remove"), this);
    InkButton *cancel = DayStyle::button(L(QStringLiteral("やめる")), DayStyle::text(12, Kiv::Colour::inkSoft),
                                         prefix + QStringLiteral("cancel"), this);
    InkButton *ok = DayStyle::button(L(QStringLiteral("これでよい")), DayStyle::text(14, Kiv::Colour::indigo),
                                     prefix + QStringLiteral("ok"), this);
    buttons->addWidget(removeButton);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addSpacing(8);
    buttons->addWidget(ok);
    m_column->addLayout(buttons);

    // The caller's removal runs first, then reject closes the sheet; finished therefore reports a
    // rejection even after a remove.
    connect(removeButton, &InkButton::clicked, this, [this, remove = std::move(remove)] {
        remove();
        reject();
    });
    // Cancel only rejects; nothing is changed.
    connect(cancel, &InkButton::clicked, this, &QDialog::reject);
    // OK is left unconnected; what it saves is up to the caller.
    return ok;
}
