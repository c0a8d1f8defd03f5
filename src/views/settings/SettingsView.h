#pragma once

#include "views/ink/ViewContext.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>

class QScrollArea;
class SettingsModel;
class SettingsSection;

// The whole content of the settings window: one form of sections on the
// paper, in a fixed frame of 440 × 560 that scrolls. Each time it is shown
// it reads the calendar and reminders access afresh (a permission given or
// withdrawn meanwhile shows at once). Turning on the writing of finished
// rounds to a calendar asks for calendar access. The settings themselves
// are never copied: every section reads and changes them, and what lies
// beyond them, through the window's model.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    // Makes a section under the header the form gives it (empty: none).
    using Builder = SettingsSection *(*)(SettingsModel &model, const ViewContext &context, const QString &header,
                                         QWidget *parent);
    // One section of the form, in order: its object name, its header
    // (empty: none) and its builder; a section without a builder (one whose
    // address was not built in) is left out.
    struct Entry
    {
        QString name;
        QString header;
        Builder build = nullptr;
    };
    static QList<Entry> entries();

    // The form's frame: kWidth × kHeight, whatever its content. Where the
    // screen has no room for it beside the main window, the window may
    // narrow it as far as its least width (kLeastWidth, or what its rows
    // need at a larger text), where its rows wrap; it never grows.
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 560;
    static constexpr int kLeastWidth = 300;
    // Where a desktop sizes windows itself (a tiling one gives each a tile,
    // and floats one of a fixed size over the others), the form takes the
    // size its window is given instead, as little as its least width and
    // kLeastHeight.
    static constexpr int kLeastHeight = 360;
    void followWindow();

    SettingsView(SettingsModel &model, const ViewContext &context, QWidget *parent = nullptr);
    ~SettingsView() override;

    // The built sections, in order, and one by its object name.
    const QList<SettingsSection *> &sections() const { return m_sections; }
    SettingsSection *section(const QString &name) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    SettingsModel &m_model;
    // Turning on the writing of rounds to a calendar asks for its access.
    QMetaObject::Connection m_askToWrite;
    ViewContext m_context;
    QScrollArea *m_scroll = nullptr;
    QList<SettingsSection *> m_sections;
};
