/*
 * A labelled drop-down whose options are (tag, text) pairs: it shows the texts and reports a
 * user's pick by tag through chosen. Chosen comes only from activated, which the combo sends for a
 * user's pick. setOptions and setSelection also block the combo's signals, so setting a value
 * never echoes back as a choice.
 */
#include "views/settings/PickerRow.h"

#include "views/ink/InkAccessible.h"
#include "views/ink/TextBlock.h"
#include "views/settings/SettingsStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QSignalBlocker>

PickerRow::PickerRow(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_label(new TextBlock(label, SettingsStyle::captionFont(), Tone{Kiv::Colour::ink}, this))
    , m_combo(new QComboBox(this))
{
    // A row's label is short: its lines end between phrases.
    m_label->setBreaksByPhrase(true);
    // Side by side; with large text the label stands above the list, so
    // that neither is squeezed.
    if (Kiv::scale() > kStackedFromScale) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(m_label);
        layout->addWidget(m_combo);
    } else {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        // The 2:3 stretches give the list three fifths of the spare width and the label two
        // fifths.
        layout->addWidget(m_label, 2, Qt::AlignVCenter);
        layout->addWidget(m_combo, 3, Qt::AlignVCenter);
    }
    m_combo->setFont(SettingsStyle::captionFont());
    // The list is sized by six characters, not by its longest entry, so a long entry cannot widen
    // the row.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(6);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_combo->setAccessibleName(label);
    // A reader says the label, then the chosen entry.
    InkAccessible::setLabel(m_combo, m_label);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_options.size())
            emit chosen(m_options.at(index).first);
    });
}

void PickerRow::setOptions(const Options &options)
{
    if (options == m_options)
        return;
    const std::optional<QString> kept = selection();
    const QSignalBlocker quiet(m_combo);
    m_options = options;
    m_combo->clear();
    for (const auto &[tag, text] : options)
        m_combo->addItem(text, tag);
    // The kept tag stays selected if the new list still has it; otherwise no entry is shown.
    setSelection(kept.value_or(QString()));
    // Filling an empty combo selects its first item, so with nothing kept the row is blanked
    // again, even where an option's tag is empty and setSelection would have matched it.
    if (!kept)
        m_combo->setCurrentIndex(-1);
}

void PickerRow::setSelection(const QString &tag)
{
    const QSignalBlocker quiet(m_combo);
    // An unknown tag leaves -1, which shows no entry.
    int index = -1;
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options.at(i).first == tag) {
            index = i;
            break;
        }
    m_combo->setCurrentIndex(index);
}

std::optional<QString> PickerRow::selection() const
{
    const int index = m_combo->currentIndex();
    if (index < 0 || index >= m_options.size())
        return std::nullopt;
    return m_options.at(index).first;
}
