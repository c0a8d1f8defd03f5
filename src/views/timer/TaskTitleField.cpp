#include "views/timer/TaskTitleField.h"

#include "core/Kiv.h"
#include "core/L.h"
#include "core/LineBreaker.h"
#include "model/RunModel.h"
#include "views/ink/Announcer.h"
#include "views/ink/InkButton.h"
#include "views/ink/Motion.h"
#include "views/ink/PlainLineEdit.h"
#include "views/ink/Popover.h"
#include "views/ink/TextBlock.h"
#include "views/timer/TaskPicker.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// The link dot: 4 × 4 in an 18 × 18 square it always keeps, fading in and
// out over 0.2 s.
class TaskTitleField::Dot : public QWidget
{
public:
    explicit Dot(QWidget *parent)
        : QWidget(parent)
    {
        connect(&m_fade, &Animation::stepped, this, [this] { update(); });
        setFixedSize(18, 18);
    }
    void setShown(bool shown)
    {
        if (shown == m_shown)
            return;
        m_shown = shown;
        m_fade.startTo(this, shown ? 1 : 0, 200, Motion::easeOut());
    }
    bool shown() const { return m_shown; }
    double level() const { return m_fade.value(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_fade.value() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Kiv::vermilion(m_fade.value()));
        painter.drawEllipse(QRectF(7, 7, 4, 4));
    }

private:
    bool m_shown = false;
    Animation m_fade;
};

