/*
 * Builds the sound section: a bell toggle, a bell picker with its detail and a ring button, a
 * scene picker, the user's sound library with add and open-folder buttons, and the scene's
 * description with a volume slider and a preview button. Toggles and pickers are bound to settings
 * keys. The other controls call SettingsModel directly and do nothing when the context is a
 * snapshot. refresh asks the model for SoundRows to choose which groups show and what they say,
 * and it runs on the followed keys, on every model change and on each show. The library rows are
 * rebuilt from m_model.sounds() and matched to m_sounds by index.
 */
#include "views/settings/SoundSection.h"

#include "core/L.h"
#include "model/SettingsModel.h"
#include "platform/desktop/Desktop.h"
#include "views/ink/InkButton.h"
#include "views/ink/TextBlock.h"
#include "views/settings/ChoiceRow.h"
#include "views/settings/PickerRow.h"
#include "views/settings/SettingsStyle.h"
#include "views/settings/ToggleRow.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The stored volume is a fraction from 0 to 1 and the slider runs 0 to 100, so 0.37 shows as 37.
constexpr int kVolumeSteps = 100;

// Makes a bare widget with a zero-margin vertical layout and hands the layout back through the
// reference, so the caller can fill it while the widget itself is added as a row.
QWidget *column(QVBoxLayout *&layout, int spacing)
{
    auto *row = new QWidget;
    layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return row;
}

} // namespace

