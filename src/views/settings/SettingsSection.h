#pragma once

#include "model/SettingsModel.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>
#include <functional>

class PickerRow;
class QVBoxLayout;
class TextBlock;
class ToggleRow;

// One section of the settings form: an optional header above a raised
// panel that holds the section's rows, a hairline between two rows that
// are shown. A section with a header is a group named by it, which a
// reader names as the keyboard enters it. Rows are added once; a row that
// does not apply is hidden, and the lines follow.
class SettingsSection : public QWidget
{
    Q_OBJECT
public:
    // An empty header shows none.
    explicit SettingsSection(const QString &header, QWidget *parent = nullptr);
    ~SettingsSection() override;

    QString header() const { return m_header; }
    // Adds a row at the end and gives it back.
    QWidget *addRow(QWidget *row);
    // Adds a row holding a column of widgets (8 apart, leading-aligned),
    // which the caller fills.
    QVBoxLayout *addColumn();
    // The rows in order (shown or not).
    const QList<QWidget *> &rows() const { return m_rows; }

    // Space around the rows inside the panel and between the rows.
    static constexpr int kRowInsetX = 12;
    static constexpr int kRowInsetY = 9;

protected:
    // Binds a control to one plain setting of the window's model, by its
    // key: the control shows the setting now and whenever it changes, here
    // or elsewhere, and the user's change writes it. A picker's tags are the
    // setting's values as text.
    void bind(SettingsModel &model, ToggleRow *row, const SettingKey<bool> &key);
    void bind(SettingsModel &model, PickerRow *picker, const SettingKey<QString> &key);
    void bind(SettingsModel &model, PickerRow *picker, const SettingKey<int> &key);
    // Calls refresh whenever one of these settings changes.
    template<typename... T>
    void follow(SettingsModel &model, const std::function<void()> &refresh, const SettingKey<T> &...keys)
    {
        (m_following << ... << model.onSettingChanged(keys, this, refresh));
    }

private:
    class Panel;

    QString m_header;
    TextBlock *m_headerLabel = nullptr;
    Panel *m_panel = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<QWidget *> m_rows;
    // The settings followed, let go before the section's parts are gone.
    QList<QMetaObject::Connection> m_following;
};