// The line under the field: indigo at 0.6 while it has the keyboard, else
// the hairline, fading over 0.2 s.
class TaskTitleField::Underline : public QWidget
{
public:
    explicit Underline(QWidget *parent)
        : QWidget(parent)
    {
        connect(&m_fade, &Animation::stepped, this, [this] { update(); });
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setFocused(bool focused) { m_fade.startTo(this, focused ? 1 : 0, 200, Motion::easeOut()); }
    double level() const { return m_fade.value(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Motion::mix(Kiv::hairline(), Kiv::indigo(0.6), m_fade.value()));
    }

private:
    Animation m_fade;
};

// The title with the prompt under it: the line edit (in a still picture
// the title's text) fills the cell, and while the title is empty the
// prompt is drawn here, below the edit's clear background, in centred
// lines where one line is too narrow for it. The edit keeps the prompt as
// its placeholder, which a screen reader reads, but draws it in no colour,
// since it would cut it to its one line.
//
// The cell is as tall as the prompt's lines at its width, or as the
// title's one line where that is more, whatever it shows. The first line
// stands where the edit would set a line of text; further lines follow at
// the theme's line height.
class TaskTitleField::Cell : public QWidget
{
public:
    Cell(const QString &prompt, const QFont &font, QWidget *parent)
        : QWidget(parent)
        , m_prompt(prompt)
    {
        setFont(font);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void hold(PlainLineEdit *edit)
    {
        m_edit = edit;
        hidePlaceholder();
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] {
            placeCaret(width(), height());
            update();
        });
    }
    void hold(TextBlock *still) { m_still = still; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightOf(promptLines(width).size()); }
    QSize sizeHint() const override
    {
        const int width =
            m_edit ? m_edit->sizeHint().width() - m_edit->textMargins().left() : m_still->sizeHint().width();
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override
    {
        const int width = m_edit ? m_edit->minimumSizeHint().width() - m_edit->textMargins().left() : 0;
        return {width, oneLine()};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The caret's place first: the edit keeps its room for the caret
        // by its margins as it is resized.
        placeCaret(width(), height());
        QWidget *text = m_edit ? static_cast<QWidget *>(m_edit) : m_still;
        text->setGeometry(rect());
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!showsPrompt())
            return;
        const QStringList lines = promptLines(width());
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        const QFontMetricsF metrics(font());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // One line on the edit's own baseline; lines set as every
            // wrapped text is.
            const double baseline =
                lines.size() == 1
                    ? lineTop(0, 1, height()) + QFontMetrics(font()).ascent()
                    : Kiv::baselineFor(font(), lineTop(i, lines.size(), height()) + Kiv::lineHeight(font()) / 2);
            painter.drawText(QPointF((width() - metrics.horizontalAdvance(lines.at(i))) / 2, baseline), lines.at(i));
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A new appearance gives the edit the window's colours again.
        if (watched == m_edit && event->type() == QEvent::PaletteChange)
            hidePlaceholder();
        // A word an input method composes stands where the title will:
        // the prompt gives way to it.
        if (watched == m_edit && event->type() == QEvent::InputMethod) {
            const bool composing = !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
            if (composing != m_composing) {
                m_composing = composing;
                placeCaret(width(), height());
                update();
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // Qt's line edit keeps its text this far from either side.
    static constexpr int kInset = 2;

    bool showsPrompt() const { return m_edit ? m_edit->text().isEmpty() && !m_composing : m_still->text().isEmpty(); }

    QStringList promptLines(int width) const
    {
        // Asked for again and again at one width while a screen is laid
        // out: the lines of the last width asked are kept, for the font
        // they were set in.
        if (width != m_linesWidth || font() != m_linesFont) {
            // On one line where it fits, as it mostly does: no breaking.
            const double room = width - 2 * kInset;
            m_lines = QFontMetricsF(font()).horizontalAdvance(m_prompt) <= room
                          ? QStringList{m_prompt}
                          : LineBreaker::lines(m_prompt, font(), room, LineBreaker::Breaks::phrases);
            m_linesWidth = width;
            m_linesFont = font();
        }
        return m_lines;
    }

    // The height of one line of the edit, its text's margins left out.
    int oneLine() const
    {
        if (!m_edit)
            return int(std::ceil(QFontMetricsF(font()).height())) + 2;
        const QMargins margins = m_edit->textMargins();
        return m_edit->sizeHint().height() - margins.top() - margins.bottom();
    }

    // One line: the edit's height. More: the lines at the theme's line
    // height, as the edit keeps its one line a pixel in from top and bottom.
    int heightOf(qsizetype lines) const
    {
        if (lines <= 1)
            return oneLine();
        return std::max(oneLine(), int(std::ceil(double(lines) * Kiv::lineHeight(font()))) + 2);
    }

    // Where line `index` of `count` begins in a cell `height` tall: a
    // single line where the edit sets its text (the font's whole height,
    // centred); more lines at the theme's line height, centred together.
    double lineTop(qsizetype index, qsizetype count, int height) const
    {
        if (count <= 1)
            return std::floor(double(height - QFontMetrics(font()).height() + 1) / 2);
        const double line = Kiv::lineHeight(font());
        return (double(height) - double(count) * line) / 2 + double(index) * line;
    }

    // In an empty field whose prompt stands in lines, the caret waits at
    // the start of the first line: the edit's line is moved there by its
    // margins (it centres its caret in the room the margins leave, and
    // keeps the room after the caret itself). With a title or a word being
    // composed, or a prompt on one line, the edit's line is its whole
    // height again.
    void placeCaret(int width, int height)
    {
        if (!m_edit)
            return;
        int left = 0;
        int top = 0;
        int bottom = 0;
        if (showsPrompt()) {
            const QStringList lines = promptLines(width);
            if (lines.size() > 1) {
                // The edit centres its line (the font's whole height) in
                // the room its margins leave, one line of it tall: centred
                // on the first line of the prompt.
                const QFontMetricsF metrics(font());
                const int fontHeight = QFontMetrics(font()).height();
                const int line = oneLine();
                const double centre = lineTop(0, lines.size(), height) + Kiv::lineHeight(font()) / 2;
                left = std::max(0, int((width - 2 * kInset - metrics.horizontalAdvance(lines.first())) / 2));
                top = std::max(0, int(std::lround(centre - fontHeight / 2.0)) - (line - fontHeight + 1) / 2);
                bottom = std::max(0, height - top - line);
            }
        }
        QMargins margins = m_edit->textMargins();
        if (margins.left() == left && margins.top() == top && margins.bottom() == bottom)
            return;
        margins.setLeft(left);
        margins.setTop(top);
        margins.setBottom(bottom);
        m_edit->setTextMargins(margins);
        // The edit measures the room after its caret as it is resized:
        // again, with these margins.
        QResizeEvent again(m_edit->size(), m_edit->size());
        QCoreApplication::sendEvent(m_edit, &again);
    }

    void hidePlaceholder()
    {
        if (m_edit->palette().color(QPalette::PlaceholderText).alpha() == 0)
            return;
        QPalette palette = m_edit->palette();
        palette.setColor(QPalette::PlaceholderText, Qt::transparent);
        m_edit->setPalette(palette);
    }

    QString m_prompt;
    mutable QStringList m_lines; // the prompt's lines at m_linesWidth in m_linesFont
    mutable int m_linesWidth = -1;
    mutable QFont m_linesFont;
    PlainLineEdit *m_edit = nullptr;
    TextBlock *m_still = nullptr;
    bool m_composing = false;
};

TaskTitleField::TaskTitleField(RunModel &run, const ViewContext &context, const QString &placeholder,
                               bool focusOnAppear, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_run(run)
    , m_focusOnAppear(focusOnAppear)
{
    setObjectName(QStringLiteral("timer.titleField"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_dot = new Dot(this);
    m_dot->setObjectName(QStringLiteral("timer.titleField.linkDot"));
    row->addWidget(m_dot, 0, Qt::AlignVCenter);

    const QFont font = Kiv::font(14, Kiv::Design::serif);
    m_cell = new Cell(placeholder, font, this);
    if (context.snapshot) {
        m_still = TextBlock::label(QString(), font, Tone{Kiv::Colour::ink}, m_cell);
        m_still->setAlignment(Qt::AlignCenter);
        m_cell->hold(m_still);
    } else {
        m_edit = new PlainLineEdit(m_cell);
        m_edit->setObjectName(QStringLiteral("timer.titleField.edit"));
        m_edit->setFont(font);
        m_edit->setAlignment(Qt::AlignCenter);
        m_edit->setPlaceholderText(placeholder);
        m_edit->setAccessibleName(placeholder);
        m_edit->installEventFilter(this);
        m_cell->hold(m_edit);
        // Every change of the text is the user's, typed or given through
        // the accessible text interface (dictation, voice control); a
        // change from the engine's title finds it set already.
        connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_run.setTaskTitle(text); });
        connect(m_edit, &QLineEdit::returnPressed, this, [this] { m_edit->clearFocus(); });
    }
    row->addWidget(m_cell, 1);

    InkLook look = InkLook::icon(Symbol::listBullet, 10 * Kiv::scale(), Tone{Kiv::Colour::inkSoft},
                                 Tone{Kiv::Colour::ink}, QSizeF(18, 18));
    look.hoverMs = 0;
    m_list = new InkButton(QString(), look, this);
    m_list->setObjectName(QStringLiteral("timer.titleField.list"));
    m_list->setName(L(QStringLiteral("作務から選ぶ")));
    row->addWidget(m_list, 0, Qt::AlignVCenter);
    connect(m_list, &QAbstractButton::clicked, this, &TaskTitleField::openPicker);
    column->addLayout(row);

    m_underline = new Underline(this);
    column->addWidget(m_underline);

    connect(&m_run, &RunModel::changed, this, &TaskTitleField::refresh);
    refresh();
}

double TaskTitleField::linkDotLevel() const
{
    return m_dot->level();
}

double TaskTitleField::underlineLevel() const
{
    return m_underline ? m_underline->level() : 0;
}

bool TaskTitleField::showsLinkDot() const
{
    return m_dot->shown();
}

void TaskTitleField::refresh()
{
    const QString title = m_run.now().taskTitle;
    if (m_edit && m_edit->text() != title)
        m_edit->setText(title);
    if (m_still && m_still->text() != title) {
        m_still->setText(title);
        m_cell->update();
    }
    const std::optional<TodoItem> linked = m_run.linkedTask();
    m_dot->setShown(linked.has_value());
    m_dot->setToolTip(linked ? L(QStringLiteral("「{0}」に積まれます"), linked->title) : QString());
}

void TaskTitleField::openPicker()
{
    if (m_edit)
        m_edit->clearFocus();
    if (m_popover)
        return;
    m_popover = new Popover(m_list);
    auto *picker = new TaskPicker(m_run, m_context, m_popover);
    m_popover->setContent(picker);
    Popover *popover = m_popover;
    connect(picker, &TaskPicker::dismissRequested, popover, &QWidget::close);
    // The task taken is said once the keyboard is back where the picker was
    // opened: the title changes in a field the keyboard is not on.
    connect(picker, &TaskPicker::taken, this, [this](const QString &title) {
        QMetaObject::invokeMethod(
            this,
            [this, title] {
                if (QAccessible::isActive())
                    Announcer::of(this)->announce(title);
            },
            Qt::QueuedConnection);
    });
    connect(popover, &Popover::dismissed, popover, &QObject::deleteLater);
    popover->open(Qt::BottomEdge);
}

void TaskTitleField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_focusOnAppear && m_edit && !m_focusedOnce) {
        m_focusedOnce = true;
        m_edit->setFocus(Qt::OtherFocusReason);
    }
}

bool TaskTitleField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_underline->setFocused(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}
