/*
 * Ties an InkButton to AmbienceMenu: refresh copies the face into the symbol, text, accessible
 * name, description and tooltip, and openMenu fills one lazily made QMenu from entries computed at
 * that moment. Settings signals, clicks and each show keep the face current. In a snapshot
 * context, only the constructor's first refresh runs.
 */
#include "app/AmbiencePicker.h"
#include "views/ink/MenuPlace.h"

#include "app/AmbienceMenu.h"
#include "app/MenuFill.h"
#include "core/AppSettings.h"
#include "core/Kiv.h"
#include "model/RunModel.h"

#include <QMenu>

AmbiencePicker::AmbiencePicker(RunModel &run, const ViewContext &context, QWidget *parent)
    : InkButton(parent)
    , m_run(run)
    , m_context(context)
{
    setObjectName(QStringLiteral("ambience.picker"));
    InkLook look = InkLook::plain(Kiv::font(12), {Kiv::Colour::inkFaint}, {Kiv::Colour::inkSoft});
    look.symbolSize = 9 * Kiv::scale();
    look.spacing = 5;
    look.hoverMs = 0;
    look.padding = QMarginsF(3, 2, 3, 2); // room for the keyboard's focus ring
    setLook(look);
    refresh();
    // A snapshot shows only the face: it takes no focus and connects neither the settings signals
    // nor the click.
    if (m_context.snapshot) {
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    // What it names follows the scene and the user's sound chosen.
    for (auto sig : {&AppSettings::ambienceSceneChanged, &AppSettings::customSoundNameChanged})
        connect(context.settings, sig, this, &AmbiencePicker::refresh);
    connect(this, &QAbstractButton::clicked, this, &AmbiencePicker::openMenu);
}

void AmbiencePicker::refresh()
{
    const AmbienceMenu::Face face = AmbienceMenu::face(m_run, *m_context.settings);
    // Starts from the current look so the font, colours and padding set in the constructor stay;
    // only the symbol changes.
    InkLook look = this->look();
    look.symbol = face.silent ? Symbol::speakerSlash : Symbol::speakerWave2;
    setLook(look);
    setText(face.text);
    setAccessibleName(face.iconName);
    setAccessibleDescription(face.text);
    setToolTip(face.toolTip);
}

void AmbiencePicker::openMenu()
{
    if (m_context.snapshot)
        return;
    // The menu is made once as a child and refilled on every opening, so it reflects the library
    // and settings of that moment.
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("ambience.menu"));
    }
    MenuFill::fill(m_menu, AmbienceMenu::entries(m_run, *m_context.settings));
    m_menu->popup(MenuPlace::under(m_menu, this));
}

void AmbiencePicker::showEvent(QShowEvent *event)
{
    // The user's sounds may have come or gone while it was hidden.
    if (!m_context.snapshot)
        refresh();
    InkButton::showEvent(event);
}
