/*
 * Wraps a page in a window-modal dialog with a close button under it that accepts the dialog. The
 * wanted size is scaled once, at construction. present() fits that size to the available area of
 * the owner window's screen, less a margin, then centres the sheet on the owner, clamps it onto
 * the screen, and shows, raises and activates it.
 */
#include "app/SheetDialog.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "views/ink/InkButton.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Kept free around a sheet on the smallest screens.
constexpr int kScreenMargin = 16;
} // namespace

SheetDialog::SheetDialog(QWidget *page, QSizeF wanted, QWidget *parent)
    : InkDialog(parent)
    , m_page(page)
    , m_wanted(int(std::round(wanted.width() * Kiv::scale())), int(std::round(wanted.height() * Kiv::scale())))
{
    setWindowModality(Qt::WindowModal);
    // Closing hides the sheet without deleting it, so whoever holds it can present it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    page->setParent(this);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The page is laid out in the frame; any size it asks for beyond the
    // frame is scrolled by the page itself.
    page->setMinimumSize(0, 0);
    column->addWidget(page, 1);
    InkLook look = InkLook::plain(Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::indigo}, {Kiv::Colour::indigo});
    look.opacityHover = 0.75;
    look.padding = QMarginsF(12, 6, 12, 6);
    m_close = new InkButton(L("閉じる"), look, this);
    m_close->setAccessibleName(m_close->text());
    m_close->setObjectName(QStringLiteral("sheet.close"));
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::accept);
    column->addWidget(m_close, 0, Qt::AlignHCenter);
    // The button already has 6 of padding below its label, so 8 more leaves 14 under the text.
    column->addSpacing(14 - 6);
    resize(m_wanted);
}

QSize SheetDialog::fit(QSize wanted, QRect available)
{
    // With no screen to measure against, the sheet keeps its wanted size.
    if (!available.isValid())
        return wanted;
    // Available 800×600 with wanted 1000×500 gives room 768×568 and a size of 768×500. The max(1,
    // …) keeps the room positive on screens narrower than the margins.
    const QSize room(std::max(1, available.width() - 2 * kScreenMargin),
                     std::max(1, available.height() - 2 * kScreenMargin));
    return wanted.boundedTo(room);
}

void SheetDialog::present()
{
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *screen = owner && owner->screen() ? owner->screen() : this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QSize size = fit(m_wanted, available);
    // Fixed, so the fitted size holds until the next present().
    setFixedSize(size);
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(owner ? owner->frameGeometry().center() : available.center());
    // The max() keeps clamp's upper bound at or above its lower bound when the sheet is as large
    // as the screen.
    if (available.isValid()) {
        // Keep it wholly on the screen.
        frame.moveLeft(
            std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() - size.width())));
        frame.moveTop(
            std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() - size.height())));
    }
    move(frame.topLeft());
    show();
    raise();
    activateWindow();
}

void SheetDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Kiv::paper());
}
