#include "views/reading/IntroView.h"

#include "core/AppSettings.h"
#include "core/Kiv.h"
#include "views/ink/AfterFirstPaint.h"
#include "views/ink/Announcer.h"
#include "views/ink/InkAccessible.h"
#include "views/ink/Animation.h"
#include "views/ink/InkButton.h"
#include "views/ink/KivBackground.h"
#include "views/ink/Motion.h"
#include "views/reading/IntroPageBody.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kFadeMs = 220;
// The width the main window opens at.
constexpr int kIdealWidth = 380;
constexpr double kDot = 5;
constexpr double kDotSpacing = 7;

void keepSizeWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}
} // namespace

// One dot per page, the current one in ink at 0.55 and the others in the
// ghost ink; the change of page cross-fades with the page. Only a picture:
// it takes no input and has nothing to tell a screen reader.
class IntroDots : public QWidget
{
public:
    IntroDots(int count, QWidget *parent)
        : QWidget(parent)
        , m_count(count)
    {
        connect(&m_fade, &Animation::stepped, this, [this] { update(); });
        setFixedSize(int(std::ceil(count * kDot + std::max(0, count - 1) * kDotSpacing)), int(kDot));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_fade.setValue(1);
    }

    void setCurrent(int current, bool animated)
    {
        if (current == m_current)
            return;
        m_previous = m_current;
        m_current = current;
        if (animated)
            m_fade.start(this, 0, 1, kFadeMs, Motion::easeOut());
        else
            m_fade.setValue(1);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor lit = Kiv::ink(0.55), ghost = Kiv::inkGhost();
        const double t = m_fade.value();
        for (int i = 0; i < m_count; ++i) {
            const double weight = i == m_current ? t : i == m_previous ? 1 - t : 0;
            painter.setBrush(Motion::mix(ghost, lit, weight));
            painter.drawEllipse(QRectF(i * (kDot + kDotSpacing), 0, kDot, kDot));
        }
    }

private:
    int m_count;
    int m_current = -1;
    int m_previous = -1;
    Animation m_fade;
};

IntroView::IntroView(const ViewContext &context, AppSettings *settings, QWidget *parent)
    : IntroView(context, settings, Intro::pages(), parent)
{
}

