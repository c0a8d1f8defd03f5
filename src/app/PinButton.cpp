/*
 * Provides the round button that toggles the always-on-top setting. A click only writes
 * AppSettings. The setting's change signal and KeepAbove's availability signal both call
 * refresh(), which works out whether the window is really pinned, then sets the enabled state,
 * tooltip and description. When the shown state differs, showPinned() restyles the look and name,
 * tilts the pin through m_tilt and crossfades the colours. paintLabel() rotates the symbol by the
 * current tilt.
 */
#include "app/PinButton.h"

#include "app/TimerCommands.h"
#include "core/AppSettings.h"
#include "core/L.h"
#include "platform/desktop/KeepAbove.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/Crossfade.h"
#include "views/ink/Motion.h"

#include <QPainter>

namespace {
// kSide is the button's side in pixels, kLean the unpinned tilt in degrees (QPainter::rotate), and
// kMs the animation length.
constexpr double kSide = 26;
constexpr double kLean = 30;
constexpr int kMs = 150;
} // namespace

PinButton::PinButton(AppSettings &settings, KeepAbove *keepAbove, QWidget *parent)
    : InkButton(parent)
    , m_settings(settings)
    , m_keepAbove(keepAbove)
{
    // Each animation step repaints, so the tilt moves smoothly.
    connect(&m_tilt, &Animation::stepped, this, [this] { update(); });
    setObjectName(QStringLiteral("root.pin"));
    m_fade = new Crossfade(this);
    LayoutRole::setOverlay(this);
    // Only flips the setting; the look follows through alwaysOnTopChanged.
    connect(this, &QAbstractButton::clicked, this, [this] { m_settings.setAlwaysOnTop(!m_settings.alwaysOnTop()); });
    connect(&m_settings, &AppSettings::alwaysOnTopChanged, this, [this] { refresh(true); });
    // Starts opposite to the computed state so refresh() sees a difference and styles everything
    // once without animation. For example, alwaysOnTop true and available gives pinned = true with
    // m_pinned = false.
    m_pinned = !(m_settings.alwaysOnTop() && canPin()); // so that the first refresh sets everything
    refresh(false);
    // Without a KeepAbove, canPin() is always true and nothing changes availability.
    if (m_keepAbove)
        connect(m_keepAbove, &KeepAbove::availabilityChanged, this, [this] { refresh(true); });
}

bool PinButton::canPin() const
{
    return !m_keepAbove || m_keepAbove->isAvailable();
}

void PinButton::refresh(bool animated)
{
    const bool available = canPin();
    // Pinned where the window is kept on top: the wish alone, where the
    // desktop cannot keep it so, shows nothing the window is.
    const bool pinned = m_settings.alwaysOnTop() && available;
    // Restyles only when the shown state changes; enabled state and tooltip are set on every call.
    if (pinned != m_pinned)
        showPinned(pinned, animated);
    // Disabled wherever the desktop cannot keep the window above, whatever the setting says.
    setEnabled(available);
    setToolTip(available ? (pinned ? L("最前面の固定を外す") : L("常に最前面に表示"))
                         : TimerCommands::cannotKeepOnTop());
    setAccessibleDescription(available ? QString() : TimerCommands::cannotKeepOnTop());
}

void PinButton::showPinned(bool pinned, bool animated)
{
    m_pinned = pinned;
    // The colours of the old look dissolve into the new over 0.15 s while
    // the pin stands up or leans.
    const bool fades = animated && m_fade->capture();
    const double size = 11 * Kiv::scale();
    InkLook look;
    if (pinned) {
        look = InkLook::icon(Symbol::pinFill, size, {Kiv::Colour::vermilion}, {Kiv::Colour::vermilion},
                             QSizeF(kSide, kSide));
        look.fill = look.fillHover = {Kiv::Colour::paperRaised};
        look.stroke = look.strokeHover = {Kiv::Colour::vermilion, 0.35};
    } else {
        look = InkLook::icon(Symbol::pin, size, {Kiv::Colour::inkSoft}, {Kiv::Colour::ink}, QSizeF(kSide, kSide));
        look.fill = Tone::clear();
        look.fillHover = {Kiv::Colour::paperRaised};
        look.stroke = Tone::clear();
        look.strokeHover = {Kiv::Colour::hairline};
    }
    look.shape = InkLook::Shape::circle;
    look.circleHitArea = true;
    setLook(look);
    setName(pinned ? L("手前に留めるのをやめる") : L("手前に留める"));
    // Announces the new name to a reader only for user changes, not at construction.
    if (animated) // changed by the user, not set up
        InkAccessible::tellFocused(this, accessibleName());
    // 0 is upright (pinned), kLean is leaning (unpinned).
    const double lean = pinned ? 0 : kLean;
    if (animated)
        m_tilt.startTo(this, lean, kMs, Motion::easeOut());
    else
        m_tilt.setValue(lean);
    // Plays only after the new look and tilt target are set.
    if (fades)
        m_fade->play(kMs, Motion::easeOut());
    update();
}

void PinButton::paintLabel(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    painter.save();
    // Rotates about the label's centre, so the pin turns in place.
    painter.translate(rect.center());
    painter.rotate(m_tilt.value());
    painter.translate(-rect.center());
    InkButton::paintLabel(painter, rect, colour);
    painter.restore();
}
