#include "views/settings/SettingsStyle.h"

#include "core/Kiv.h"
#include "core/LineBreaker.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace SettingsStyle {

QFont labelFont()
{
    return Kiv::font(13);
}

QFont captionFont(double size)
{
    return Kiv::font(size);
}

namespace {

// A caption is a sentence or two: its lines end between phrases.
TextBlock *text(const QString &content, Kiv::Colour colour, double opacity, QWidget *parent)
{
    auto *block = new TextBlock(content, captionFont(), Tone{colour, opacity}, parent);
    block->setBreaksByPhrase(true);
    return block;
}

} // namespace

TextBlock *caption(const QString &content, QWidget *parent)
{
    return text(content, Kiv::Colour::inkFaint, 1.0, parent);
}

TextBlock *description(const QString &content, QWidget *parent)
{
    return text(content, Kiv::Colour::inkSoft, 1.0, parent);
}

TextBlock *plainText(const QString &content, QWidget *parent)
{
    return text(content, Kiv::Colour::ink, 1.0, parent);
}

TextBlock *errorText(QWidget *parent)
{
    return text(QString(), Kiv::Colour::vermilion, 0.9, parent);
}

namespace {

// A form button whose label wraps onto further lines where the form is too
// narrow for it on one (a long label at a large text scale in the fixed
// settings window), rather than pushing the form wider than its window.
class WrappingButton : public InkButton
{
public:
    WrappingButton(const QString &label, const InkLook &look, QWidget *parent)
        : InkButton(label, look, parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QSize minimumSizeHint() const override
    {
        // As narrow as its widest phrase: a label breaks between phrases,
        // never leaving a character alone on a line ("許可す／る").
        const QMarginsF &p = look().padding;
        const double widest = LineBreaker::widestPhrase(text(), look().font);
        return {int(std::ceil(widest + p.left() + p.right())), sizeHint().height()};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QMarginsF &p = look().padding;
        const double lines = double(linesAt(width - p.left() - p.right()).size());
        return int(std::ceil(std::max(1.0, lines) * Kiv::lineHeight(look().font) + p.top() + p.bottom()));
    }

protected:
    void paintLabel(QPainter &painter, const QRectF &rect, const QColor &colour) override
    {
        const QStringList lines = linesAt(rect.width());
        if (lines.size() <= 1) {
            InkButton::paintLabel(painter, rect, colour);
            return;
        }
        const QFontMetricsF metrics(look().font);
        const double line = Kiv::lineHeight(look().font);
        double top = rect.center().y() - line * double(lines.size()) / 2;
        painter.setFont(look().font);
        painter.setPen(colour);
        for (const QString &text : lines) {
            const double x = rect.center().x() - metrics.horizontalAdvance(text) / 2;
            painter.drawText(QPointF(x, Kiv::baselineFor(look().font, top + line / 2)), text);
            top += line;
        }
    }

private:
    QStringList linesAt(double width) const
    {
        // One line where it fits.
        if (QFontMetricsF(look().font).horizontalAdvance(text()) <= width + 1)
            return {text()};
        return LineBreaker::lines(text(), look().font, width, LineBreaker::Breaks::phrases);
    }
};

} // namespace

InkButton *button(const QString &label, const QString &objectName, QWidget *parent)
{
    InkLook look = InkLook::capsule(Kiv::font(12.5), Tone{Kiv::Colour::ink}, Tone{Kiv::Colour::ink},
                                    Tone{Kiv::Colour::paperRaised}, Tone{Kiv::Colour::indigo, 0.06},
                                    Tone{Kiv::Colour::hairline}, Tone{Kiv::Colour::indigo, 0.45});
    look.shape = InkLook::Shape::rounded;
    look.cornerRadius = 6;
    look.padding = QMarginsF(12, 4, 12, 4);
    auto *b = new WrappingButton(label, look, parent);
    b->setObjectName(objectName);
    return b;
}

InkButton *link(const QString &label, const QString &objectName, QWidget *parent)
{
    // A faint wash under the pointer; the text keeps its full indigo (at
    // 0.75 it read 3.7:1 on light paper).
    InkLook look = InkLook::plain(Kiv::font(12), Tone{Kiv::Colour::indigo}, Tone{Kiv::Colour::indigo});
    look.fillHover = Tone{Kiv::Colour::indigo, 0.06};
    look.shape = InkLook::Shape::rounded;
    look.cornerRadius = 4;
    look.padding = QMarginsF(0, 2, 0, 2);
    auto *b = new InkButton(label, look, parent);
    b->setObjectName(objectName);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QHBoxLayout *buttonRow(const QList<QWidget *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (QWidget *b : buttons)
        row->addWidget(b, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return row;
}

} // namespace SettingsStyle
