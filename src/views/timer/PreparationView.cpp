#include "views/timer/PreparationView.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "model/RunModel.h"
#include "views/ink/Announcer.h"
#include "views/ink/FocusFrame.h"
#include "views/ink/InkButton.h"
#include "views/ink/LayoutRole.h"
#include "views/ink/Motion.h"
#include "views/ink/TextBlock.h"
#include "views/timer/BreathMark.h"
#include "views/timer/Padded.h"
#include "views/timer/PreparationText.h"
#include "views/timer/RunningFit.h"
#include "views/timer/StepMark.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QSpacerItem>
#include <algorithm>
#include <cmath>

namespace {
// The least height of a flexible gap, the usual room between two neighbours.
constexpr int kLeastGap = 8;
// The padding either side of the screen's texts, the step's word among them.
constexpr double kSidePadding = 32;
} // namespace

// The step's large word, cross-fading from the previous step's word over
// 0.35 s (ease-in-out). In a short window it gives up height, down to
// kLeastShare of its line, and is drawn smaller to fit.
class PreparationView::StepWord : public QWidget
{
public:
    static constexpr double kLeastShare = 0.45;

    explicit StepWord(QWidget *parent)
        : QWidget(parent)
    {
        connect(&m_fade, &Animation::stepped, this, [this] { update(); });
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_fade.setValue(1);
    }
    QSize sizeHint() const override { return {0, int(std::ceil(Kiv::lineHeight(wordFont())))}; }
    QSize minimumSizeHint() const override { return {0, int(std::ceil(kLeastShare * Kiv::lineHeight(wordFont())))}; }
    void setWord(const QString &word)
    {
        if (word == m_word)
            return;
        m_previous = m_word;
        m_word = word;
        setAccessibleName(word);
        m_fade.start(this, 0, 1, 350, Motion::easeInOut());
        update();
    }
    QString word() const { return m_word; }

    static QFont wordFont() { return Kiv::tracked(Kiv::font(72, Kiv::Design::serif), 10, 1.2); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = wordFont();
        painter.setFont(font);
        painter.setPen(Kiv::ink());
        const double t = m_fade.value();
        draw(painter, m_previous, 1 - t);
        draw(painter, m_word, t);
    }

private:
    void draw(QPainter &painter, const QString &text, double opacity)
    {
        if (text.isEmpty() || opacity <= 0)
            return;
        const QFontMetricsF metrics(painter.font());
        // Letter spacing follows every letter, the last included; centre the inked part.
        const double width = metrics.horizontalAdvance(text) - painter.font().letterSpacing();
        painter.save();
        painter.setOpacity(opacity);
        // A word wider than the room between the screen's side paddings
        // (English at a large text scale), or taller than the line a short
        // window leaves it, is drawn smaller, about its centre, rather than
        // cut or set against the window's edges.
        const double room = this->width() - 2.0 * kSidePadding;
        const QPointF centre(this->width() / 2.0, height() / 2.0);
        const double f = std::min(room > 0 ? room / width : 1.0, height() / Kiv::lineHeight(painter.font()));
        if (f < 1) {
            painter.translate(centre);
            painter.scale(f, f);
            painter.translate(-centre);
        }
        painter.drawText(QPointF(centre.x() - width / 2, Kiv::baselineFor(painter.font(), centre.y())), text);
        painter.restore();
    }

    QString m_word;
    QString m_previous;
    Animation m_fade;
};

// The part above the step row as its scroll area sees it: it asks for the
// least height that holds it at a width, not the height it would like, so
// that in a short window the word and the breathing circle give up height
// before it scrolls.
class PreparationView::Shrinking : public QWidget
{
public:
    using QWidget::QWidget;
    int heightForWidth(int width) const override
    {
        return layout() ? layout()->totalMinimumHeightForWidth(width) : QWidget::heightForWidth(width);
    }
};

