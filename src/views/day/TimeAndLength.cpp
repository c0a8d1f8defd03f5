#include "views/day/TimeAndLength.h"

#include "core/SpokenText.h"
#include "core/L.h"
#include "views/day/DayStyle.h"
#include "views/day/MinuteField.h"
#include "views/ink/Announcer.h"
#include "views/ink/FlowLayout.h"
#include "views/ink/InkButton.h"
#include "views/ink/RadioGroup.h"
#include "views/ink/TextBlock.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QMarginsF kPadding(8, 4, 8, 4);

InkLook nudgeLook(bool enabled)
{
    return DayStyle::outlined(11, enabled ? Kiv::Colour::inkSoft : Kiv::Colour::inkGhost, Kiv::Colour::hairline, 1.0,
                              kPadding);
}

InkLook chipLook(bool chosen, bool enabled)
{
    if (chosen)
        return DayStyle::filled(11, Kiv::Colour::paper, Kiv::Colour::indigo, kPadding);
    return DayStyle::outlined(11, enabled ? Kiv::Colour::ink : Kiv::Colour::inkGhost, Kiv::Colour::hairline, 1.0,
                              kPadding);
}

QWidget *label(const QString &text, QWidget *parent)
{
    auto *l = TextBlock::label(text, Kiv::font(12), Tone{Kiv::Colour::inkSoft}, parent);
    l->setFixedWidth(int(40 * Kiv::scale()));
    return l;
}

} // namespace

