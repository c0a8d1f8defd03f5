/*
 * Sets up offscreen pictures. everySetting lists eight looks. Applied swaps the global appearance,
 * text scale, language and motion for one look, and its destructor puts them back. paint and grab
 * draw into images sized in device pixels, and save writes those images to disk. An Applied has to
 * stay alive across the paint or grab it is meant to affect.
 */
#include "views/ink/StillPicture.h"

#include "core/L.h"
#include "views/ink/Motion.h"

#include <QDir>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace StillPicture {

QList<Setting> everySetting(double devicePixelRatio)
{
    using A = Kiv::Appearance;
    QList<Setting> out;
    // The order is Japanese first, then light before dark, then 1.0 before 1.6: eight settings in
    // all, each at the same pixel ratio.
    for (bool japanese : {true, false})
        for (A a : {A::light, A::dark})
            for (double scale : {1.0, 1.6})
                out.append({a, scale, japanese, devicePixelRatio});
    return out;
}

QString Setting::tag() const
{
    // Light at scale 1.0 in Japanese gives "light-1.0-ja" at ratio 1, and "light-1.0-ja@2x" at
    // ratio 2.
    QString t = QStringLiteral("%1-%2-%3")
                    .arg(appearance == Kiv::Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                    .arg(scale, 0, 'f', 1)
                    .arg(japanese ? QStringLiteral("ja") : QStringLiteral("en"));
    if (devicePixelRatio != 1.0)
        t += QStringLiteral("@%1x").arg(devicePixelRatio);
    return t;
}

// The current appearance, scale and motion are saved before being overwritten. The language is not
// saved: the destructor clears its test override with nullopt.
Applied::Applied(const Setting &setting)
    : m_appearance(Kiv::appearance())
    , m_scale(Kiv::scale())
    , m_instant(Motion::isInstant())
{
    Kiv::setAppearance(setting.appearance);
    Kiv::setScale(setting.scale);
    Lang::setForTesting(setting.japanese);
    Motion::setInstant(true);
}

Applied::~Applied()
{
    Kiv::setAppearance(m_appearance);
    Kiv::setScale(m_scale);
    Lang::setForTesting(std::nullopt);
    Motion::setInstant(m_instant);
}

QImage paint(QSize size, double devicePixelRatio, const std::function<void(QPainter &, QSizeF)> &draw,
             std::optional<QColor> background)
{
    // Device pixels are rounded up, so 101 logical pixels at ratio 1.5 make 152 and the image
    // never crops the drawing.
    QImage image(
        QSize(int(std::ceil(size.width() * devicePixelRatio)), int(std::ceil(size.height() * devicePixelRatio))),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(background.value_or(Kiv::paper()));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter, QSizeF(size));
    return image;
}

QImage grab(QWidget *widget, double devicePixelRatio)
{
    QImage image(
        QSize(int(std::ceil(widget->width() * devicePixelRatio)), int(std::ceil(widget->height() * devicePixelRatio))),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A see-through window (a popup with its shadow) lies over whatever is
    // beneath it, as on a desktop that composes: no paper behind it.
    const bool seeThrough = widget->isWindow() && widget->testAttribute(Qt::WA_TranslucentBackground);
    image.fill(seeThrough ? QColor(Qt::transparent) : Kiv::paper());
    // Only DrawChildren is passed, so render leaves the widget's own window background unpainted
    // and the fill above shows through.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool save(const QImage &image, const QString &folder, const QString &name)
{
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // stops the save here.
    if (!QDir().mkpath(folder))
        return false;
    return image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace StillPicture