SoundSection::SoundSection(SettingsModel &model, const ViewContext &context, const QString &header, QWidget *parent)
    : SettingsSection(header, parent)
    , m_model(model)
    , m_context(context)
{
    setObjectName(QStringLiteral("settings.sound"));

    // The bell at the end of a sitting.
    auto *enabled = new ToggleRow(L("区切りの終わりに鐘を撞く"), SettingsStyle::labelFont());
    enabled->setObjectName(QStringLiteral("settings.sound.enabled"));
    bind(model, enabled, AppSettings::kSoundEnabled);
    addRow(enabled);

    QVBoxLayout *bell = nullptr;
    // The whole bell group is kept as one widget so refresh can hide it at once.
    m_bellRow = addRow(column(bell, 6));
    auto *bellPicker = new PickerRow(L("鐘"));
    bellPicker->setObjectName(QStringLiteral("settings.sound.bell"));
    bellPicker->setOptions(SoundRows::bellOptions());
    bind(model, bellPicker, AppSettings::kBell);
    bell->addWidget(bellPicker);
    auto *ringLine = new QHBoxLayout;
    ringLine->setContentsMargins(0, 0, 0, 0);
    ringLine->setSpacing(8);
    m_bellDetail = SettingsStyle::caption(QString());
    m_bellDetail->setObjectName(QStringLiteral("settings.sound.bellDetail"));
    ringLine->addWidget(m_bellDetail, 1);
    auto *ring = SettingsStyle::button(L("撞く"), QStringLiteral("settings.sound.ring"));
    // Ringing goes through the model; in a snapshot the button does nothing.
    connect(ring, &InkButton::clicked, this, [this] {
        if (!m_context.snapshot)
            m_model.ringBell();
    });
    ringLine->addWidget(ring, 0, Qt::AlignVCenter);
    bell->addLayout(ringLine);

    // The scene.
    auto *scenePicker = new PickerRow(L("音の景色"));
    scenePicker->setObjectName(QStringLiteral("settings.sound.scene"));
    scenePicker->setOptions(SoundRows::sceneOptions());
    bind(model, scenePicker, AppSettings::kAmbienceScene);
    addRow(scenePicker);

    // The user's own sounds.
    QVBoxLayout *library = nullptr;
    m_libraryRow = addRow(column(library, 8));
    // The sound rows and the "no sounds yet" caption share this one column.
    QWidget *list = column(m_soundList, 2);
    m_noSounds = SettingsStyle::caption(L("音源がまだありません。下の「追加…」から入れてください。"));
    m_noSounds->setObjectName(QStringLiteral("settings.sound.noSounds"));
    m_soundList->addWidget(m_noSounds);
    library->addWidget(list);
    auto *add = SettingsStyle::button(L("追加…"), QStringLiteral("settings.sound.add"));
    connect(add, &InkButton::clicked, this, &SoundSection::addSounds);
    auto *folder = SettingsStyle::button(L("フォルダを開く"), QStringLiteral("settings.sound.openFolder"));
    connect(folder, &InkButton::clicked, this, [this] {
        if (!m_context.snapshot)
            m_context.desk().openFolder(m_model.soundFolder());
    });
    library->addLayout(SettingsStyle::buttonRow({add, folder}));
    library->addWidget(
        SettingsStyle::caption(L("般若心経のような、合成では作れないものはここへ。入れた音源はくり返し流れます。")));

    // The scene's description, its volume and a preview.
    QVBoxLayout *scene = nullptr;
    m_sceneRow = addRow(column(scene, 8));
    m_sceneDetail = SettingsStyle::description(QString());
    m_sceneDetail->setObjectName(QStringLiteral("settings.sound.sceneDetail"));
    scene->addWidget(m_sceneDetail);
    auto *volumeLine = new QHBoxLayout;
    volumeLine->setContentsMargins(0, 0, 0, 0);
    volumeLine->setSpacing(10);
    volumeLine->addWidget(new TextBlock(L("音量"), SettingsStyle::captionFont(), Tone{Kiv::Colour::ink}), 0,
                          Qt::AlignVCenter);
    m_volume = new QSlider(Qt::Horizontal);
    m_volume->setObjectName(QStringLiteral("settings.sound.volume"));
    m_volume->setAccessibleName(L("音量"));
    m_volume->setRange(0, kVolumeSteps);
    m_volume->setFocusPolicy(Qt::StrongFocus);
    // Slider steps are turned back into a fraction: 37 is stored as 0.37.
    connect(m_volume, &QSlider::valueChanged, this, [this](int value) {
        if (!m_context.snapshot)
            m_model.setSetting(AppSettings::kAmbienceVolume, double(value) / kVolumeSteps);
    });
    volumeLine->addWidget(m_volume, 1, Qt::AlignVCenter);
    m_preview = SettingsStyle::button(L("試す"), QStringLiteral("settings.sound.preview"));
    connect(m_preview, &InkButton::clicked, this, [this] {
        // The button asks for what its label says: "Try" or "Stop".
        if (!m_context.snapshot)
            m_model.setPreviewing(!m_previewing);
    });
    volumeLine->addWidget(m_preview, 0, Qt::AlignVCenter);
    scene->addLayout(volumeLine);

    addRow(SettingsStyle::caption(
        L("集中しているあいだだけ流れ、休みと停止では静かになります。音源は持たず、その場で作っています。")));

    // Any of these four keys changing reshows the rows and details.
    follow(
        model, [this] { refresh(); }, AppSettings::kSoundEnabled, AppSettings::kBell, AppSettings::kAmbienceScene,
        AppSettings::kAmbienceVolume);
    // A new chosen sound only moves the mark; the list is not rebuilt.
    follow(
        model, [this] { markChosen(); }, AppSettings::kCustomSoundName);
    // Every model change also refreshes, on top of the keyed follows above.
    connect(&m_model, &SettingsModel::changed, this, &SoundSection::refresh);
    refresh();
}