TimeAndLength::TimeAndLength(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name + QStringLiteral(".chooser"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    const QString back = L(QStringLiteral("−15分"));
    const QString forward = L(QStringLiteral("＋15分"));
    // A row of the time (its label and field) and its two nudges; where the
    // sheet is too narrow for both (a large text in a narrow window) the
    // nudges go on a line below rather than past its edge.
    auto timeRow = [&](const QString &title, const QString &key, MinuteField *&field, InkButton *&b, InkButton *&f) {
        auto *row = new FlowLayout(8);
        auto *time = new QWidget(this);
        auto *timeLine = new QHBoxLayout(time);
        timeLine->setContentsMargins(0, 0, 0, 0);
        timeLine->setSpacing(8);
        timeLine->addWidget(label(title, time));
        field = new MinuteField(time);
        field->setObjectName(name + QLatin1Char('.') + key);
        field->setAccessibleName(title);
        timeLine->addWidget(field);
        auto *nudges = new QWidget(this);
        auto *nudgeLine = new QHBoxLayout(nudges);
        nudgeLine->setContentsMargins(0, 0, 0, 0);
        nudgeLine->setSpacing(8);
        b = DayStyle::button(back, nudgeLook(true), name + QLatin1Char('.') + key + QStringLiteral("Back"), nudges);
        b->setAccessibleName(title + QLatin1Char(' ') + back);
        f = DayStyle::button(forward, nudgeLook(true), name + QLatin1Char('.') + key + QStringLiteral("Forward"),
                             nudges);
        f->setAccessibleName(title + QLatin1Char(' ') + forward);
        nudgeLine->addWidget(b, 0, Qt::AlignVCenter);
        nudgeLine->addWidget(f, 0, Qt::AlignVCenter);
        // As tall as the field, so the nudges stand level with it.
        nudges->setMinimumHeight(time->sizeHint().height());
        row->addWidget(time);
        row->addWidget(nudges);
        column->addLayout(row);
    };
    timeRow(L(QStringLiteral("始まり")), QStringLiteral("start"), m_startField, m_startBack, m_startForward);
    timeRow(L(QStringLiteral("終わり")), QStringLiteral("end"), m_endField, m_endBack, m_endForward);

    auto *lengthRow = new QHBoxLayout;
    lengthRow->setSpacing(8);
    lengthRow->addWidget(TextBlock::label(L(QStringLiteral("長さ")), Kiv::font(12), Tone{Kiv::Colour::inkSoft}, this));
    // The chips wrap onto a second line where the sheet is narrow (a large
    // text in a narrow window) rather than running past its edge.
    auto *chips = new FlowLayout(5);
    auto *length = new RadioGroup(this); // one length of them
    for (int n : TimeAndLengthRules::chips()) {
        InkButton *chip = DayStyle::button(TimeAndLengthRules::chipText(n), chipLook(false, true),
                                           name + QStringLiteral(".chip") + QString::number(n), this);
        chip->setCheckable(true); // read as checked while chosen
        chip->setAccessibleName(
            L(QStringLiteral("{0}：{1}"), L(QStringLiteral("長さ")), TimeAndLengthRules::chipText(n)));
        length->add(chip);
        connect(chip, &InkButton::clicked, this, [this, n] { apply([n](TimeAndLengthRules &r) { r.chooseChip(n); }); });
        m_chips << chip;
        chips->addWidget(chip);
    }
    lengthRow->addLayout(chips, 1);
    column->addLayout(lengthRow);

    m_summary = TextBlock::label(QString(), Kiv::font(12), Tone{Kiv::Colour::inkSoft}, this);
    m_summary->setObjectName(name + QStringLiteral(".summary"));
    column->addWidget(m_summary);

    connect(m_startField, &MinuteField::picked, this,
            [this](int m) { apply([m](TimeAndLengthRules &r) { r.pickStart(m); }); });
    connect(m_endField, &MinuteField::picked, this,
            [this](int m) { apply([m](TimeAndLengthRules &r) { r.pickEnd(m); }); });
    connect(m_startBack, &InkButton::clicked, this, [this] { apply([](TimeAndLengthRules &r) { r.startBack(); }); });
    connect(m_startForward, &InkButton::clicked, this,
            [this] { apply([](TimeAndLengthRules &r) { r.startForward(); }); });
    connect(m_endBack, &InkButton::clicked, this, [this] { apply([](TimeAndLengthRules &r) { r.shiftEnd(-15); }); });
    connect(m_endForward, &InkButton::clicked, this, [this] { apply([](TimeAndLengthRules &r) { r.shiftEnd(15); }); });
    refresh();
}

void TimeAndLength::set(int start, int minutes, int limit)
{
    m_rules = {start, minutes, limit};
    refresh();
}

void TimeAndLength::apply(const std::function<void(TimeAndLengthRules &)> &step)
{
    const QString before = m_rules.summary();
    step(m_rules);
    refresh();
    // A nudge or a length pressed where the keyboard is keeps its name while
    // the times move: the new span is said, once. (The two times tell it as
    // their description where an arrow moved them.) A press that moves
    // nothing says nothing.
    QWidget *focus = QApplication::focusWidget();
    const bool button = focus
                        && (focus == m_startBack || focus == m_startForward || focus == m_endBack
                            || focus == m_endForward || m_chips.contains(qobject_cast<InkButton *>(focus)));
    if (button && m_rules.summary() != before && QAccessible::isActive())
        Announcer::of(this)->announce(spokenForm(m_rules.summary()));
    emit changed();
}

void TimeAndLength::refresh()
{
    m_startField->setMinute(m_rules.start);
    m_endField->setMinute(m_rules.end());
    auto nudge = [](InkButton *b, bool enabled) {
        b->setEnabled(enabled);
        b->setLook(nudgeLook(enabled));
    };
    nudge(m_startBack, m_rules.canStartBack());
    nudge(m_startForward, m_rules.canStartForward());
    nudge(m_endBack, m_rules.canEndBack());
    nudge(m_endForward, m_rules.canEndForward());
    const QList<int> lengths = TimeAndLengthRules::chips();
    for (int i = 0; i < m_chips.size(); ++i) {
        const int n = lengths[i];
        const bool chosen = m_rules.chipChosen(n), enabled = m_rules.chipEnabled(n);
        m_chips[i]->setEnabled(enabled);
        m_chips[i]->setLook(chipLook(chosen, enabled));
        m_chips[i]->setChecked(chosen);
    }
    const QString summary = m_rules.summary();
    m_summary->setText(summary);
    // The two times describe themselves by the summary, so that a reader
    // says the whole span as an arrow moves either of them (a reader is
    // told each new description of the control it is at), in words.
    const QString said = spokenForm(summary);
    for (MinuteField *field : {m_startField, m_endField})
        if (field->accessibleDescription() != said)
            field->setAccessibleDescription(said);
}
