/*
 * Lays out a settings section, an optional header over a painted panel, and ties its controls to
 * the model. Rows go through addRow or addColumn, which reparent them into the panel and record
 * them in m_rows. The panel reads that list when painting, drawing a hairline above each shown row
 * after the first. bind shows a setting now, writes the user's change back and, through follow,
 * shows it again on every change; the connections that follow keeps are cut in the destructor.
 */
#include "views/settings/SettingsSection.h"

#include "core/Kiv.h"
#include "model/SettingsModel.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/PaperSheet.h"
#include "views/ink/TextBlock.h"
#include "views/settings/PickerRow.h"
#include "views/settings/ToggleRow.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

// The raised panel: paper lifted off the page, a hairline outline and a
// hairline between two shown rows.
class SettingsSection::Panel : public QWidget
{
public:
    Panel(SettingsSection *section)
        : QWidget(section)
        , m_section(section)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PaperSheet::paint(painter, rect(), 8, Kiv::paperRaised(0.7), Kiv::hairline());

        // Lines are drawn without antialiasing so that a 1-pixel hairline stays one crisp pixel.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Kiv::hairline(0.8), 1));
        bool first = true;
        for (QWidget *row : m_section->rows()) {
            // A hidden row draws no line, so no two lines meet where it was.
            if (row->isHidden())
                continue;
            if (!first) {
                // Rows are 2 × kRowInsetY apart, so this is the middle of the gap. With a first
                // row from 9 to 40, the next starts at 58 and the line lies at 49.
                const int y = row->geometry().top() - kRowInsetY;
                painter.drawLine(QPoint(kRowInsetX, y), QPoint(width() - kRowInsetX, y));
            }
            first = false;
        }
    }
    bool event(QEvent *event) override
    {
        // Rows shown or hidden move the lines.
        if (event->type() == QEvent::LayoutRequest)
            update();
        return QWidget::event(event);
    }

private:
    SettingsSection *m_section;
};

SettingsSection::SettingsSection(const QString &header, QWidget *parent)
    : QWidget(parent)
    , m_header(header)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!header.isEmpty()) {
        // A reader names the section as the keyboard enters it ("Appearance
        // panel"), as it names no heading then.
        InkAccessible::setGroup(this, header);
        m_headerLabel = new TextBlock(header, Kiv::tracked(Kiv::font(12, Kiv::Design::sans, QFont::Medium), 0.6, 0.2),
                                      Tone{Kiv::Colour::inkSoft}, this);
        m_headerLabel->setObjectName(QStringLiteral("settings.sectionHeader"));
        InkAccessible::setHeading(m_headerLabel, 2);
        m_headerLabel->setContentsMargins(4, 0, 0, 0);
        layout->addWidget(m_headerLabel);
    }
    m_panel = new Panel(this);
    m_rowsLayout = new QVBoxLayout(m_panel);
    m_rowsLayout->setContentsMargins(kRowInsetX, kRowInsetY, kRowInsetX, kRowInsetY);
    // The gap between rows is twice the inset, which gives the hairlines room to sit in.
    m_rowsLayout->setSpacing(2 * kRowInsetY);
    layout->addWidget(m_panel);
}

QWidget *SettingsSection::addRow(QWidget *row)
{
    // Reparenting here lets a row be made with any parent or none.
    row->setParent(m_panel);
    m_rowsLayout->addWidget(row);
    m_rows << row;
    return row;
}

QVBoxLayout *SettingsSection::addColumn()
{
    auto *row = new QWidget(m_panel);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    addRow(row);
    return column;
}

SettingsSection::~SettingsSection()
{
    // The model outlives the window: nothing it tells may reach the parts
    // of a section on its way out.
    for (const QMetaObject::Connection &connection : std::as_const(m_following))
        disconnect(connection);
}

void SettingsSection::bind(SettingsModel &model, ToggleRow *row, const SettingKey<bool> &key)
{
    const auto show = [&model, row, key] { row->setOn(model.setting(key)); };
    show();
    // The model is the context object, so this writing connection ends when either the model or
    // the row is destroyed.
    connect(row, &ToggleRow::toggled, &model, [&model, key](bool on) { model.setSetting(key, on); });
    follow(model, show, key);
}

void SettingsSection::bind(SettingsModel &model, PickerRow *picker, const SettingKey<QString> &key)
{
    const auto show = [&model, picker, key] { picker->setSelection(model.setting(key)); };
    show();
    connect(picker, &PickerRow::chosen, &model, [&model, key](const QString &tag) { model.setSetting(key, tag); });
    follow(model, show, key);
}

void SettingsSection::bind(SettingsModel &model, PickerRow *picker, const SettingKey<int> &key)
{
    const auto show = [&model, picker, key] { picker->setSelection(QString::number(model.setting(key))); };
    show();
    connect(picker, &PickerRow::chosen, &model, [&model, key](const QString &tag) {
        bool number = false;
        // A tag that is not a number is ignored, and the setting keeps its value.
        if (const int value = tag.toInt(&number); number)
            model.setSetting(key, value);
    });
    follow(model, show, key);
}
