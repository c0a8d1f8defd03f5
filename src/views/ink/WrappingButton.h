#pragma once

#include "views/ink/InkButton.h"

#include <QStringList>

// A button whose label wraps onto further lines where its row is too narrow
// for it on one (a long label at a large text scale), rather than being cut
// or pushing its row wider than the window. It breaks between phrases,
// never leaving a character alone on a line ("許可す／る"), and is never
// narrower than its widest phrase. The lines stand centred, or against the
// leading edge for a label that reads as a line of text.
class WrappingButton : public InkButton
{
public:
    WrappingButton(const QString &label, const InkLook &look, QWidget *parent,
                   Qt::Alignment alignment = Qt::AlignHCenter);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The label's lines at a width of the label (the padding taken off).
    QStringList linesAt(double width) const;

protected:
    void paintLabel(QPainter &painter, const QRectF &rect, const QColor &colour) override;

private:
    Qt::Alignment m_alignment;
};
