/*
 * Builds a row with the offering word beside a button that opens a FuseAlert over the window. A
 * new alert is made only when m_alert holds none, it deletes itself on close, and it is not opened
 * again while one is already visible.
 */
#include "views/settings/OfferingSection.h"

#include "core/Fuse.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/settings/FuseAlert.h"
#include "views/settings/SettingsStyle.h"

#include <QHBoxLayout>

OfferingSection::OfferingSection(const ViewContext &context, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.offering"));
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // Stretch 1 gives the label the spare width, keeping the button at its own size at the right.
    line->addWidget(new TextBlock(Fuse::word(), SettingsStyle::labelFont(), Tone{Kiv::Colour::ink}), 1,
                    Qt::AlignVCenter);
    auto *offer = SettingsStyle::button(Fuse::offerButton(), QStringLiteral("settings.offering.offer"));
    offer->setAccessibleDescription(Fuse::word());
    connect(offer, &InkButton::clicked, this, &OfferingSection::offer);
    line->addWidget(offer, 0, Qt::AlignVCenter);
    addRow(row);
}

bool OfferingSection::showsFuse() const
{
    return m_alert && m_alert->isVisible();
}

void OfferingSection::offer()
{
    if (m_context.snapshot || showsFuse())
        return;
    if (!m_alert) {
        m_alert = new FuseAlert(window());
        m_alert->setAttribute(Qt::WA_DeleteOnClose);
    }
    // open shows the alert modal to its window and returns at once, without waiting for it to
    // close.
    m_alert->open();
}
