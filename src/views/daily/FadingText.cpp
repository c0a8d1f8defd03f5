/*
 * Shows a wrapped, centred text through two TextBlocks laid over the same rectangle. setText moves
 * the shown text into m_old, puts the new one in m_new and runs m_fade from 0 to 1; on each step
 * applyLevel gives the new block the tone's opacity times v and the old one times 1 − v, and hides
 * the old block once v is 1. The size hints and heightForWidth take the larger of the two while
 * the old block is visible, so the widget does not shrink in the middle of a fade.
 */
#include "views/daily/FadingText.h"

#include "views/ink/InkAccessible.h"
#include "views/ink/Motion.h"
#include "views/ink/TextBlock.h"

#include <algorithm>

namespace {
constexpr int kFadeMs = 250;
}

FadingText::FadingText(const QFont &font, Tone tone, QWidget *parent)
    : QWidget(parent)
    , m_tone(tone)
{
    // Each animation step sets the two opacities again.
    connect(&m_fade, &Animation::stepped, this, &FadingText::applyLevel);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // m_new is created second, so it is painted above m_old.
    for (TextBlock **block : {&m_old, &m_new}) {
        *block = new TextBlock(QString(), font, tone, this);
        (*block)->setAlignment(Qt::AlignHCenter);
    }
    m_old->hide();
    // Starting at 1, the first text shows at full opacity with no fade.
    m_fade.setValue(1);
    // One text to a reader, the new one, however the two stand in the fade.
    InkAccessible::setStaticText(this);
}

QString FadingText::text() const
{
    return m_new->text();
}

void FadingText::setFont(const QFont &font)
{
    m_old->setFont(font);
    m_new->setFont(font);
    updateGeometry();
    // Only once there is a width; at width 0 the inner width would come out negative.
    if (width() > 0)
        setMinimumHeight(heightForWidth(width()));
}

void FadingText::setText(const QString &text, bool fade)
{
    // The same text again is a no-op and does not restart a running fade.
    if (text == m_new->text())
        return;
    m_old->setText(m_new->text());
    m_new->setText(text);
    setAccessibleName(text);
    updateGeometry();
    // Fades only when asked and when there was a text before; the first text appears at once.
    if (fade && !m_old->text().isEmpty()) {
        m_old->show();
        m_fade.start(this, 0, 1, kFadeMs, Motion::easeInOut());
    } else {
        m_fade.setValue(1);
    }
    // Run once now so the tones match the level at once: at v = 0 the new text is clear and the
    // old one at the tone's full opacity.
    applyLevel();
}

void FadingText::applyLevel()
{
    const double v = m_fade.value();
    m_new->setTone({m_tone.colour, m_tone.opacity * v});
    m_old->setTone({m_tone.colour, m_tone.opacity * (1 - v)});
    m_old->setVisible(v < 1);
}

QSize FadingText::sizeHint() const
{
    const QSize a = m_new->sizeHint();
    const QSize b = m_old->isVisible() ? m_old->sizeHint() : QSize();
    return a.expandedTo(b);
}

QSize FadingText::minimumSizeHint() const
{
    return m_new->minimumSizeHint();
}

int FadingText::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // The text blocks get the width inside the margins; width 200 with margins of 10 each side
    // leaves 180.
    const int inner = width - m.left() - m.right();
    int h = m_new->heightForWidth(inner);
    if (m_old->isVisible())
        h = std::max(h, m_old->heightForWidth(inner));
    return h + m.top() + m.bottom();
}

void FadingText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_old->setGeometry(contentsRect());
    m_new->setGeometry(contentsRect());
    // The minimum height keeps the layout from squeezing the wrapped text below what it needs at
    // this width.
    setMinimumHeight(heightForWidth(width()));
}
