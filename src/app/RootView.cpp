#include "app/RootView.h"

#include "app/RootPage.h"
#include "app/RootWorkspace.h"
#include "core/AppSettings.h"
#include "core/Kiv.h"
#include "platform/desktop/WindowActivation.h"
#include "views/ink/ReadingOrder.h"
#include "views/reading/IntroView.h"

RootView::RootView(AppModel &model, const ViewContext &context, WindowActions actions, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_context(context)
    , m_actions(std::move(actions))
{
    Q_ASSERT(context.settings);
    setObjectName(QStringLiteral("root"));
    AppSettings &settings = *context.settings;
    connect(&settings, &AppSettings::hasSeenIntroChanged, this, [this] {
        const bool intro = RootPage::showsIntro(m_context.settings->hasSeenIntro(), m_context.snapshot);
        if (intro == bool(m_intro))
            return;
        rebuild();
        // Asked for again (from the settings), the introduction comes
        // forward with the keyboard in it: what is pressed next turns its
        // pages, not a control of the window the user asked from.
        if (m_intro && isVisible()) {
            window()->raise();
            // With the compositor's leave for the press that asked (never
            // Qt's own request, which on Wayland may use a refusal).
            WindowActivation::activate(window()->windowHandle());
            ReadingOrder::focusInto(m_intro);
        }
    });
    connect(&settings, &AppSettings::textScaleChanged, this, [this] {
        // The setting tells its change before the theme has taken the new
        // scale (and a synced change may not reach the theme at all): the
        // theme takes it here, so the rebuilt sizes follow it.
        Kiv::setScale(m_context.settings->textScale());
        if (m_workspace)
            rebuild();
    });
    rebuild();
}

void RootView::rebuild()
{
    // The keyboard that was in the old content goes on in the new one (the
    // introduction's last page gives way to the working interface).
    const bool hadFocus = ReadingOrder::holdsFocus(this);
    // The old content may be the sender of the signal that got here: it
    // goes on a later turn.
    for (QWidget *old : {static_cast<QWidget *>(m_intro.data()), static_cast<QWidget *>(m_workspace.data())}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    m_intro = nullptr;
    m_workspace = nullptr;
    QWidget *content = nullptr;
    if (RootPage::showsIntro(m_context.settings->hasSeenIntro(), m_context.snapshot)) {
        m_intro = new IntroView(m_context, m_context.settings, this);
        content = m_intro;
    } else {
        m_workspace = new RootWorkspace(m_model, m_context, m_actions, this);
        content = m_workspace;
    }
    content->setGeometry(rect());
    content->show();
    updateGeometry();
    if (hadFocus)
        ReadingOrder::focusInto(content);
}

IntroView *RootView::intro() const
{
    return m_intro;
}

RootWorkspace *RootView::workspace() const
{
    return m_workspace;
}

QSize RootView::sizeHint() const
{
    const QSize ideal = kIdealSize.expandedTo(minimumSizeHint());
    return m_room.isValid() ? ideal.boundedTo(m_room) : ideal;
}

QSize RootView::minimumSizeHint() const
{
    // Never smaller than what the content needs (the tab row at a large
    // text scale), so the window cannot be made smaller than that.
    QSize least = kMinimumSize;
    if (m_workspace)
        least = least.expandedTo(m_workspace->minimumSizeHint());
    return m_room.isValid() ? least.boundedTo(m_room) : least;
}

void RootView::setRoom(QSize room)
{
    if (room == m_room)
        return;
    m_room = room;
    updateGeometry();
}

void RootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_intro)
        m_intro->setGeometry(rect());
    if (m_workspace)
        m_workspace->setGeometry(rect());
}