IntroView::IntroView(const ViewContext &context, AppSettings *settings, QList<Intro::Page> pages, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_settings(settings)
    , m_pages(std::move(pages))
    , m_pager(int(m_pages.size()))
{
    setObjectName(QStringLiteral("intro"));
    m_pager.setForced(context.introPage);
    const double s = Kiv::scale();

    m_paper = new KivBackground(this);
    m_paper->lower();

    m_body = new IntroPageBody(this);
    // The other pages' text (and the fonts only they use) is set once the
    // first one shows; a still picture is taken at once and waits for none.
    m_allPagesMeasured = context.snapshot;
    if (!m_allPagesMeasured) {
        AfterFirstPaint::run(m_body, [this] {
            m_allPagesMeasured = true;
            refit();
        });
    }
    connect(m_body, &IntroPageBody::arrowKey, this,
            [this](int direction) { apply([direction](IntroPager &p) { p.arrowKey(direction); }); });
    connect(m_body, &IntroPageBody::swiped, this, [this](double dx) { apply([dx](IntroPager &p) { p.swipe(dx); }); });

    m_dots = new IntroDots(int(m_pages.size()), this);
    m_dots->setObjectName(QStringLiteral("intro.dots"));

    const QFont backFont = Kiv::font(13, Kiv::Design::serif);
    InkLook backLook = InkLook::plain(backFont, {Kiv::Colour::inkSoft}, {Kiv::Colour::ink});
    backLook.fixedSize = QSizeF(60 * s, std::ceil(Kiv::lineHeight(backFont)));
    m_back = new InkButton(IntroPager::backLabel(), backLook, this);
    m_back->setObjectName(QStringLiteral("intro.back"));
    m_back->setAccessibleName(IntroPager::backLabel());
    keepSizeWhenHidden(m_back);
    connect(m_back, &QAbstractButton::clicked, this, [this] { apply([](IntroPager &p) { p.go(-1); }); });

    InkLook mainLook =
        InkLook::capsule(Kiv::font(15, Kiv::Design::serif), {Kiv::Colour::indigo}, {Kiv::Colour::indigo}, Tone::clear(),
                         Tone::clear(), {Kiv::Colour::hairline}, {Kiv::Colour::indigo, 0.45});
    mainLook.padding = QMarginsF(34, 10, 34, 10);
    m_main = new InkButton(QString(), mainLook, this);
    m_main->setObjectName(QStringLiteral("intro.main"));
    connect(m_main, &QAbstractButton::clicked, this, [this] { apply([](IntroPager &p) { p.advance(); }); });

    m_skip = new InkButton(IntroPager::skipLabel(),
                           InkLook::plain(Kiv::font(12), {Kiv::Colour::inkFaint}, {Kiv::Colour::inkSoft}), this);
    m_skip->setObjectName(QStringLiteral("intro.skip"));
    m_skip->setAccessibleName(IntroPager::skipLabel());
    keepSizeWhenHidden(m_skip);
    connect(m_skip, &QAbstractButton::clicked, this, [this] { apply([](IntroPager &p) { p.skip(); }); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (context.snapshot) {
        column->addWidget(m_body, 1);
    } else {
        // The pages give way to a short window (IntroFit); only in a window
        // smaller than the program allows does the page scroll.
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("intro.scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFocusPolicy(Qt::NoFocus); // the page takes the keys
        scroll->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(m_body);
        m_body->setAutoFillBackground(false);
        column->addWidget(scroll, 1);
    }
    // The footer's gaps, which give way with the page's (IntroFit).
    const auto gap = [column](double points) {
        auto *spacer = new QSpacerItem(0, int(points), QSizePolicy::Minimum, QSizePolicy::Fixed);
        column->addSpacerItem(spacer);
        return spacer;
    };
    m_gaps[0] = gap(IntroFit::kAboveDots);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    m_gaps[1] = gap(IntroFit::kBelowDots);
    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    row->addStretch();
    row->addWidget(m_back);
    row->addWidget(m_main);
    // As wide as Back, so that the main button stays in the middle, where
    // the window has the room (a narrow one at a large text scale lets the
    // button move aside rather than widening the window).
    // (A layout sets no spacing beside a spacer: its length holds it.)
    row->addSpacerItem(
        new QSpacerItem(m_back->sizeHint().width() + row->spacing(), 1, QSizePolicy::Preferred, QSizePolicy::Fixed));
    row->addStretch();
    column->addLayout(row);
    m_gaps[2] = gap(IntroFit::kAboveSkip);
    column->addWidget(m_skip, 0, Qt::AlignHCenter);
    m_gaps[3] = gap(IntroFit::kBelowSkip);

    refresh(false);
    refit();
}

QSize IntroView::sizeHint() const
{
    return {kIdealWidth, 740};
}

double IntroView::footerControls() const
{
    return m_dots->height() + m_main->sizeHint().height() + m_skip->sizeHint().height();
}

void IntroView::refit()
{
    // The pages measured so far: until the first picture only the page
    // shown, then all of them.
    QList<Intro::Page> measured;
    if (m_allPagesMeasured)
        measured = m_pages;
    else
        measured.append(m_pages.value(m_pager.current()));
    // Until it is given a size, the view is fitted to the window's own.
    const QSize area = testAttribute(Qt::WA_Resized) && !size().isEmpty() ? size() : sizeHint();
    const IntroFit fit = IntroFit::choose(area, footerControls(), measured);
    m_fit = fit;
    m_gaps[0]->changeSize(0, int(std::round(fit.gap(IntroFit::kAboveDots))), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_gaps[1]->changeSize(0, int(std::round(fit.gap(IntroFit::kBelowDots))), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_gaps[2]->changeSize(0, int(std::round(fit.gap(IntroFit::kAboveSkip))), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_gaps[3]->changeSize(0, int(std::round(fit.gap(IntroFit::kBelowSkip))), QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (layout())
        layout()->invalidate();
    // The page is never shorter than the tallest page needs as far as it
    // can give way, so no line is ever cut (in a window smaller than the
    // program allows, it scrolls; a still picture grows to it).
    const IntroFit least = IntroFit::steps().constLast();
    double tallest = 0;
    for (const Intro::Page &page : std::as_const(measured))
        tallest = std::max(tallest, IntroPageBody::contentHeight(area.width(), page, least));
    const int height = int(std::ceil(tallest));
    if (m_body->minimumHeight() != height)
        m_body->setMinimumHeight(height);
}

void IntroView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_paper->setGeometry(rect());
    refit();
}

void IntroView::apply(const std::function<void(IntroPager &)> &input)
{
    const int before = m_pager.current();
    input(m_pager);
    if (m_pager.current() != before) {
        refresh(true);
        // A reader is told the new page once, its heading, then its place
        // and text: turned from Next or Back, it changed where the focus is
        // not. Turned on the page itself, the page's new name and
        // description say it where the reader is told them.
        if (!(m_body->hasFocus() && InkAccessible::readerHearsNewDescriptions()))
            Announcer::of(this)->announce(m_body->accessibleName() + QLatin1Char('\n')
                                          + m_body->accessibleDescription());
    }
    if (m_pager.finishAsked())
        finish();
}

void IntroView::refresh(bool animated)
{
    const int page = m_pager.current();
    m_body->setPage(m_pages.value(page), animated, page + 1, int(m_pages.size()));
    if (!m_allPagesMeasured && m_gaps[0])
        refit();
    m_dots->setCurrent(page, animated);
    m_back->setVisible(m_pager.backShown());
    m_back->setEnabled(m_pager.backShown());
    m_skip->setVisible(m_pager.skipShown());
    m_skip->setEnabled(m_pager.skipShown());
    const QString label = m_pager.mainLabel();
    m_main->setText(label);
    m_main->setAccessibleName(label);
    m_main->updateGeometry();
}

void IntroView::finish()
{
    // Whoever follows the flag or the signal may remove this view at once.
    const QPointer<IntroView> self(this);
    if (!m_context.snapshot && m_settings)
        IntroPager::finishInto(*m_settings);
    if (self)
        emit finished();
}
