/*
 * Builds the footer row: a stretch, then four symbol buttons, with today's-mind line inserted at
 * index 0 while the model shows it. refresh answers showsSanshinFooterChanged by creating the line
 * when needed and starting m_sanshinFade toward 1 or 0. The stepped handler applies the
 * animation's value to the line's opacity effect and removes the line once a fade out has finished
 * at zero.
 */
#include "app/FooterBar.h"

#include "app/Pages.h"
#include "core/Kiv.h"
#include "core/L.h"
#include "model/AppModel.h"
#include "views/ink/InkButton.h"
#include "views/ink/Motion.h"
#include "views/ink/SheetDialog.h"
#include "views/reading/HowToView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

FooterBar::FooterBar(AppModel &model, const ViewContext &context, WindowActions actions, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_context(context)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("root.footer"));
    // Each step pushes the fade's value into the effect, which is disabled at full opacity so the
    // settled line paints directly. When the animation stops at zero, the line is hidden and
    // deleted later, taking its child effect with it, and m_sanshin is cleared so a later refresh
    // builds a new line.
    connect(&m_sanshinFade, &Animation::stepped, this, [this] {
        if (!m_sanshin)
            return;
        const double level = m_sanshinFade.value();
        m_sanshinOpacity->setOpacity(level);
        m_sanshinOpacity->setEnabled(level < 1);
        if (!m_sanshinFade.isRunning() && level <= 0) {
            m_sanshin->hide();
            m_sanshin->deleteLater();
            m_sanshin = nullptr;
        }
    });
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(20, 0, 20, 0);
    m_row->setSpacing(14);
    // The stretch keeps the buttons on the right; the line is later inserted before it.
    m_row->addStretch(1);
    connect(addButton(Symbol::questionmarkCircle, L("使い方"), QStringLiteral("footer.howTo")),
            &QAbstractButton::clicked, this, &FooterBar::showHowTo);
    connect(addButton(Symbol::characterBookClosed, L("言葉のしおり"), QStringLiteral("footer.glossary")),
            &QAbstractButton::clicked, this, [this] { m_actions.open(QStringLiteral("glossary")); });
    connect(addButton(Symbol::listBullet, L("記録"), QStringLiteral("footer.history")), &QAbstractButton::clicked, this,
            [this] { m_actions.open(QStringLiteral("history")); });
    connect(addButton(Symbol::sliderHorizontal3, L("設定"), QStringLiteral("footer.settings")),
            &QAbstractButton::clicked, this, [this] { m_actions.settings(); });
    connect(&model, &AppModel::showsSanshinFooterChanged, this, &FooterBar::refresh);
    refresh();
}

FooterBar::~FooterBar()
{
    // Through the QPointer this is null once the sheet has closed and deleted itself, so only an
    // open sheet is deleted.
    delete m_howTo.data();
}

InkButton *FooterBar::addButton(Symbol symbol, const QString &name, const QString &objectName)
{
    // Each button is a square eight pixels wider than its symbol: at scale 1, a 12-pixel symbol in
    // a 20 × 20 box.
    const double size = 12 * Kiv::scale();
    InkLook look = InkLook::icon(symbol, size, {Kiv::Colour::inkSoft}, {Kiv::Colour::ink}, QSizeF(size + 8, size + 8));
    auto *button = new InkButton(this);
    button->setLook(look);
    button->setName(name);
    button->setObjectName(objectName);
    m_row->addWidget(button, 0, Qt::AlignVCenter);
    return button;
}

void FooterBar::refresh()
{
    const bool shows = m_model.showsSanshinFooter();
    // Returns early when the wish is unchanged and, if the line is wanted, it already exists. A
    // line still fading out keeps m_sanshin set, so a new wish to show it only reverses the fade.
    if (shows == m_sanshinWanted && (shows ? m_sanshin != nullptr : true))
        return;
    m_sanshinWanted = shows;
    if (shows && !m_sanshin) {
        // Today's mind, taken when the line comes (it changes at midnight).
        m_sanshin = Pages::sanshinLine(m_model, m_context, this);
        m_sanshin->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Drawn through the effect only while it fades.
        m_sanshinOpacity = new QGraphicsOpacityEffect(m_sanshin);
        m_sanshinOpacity->setOpacity(0);
        m_sanshin->setGraphicsEffect(m_sanshinOpacity);
        m_row->insertWidget(0, m_sanshin, 0, Qt::AlignVCenter);
        m_sanshin->show(); // now, so that it fades in from the start
        // The fade restarts from zero so a new line appears from nothing rather than from a
        // previous line's value.
        m_sanshinFade.setValue(0);
    }
    if (!m_sanshin)
        return;
    // The line fades in and out over 0.25 s; once faded out it goes. A line
    // on its way out comes back from where its fade stands.
    m_sanshinFade.startTo(m_sanshin, shows ? 1 : 0, kSanshinFadeMs, Motion::easeInOut());
}

double FooterBar::sanshinOpacity() const
{
    // Zero once the line has faded out and been removed.
    return m_sanshin ? m_sanshinFade.value() : 0;
}

SheetDialog *FooterBar::howToSheet() const
{
    return m_howTo;
}

void FooterBar::showHowTo()
{
    // Only one sheet at a time; another click while it is open does nothing.
    if (m_howTo)
        return;
    // The page (it scrolls itself) over a Close link, 460 × 620 at the
    // text scale where the window has room for that.
    m_howTo = new SheetDialog(this, int(std::round(460 * Kiv::scale())));
    m_howTo->setWantedHeight(int(std::round(620 * Kiv::scale())));
    m_howTo->setObjectName(QStringLiteral("root.howToSheet"));
    auto *column = new QVBoxLayout(m_howTo->body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *page = new HowToView(m_context);
    page->setObjectName(QStringLiteral("sheet.howTo"));
    column->addWidget(page, 1);
    InkLook look = InkLook::plain(Kiv::font(13, Kiv::Design::serif), {Kiv::Colour::indigo}, {Kiv::Colour::indigo});
    look.opacityHover = 0.75;
    look.padding = QMarginsF(12, 6, 12, 6);
    auto *close = new InkButton(L("閉じる"), look, m_howTo->body());
    close->setAccessibleName(close->text());
    close->setObjectName(QStringLiteral("sheet.close"));
    connect(close, &QAbstractButton::clicked, m_howTo, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignHCenter);
    // Together with the close link's 6-pixel bottom padding, this leaves 14 pixels below its text.
    column->addSpacing(14 - 6);
    m_howTo->setWindowTitle(L("使い方"));
    // Deleted on close, which nulls m_howTo through the QPointer, so the next showHowTo builds a
    // new sheet.
    m_howTo->setAttribute(Qt::WA_DeleteOnClose);
    // The calendar hint closes the sheet first, then opens the settings.
    page->setOpenSettings([this] {
        closeHowTo();
        m_actions.settings();
    });
    m_howTo->open();
}

void FooterBar::closeHowTo()
{
    // Does nothing when no sheet is open.
    if (m_howTo)
        m_howTo->close();
}