PreparationView::PreparationView(RunModel &run, const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(run)
{
    setObjectName(QStringLiteral("timer.preparation"));
    setFocusPolicy(Qt::StrongFocus);
    FocusFrame::attach(this);
    const auto [body, foot] = makeFrame();
    makeStep(body);
    makeFoot(foot);
    connect(&m_run, &RunModel::changed, this, &PreparationView::refresh);
    refresh();
}

std::pair<QWidget *, QWidget *> PreparationView::makeFrame()
{
    // The step's word and what goes with it, over the step row, the hints
    // and the cancel button, which stand at the foot whatever the window's
    // size. In a short window the word, the breathing circle and the room
    // between them give up height first; only then does the part above the
    // step row scroll (the scroll area leaves clicks and keys to the screen).
    auto *body = new Shrinking(this);
    body->setObjectName(QStringLiteral("timer.preparation.body"));
    auto *foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("timer.preparation.foot"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (m_context.snapshot) {
        outer->addWidget(body);
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(body);
        body->setAutoFillBackground(false);
        outer->addWidget(scroll);
    }
    outer->addWidget(foot);
    return {body, foot};
}

void PreparationView::makeStep(QWidget *body)
{
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The two flexible gaps share the free height, and keep a little of it
    // when there is none: in a short window (or at a large text scale) the
    // part above the step row then scrolls instead of setting the title
    // against the step row.
    const auto gap = [column] {
        column->addSpacerItem(new QSpacerItem(0, kLeastGap, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    };
    gap();
    // The room above a line, which a short window may take, down to
    // `least`.
    const auto room = [column](int height, int least = 0) {
        least = std::min(least, height);
        if (least > 0)
            column->addSpacerItem(new QSpacerItem(0, least, QSizePolicy::Minimum, QSizePolicy::Fixed));
        column->addSpacerItem(new QSpacerItem(0, height - least, QSizePolicy::Minimum, QSizePolicy::Preferred));
    };
    // The breathing circle swells to the edges of its band: the lines
    // above and below it keep the gap rows of this text size keep.
    const int breathGap = RunningFit::closedGapAt(Kiv::scale());

    m_word = new StepWord(this);
    m_word->setObjectName(QStringLiteral("timer.preparation.word"));
    column->addWidget(m_word);

    m_reading = TextBlock::label(QString(), Kiv::tracked(Kiv::font(12), 3, 0.36), Tone{Kiv::Colour::inkFaint}, this);
    m_reading->setObjectName(QStringLiteral("timer.preparation.reading"));
    m_reading->setAlignment(Qt::AlignCenter);
    m_reading->setAttribute(Qt::WA_TransparentForMouseEvents);
    room(6);
    column->addWidget(m_reading);

    m_breath = new BreathMark(this);
    m_breath->setObjectName(QStringLiteral("timer.preparation.breath"));
    room(18, breathGap);
    column->addWidget(m_breath);

    m_instruction = new TextBlock(QString(), Kiv::font(14, Kiv::Design::serif), Tone{Kiv::Colour::inkSoft}, this);
    m_instruction->setObjectName(QStringLiteral("timer.preparation.instruction"));
    m_instruction->setAlignment(Qt::AlignHCenter);
    m_instruction->setAttribute(Qt::WA_TransparentForMouseEvents);
    room(28, breathGap);
    Padded::add(column, m_instruction, QMargins(32, 0, 32, 0));

    m_title = TextBlock::label(QString(), Kiv::font(13, Kiv::Design::serif), Tone{Kiv::Colour::inkFaint}, this);
    m_title->setObjectName(QStringLiteral("timer.preparation.title"));
    LayoutRole::setMayElide(m_title); // the round's own title, cut to one line
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLine = Padded::wrap(m_title, QMargins(32, 8, 32, 0), this);
    column->addWidget(m_titleLine);

    gap();
}

void PreparationView::makeFoot(QWidget *foot)
{
    auto *column = new QVBoxLayout(foot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *marks = new QHBoxLayout;
    marks->setSpacing(8);
    marks->setContentsMargins(0, 0, 0, 14);
    marks->addStretch(1);
    for (const Preparation step : allPreparations()) {
        auto *mark = new StepMark(this);
        mark->setObjectName(QStringLiteral("timer.preparation.mark.") + rawValue(step));
        m_marks << mark;
        marks->addWidget(mark);
    }
    marks->addStretch(1);
    column->addLayout(marks);

    auto *hint =
        TextBlock::label(L(QStringLiteral("そのままで、始まります")), Kiv::font(12), Tone{Kiv::Colour::inkFaint}, this);
    hint->setObjectName(QStringLiteral("timer.preparation.hint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    Padded::add(column, hint, QMargins(0, 0, 0, 4));
    // "Tap to begin now" is a button of its own, so the keyboard (Tab, then
    // Space or Return) and a screen reader's press reach it; a click on it
    // does what a click anywhere does.
    m_beginNow =
        new InkButton(L(QStringLiteral("押すと、すぐに始まります")),
                      InkLook::plain(Kiv::font(10), Tone{Kiv::Colour::inkGhost}, Tone{Kiv::Colour::inkFaint}), this);
    m_beginNow->setObjectName(QStringLiteral("timer.preparation.pressHint"));
    Padded::add(column, m_beginNow, QMargins(0, 0, 0, 10), Qt::AlignHCenter);
    connect(m_beginNow, &QAbstractButton::clicked, this, &PreparationView::skip);

    m_cancel =
        new InkButton(L(QStringLiteral("やめる")),
                      InkLook::plain(Kiv::font(12), Tone{Kiv::Colour::inkFaint}, Tone{Kiv::Colour::inkSoft}), this);
    m_cancel->setObjectName(QStringLiteral("timer.preparation.cancel"));
    Padded::add(column, m_cancel, QMargins(0, 0, 0, 18), Qt::AlignHCenter);
    connect(m_cancel, &QAbstractButton::clicked, this, &PreparationView::cancel);
    // What the screen offers stays in view whatever the window's size.
    for (QWidget *w :
         {static_cast<QWidget *>(hint), static_cast<QWidget *>(m_beginNow), static_cast<QWidget *>(m_cancel)})
        LayoutRole::setPrimaryControl(w);
    for (StepMark *mark : std::as_const(m_marks))
        LayoutRole::setPrimaryControl(mark);
}

void PreparationView::refresh()
{
    const std::optional<RunModel::Preparing> preparing = m_run.preparing();
    // Once the preparation is over the screen keeps its last step until the
    // shell replaces it.
    if (preparing)
        m_step = preparing->step;
    const Preparation step = m_step.value_or(Preparation::body);
    const PreparationText text = PreparationText::of(step);
    m_word->setWord(text.word);
    // Space, Return and Escape work on the whole screen; it is named by its step.
    setAccessibleName(text.word);
    m_reading->setText(text.reading);
    m_instruction->setText(text.instruction);
    const std::optional<QString> title = PreparationText::titleLine(m_run.now().taskTitle);
    m_title->setText(title.value_or(QString()));
    m_titleLine->setVisible(title.has_value());
    m_breath->setActive(step == Preparation::breath, PreparationText::secondsOf(step));
    const QList<Preparation> &steps = allPreparations();
    for (int i = 0; i < m_marks.size(); ++i)
        m_marks.at(i)->setActive(steps.at(i) == step, PreparationText::secondsOf(steps.at(i)));
    sayStep();
}

void PreparationView::sayStep()
{
    // The step's word is the screen's name, which a reader says as it
    // changes; the instruction is said once each step, while shown.
    if (m_context.snapshot || !isVisible() || !m_run.preparing())
        return;
    const Preparation step = m_run.preparing()->step;
    if (m_said == step)
        return;
    const bool first = !m_said.has_value();
    m_said = step;
    Announcer::of(this)->announce(PreparationText::spoken(step, first));
}

void PreparationView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_context.snapshot)
        setFocus(Qt::OtherFocusReason);
    sayStep();
}

void PreparationView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_said.reset(); // a preparation shown again is told from its start
}

void PreparationView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        skip();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PreparationView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        skip();
        event->accept();
        return;
    case Qt::Key_Escape:
        cancel();
        event->accept();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void PreparationView::skip()
{
    m_run.skipPreparation();
}

void PreparationView::cancel()
{
    m_run.cancelPreparation();
}