void SoundSection::refresh()
{
    const SoundRows rows = m_model.soundRows();
    m_bellRow->setVisible(rows.showsBell);
    m_bellDetail->setText(rows.bellDetail);

    // The list is read afresh each time it comes on screen.
    if (rows.showsLibrary && !m_libraryOnScreen)
        reloadSounds();
    // Recorded after the check, so the library is reloaded only when it goes from hidden to shown.
    m_libraryOnScreen = rows.showsLibrary;
    m_libraryRow->setVisible(rows.showsLibrary);

    m_sceneRow->setVisible(rows.showsScene);
    m_sceneDetail->setText(rows.sceneDetail);
    {
        // Blocking signals keeps this update from reaching valueChanged and writing the value back
        // through setSetting. Example: 0.375 × 100 = 37.5, which lround makes 38.
        const QSignalBlocker quiet(m_volume);
        m_volume->setValue(int(std::lround(m_model.setting(AppSettings::kAmbienceVolume) * kVolumeSteps)));
    }
    // Keeps the state the button's label asks for, so a press flips from what the user sees.
    m_previewing = rows.previewing;
    m_preview->setText(rows.previewLabel);
}

void SoundSection::showEvent(QShowEvent *event)
{
    SettingsSection::showEvent(event);
    // Clearing the flag makes refresh re-read the library on every show while the library row is
    // visible.
    m_libraryOnScreen = false;
    refresh();
}

void SoundSection::reloadSounds()
{
    m_sounds = m_model.sounds();
    rebuildSoundRows();
}

void SoundSection::rebuildSoundRows()
{
    // Old rows are hidden at once and deleted only once control is back in the event loop.
    for (ChoiceRow *row : std::as_const(m_soundRows)) {
        row->hide();
        row->deleteLater();
    }
    m_soundRows.clear();
    // The caption shows only when the library is empty.
    m_noSounds->setVisible(m_sounds.isEmpty());
    for (const AmbienceLibrary::Sound &sound : std::as_const(m_sounds)) {
        auto *row = new ChoiceRow(sound.name, SettingsStyle::captionFont(), Tone{Kiv::Colour::vermilion}, 11);
        row->setObjectName(QStringLiteral("settings.sound.sound"));
        row->setAccessibleName(sound.name);
        auto *remove = SettingsStyle::link(L("消す"), QStringLiteral("settings.sound.delete"));
        InkLook look = remove->look();
        look.foreground = Tone{Kiv::Colour::inkFaint};
        look.foregroundHover = Tone{Kiv::Colour::inkSoft};
        remove->setLook(look);
        remove->setAccessibleName(L("消す") + QStringLiteral(" ") + sound.name);
        row->setTrailing(remove);
        // The name is captured by value, so the handler keeps working after m_sounds is replaced.
        connect(row, &ChoiceRow::clicked, this, [this, name = sound.name] {
            if (!m_context.snapshot)
                m_model.chooseSound(name);
        });
        // The whole sound is captured by copy for removeSound, for the same reason.
        connect(remove, &InkButton::clicked, this, [this, sound] {
            if (m_context.snapshot)
                return;
            m_model.removeSound(sound);
            // The row pressed goes with the list, so the list is rebuilt
            // once its press is over.
            QMetaObject::invokeMethod(this, &SoundSection::reloadSounds, Qt::QueuedConnection);
        });
        m_soundList->addWidget(row);
        m_soundRows << row;
    }
    // New rows start unmarked, so the current choice is applied right after they are built.
    markChosen();
}

void SoundSection::markChosen()
{
    const auto chosen = m_model.setting(AppSettings::kCustomSoundName);
    // Row i stands for m_sounds[i], and both bounds keep the index inside both lists. A chosen
    // name that matches no sound leaves every row unmarked.
    for (int i = 0; i < m_soundRows.size() && i < m_sounds.size(); ++i)
        m_soundRows.at(i)->setChosen(chosen == m_sounds.at(i).name);
}

void SoundSection::addSounds()
{
    if (m_context.snapshot)
        return;
    Desktop::FileQuestion question;
    question.message = L("くり返し流す音源を選んでください");
    question.confirm = L("追加");
    question.nameFilters = {SoundRows::nameFilter()};
    const std::optional<QStringList> paths = m_context.desk().openFiles(question, window());
    // No value means the file panel was cancelled, and nothing is added.
    if (!paths)
        return;
    m_model.addSounds(*paths);
    // Here no row is in the middle of a press, so the list is reloaded directly rather than
    // queued.
    reloadSounds();
}
