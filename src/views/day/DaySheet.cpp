#include "views/day/DaySheet.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "views/day/DayStyle.h"
#include "views/ink/InkButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

DaySheet::DaySheet(const QString &objectName, int spacing, QWidget *parent)
    : InkDialog(parent, Qt::FramelessWindowHint)
{
    setObjectName(objectName);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(int(400 * Kiv::scale()));
    m_column = new QVBoxLayout(this);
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

    connect(removeButton, &InkButton::clicked, this, [this, remove = std::move(remove)] {
        remove();
        reject();
    });
    connect(cancel, &InkButton::clicked, this, &QDialog::reject);
    return ok;
}

void DaySheet::showEvent(QShowEvent *event)
{
    // 400 at the text scale, but no wider than the window it opens over
    // (the main window may be as narrow as 340) where its content has the
    // room it would like there; else as wide as that room.
    if (QWidget *owner = parentWidget()) {
        const int wanted = int(400 * Kiv::scale());
        const int liked = std::max(m_column->minimumSize().width(), m_column->sizeHint().width());
        setFixedWidth(std::min(wanted, std::max(liked, owner->window()->width())));
        QWidget *window = owner->window();
        QScreen *screen = window->screen() ? window->screen() : this->screen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        const QSize size(width(), std::max(height(), sizeHint().height()));
        move(placed(size, window->geometry(), available));
    }
    InkDialog::showEvent(event);
}

QPoint DaySheet::placed(QSize size, const QRect &window, const QRect &available)
{
    QPoint at(window.left() + (window.width() - size.width()) / 2, window.top());
    if (available.isValid()) {
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height())));
    }
    return at;
}

void DaySheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Kiv::paper());
    // Its own edge, the desktop drawing none.
    p.setPen(QPen(Kiv::hairline(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
