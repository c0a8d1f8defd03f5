/*
 * Maps each Mode to one row of a fixed table holding its stored name, its display title and its
 * focus and short-break seconds, and answers every per-mode question from that table or from a
 * switch. Stored names convert both ways by a linear search, for modes and for preparation steps
 * alike. ClockRhythm works on one value, the minutes into the local half hour: inCycle produces
 * it, and phaseAt and secondsToNextMark read it. spanString turns seconds into whole minutes, or
 * hours and minutes, through L.
 */
#include "core/Mode.h"

#include "core/L.h"

#include <algorithm>
#include <cmath>

namespace {
// raw is the stored case name that modeFromRaw matches; title goes through L; focus and shortBreak
// are the seconds that ModeInfo::fixedDuration returns.
struct ModeRow
{
    Mode mode;
    const char *raw;
    const char *title;
    double focus;
    double shortBreak;
};

// Fixed phase lengths in seconds; every mode's long break is 900 s.
constexpr ModeRow kModes[] = {
    {Mode::open, "open", "任運", 1500, 300},   {Mode::chore, "chore", "小坐", 600, 300},
    {Mode::quick, "quick", "一坐", 1500, 300}, {Mode::hour, "hour", "一炷", 3000, 600},
    {Mode::clock, "clock", "常住", 1500, 300}, {Mode::rounds, "rounds", "巡香", 600, 60},
};

// Indexes by the enum's integer value, so kModes must list the modes in the order Mode declares
// them.
const ModeRow &row(Mode mode)
{
    return kModes[int(mode)];
}
} // namespace

QString rawValue(Mode mode)
{
    return QString::fromLatin1(row(mode).raw);
}

// An exact comparison with each stored name; an unknown or empty string gives nullopt.
std::optional<Mode> modeFromRaw(const QString &raw)
{
    for (const ModeRow &r : kModes)
        if (raw == QLatin1String(r.raw))
            return r.mode;
    return std::nullopt;
}

// Built once, on the first call, in the same order as kModes and the enum.
const QList<Mode> &allModes()
{
    static const QList<Mode> modes{Mode::open, Mode::chore, Mode::quick, Mode::hour, Mode::clock, Mode::rounds};
    return modes;
}

namespace ModeInfo {

QString title(Mode mode)
{
    return L(QString::fromUtf8(row(mode).title));
}

// open and chore are a single focus; quick and hour add one walking break; clock alternates to end
// on a break, and rounds to end on a focus.
QList<Phase> rhythm(Mode mode)
{
    switch (mode) {
    case Mode::open:
    case Mode::chore:
        return {Phase::focus};
    case Mode::quick:
    case Mode::hour:
        return {Phase::focus, Phase::shortBreak};
    case Mode::clock:
        return {Phase::focus, Phase::shortBreak, Phase::focus, Phase::shortBreak};
    case Mode::rounds:
        return {Phase::focus, Phase::shortBreak, Phase::focus, Phase::shortBreak, Phase::focus};
    }
    return {};
}

QString detail(Mode mode)
{
    switch (mode) {
    case Mode::open:
        return L(QStringLiteral("にんぬん ・ 時を決めず、やめるまで"));
    case Mode::chore:
        return L(QStringLiteral("しょうざ ・ 短く腰を据える。返信や片づけをひとつ"));
    case Mode::quick:
        // These minutes are written apart from kModes: 25 and 5 match quick's 1500 and 300
        // seconds, and 50 and 10 match hour's 3000 and 600, so a change to one needs the other.
        return L(QStringLiteral("いちざ ・ 腰を据えて、{0}分坐って {1}分の経行"), 25, 5);
    case Mode::hour:
        return L(QStringLiteral("いっちゅう ・ 線香一本ぶん。{0}分坐って、{1}分の経行"), 50, 10);
    case Mode::clock:
        return L(QStringLiteral("じょうじゅう ・ 時計のとおりに。毎時0分と30分から{0}分坐り、残りは経行。"), 25);
    case Mode::rounds:
        return L(QStringLiteral("じゅんこう ・ 作務をひとつずつ巡る。済めば次へ"));
    }
    return {};
}

double fixedDuration(Phase phase, Mode mode)
{
    switch (phase) {
    case Phase::focus:
        return row(mode).focus;
    case Phase::shortBreak:
        return row(mode).shortBreak;
    case Phase::longBreak:
        // Every mode gets the same value here, although no rhythm contains a long break.
        return 900;
    }
    return 0;
}

} // namespace ModeInfo

QString rawValue(Preparation step)
{
    switch (step) {
    case Preparation::body:
        return QStringLiteral("body");
    case Preparation::breath:
        return QStringLiteral("breath");
    case Preparation::mind:
        return QStringLiteral("mind");
    }
    return {};
}

// Searches allPreparations, so a step left out of that list could never be read back.
std::optional<Preparation> preparationFromRaw(const QString &raw)
{
    for (Preparation p : allPreparations())
        if (rawValue(p) == raw)
            return p;
    return std::nullopt;
}

const QList<Preparation> &allPreparations()
{
    static const QList<Preparation> steps{Preparation::body, Preparation::breath, Preparation::mind};
    return steps;
}

namespace ClockRhythm {

// For example, 10:47:30.500 local time gives 47 + 30.5/60 ≈ 47.508 minutes, and fmod by 30 leaves
// ≈ 17.508; the hour is dropped because each hour holds two whole cycles.
double inCycle(const QDateTime &date)
{
    const QTime t = date.toLocalTime().time();
    const double minutes = t.minute() + (t.second() + t.msec() / 1000.0) / 60.0;
    return std::fmod(minutes, 30.0);
}

Phase phaseAt(double m)
{
    // The boundary itself, 25.0, is already the break.
    return m < 25.0 ? Phase::focus : Phase::shortBreak;
}

double secondsToNextMark(double m)
{
    // m = 17.5 gives (25 − 17.5) × 60 = 450 s to :25; m = 27 gives 180 s to :30.
    return m < 25.0 ? (25.0 - m) * 60.0 : (30.0 - m) * 60.0;
}

} // namespace ClockRhythm

QString spanString(double seconds)
{
    // Whole minutes, clamped into what a 64-bit integer holds before the
    // conversion (beyond it the conversion is undefined); NaN reads as 0.
    constexpr double kMostMinutes = 9223372036854774784.0; // the largest double below 2^63
    const double minutes = std::round(seconds / 60.0);
    const qint64 m = std::isnan(minutes) ? 0 : qint64(std::clamp(minutes, -kMostMinutes, kMostMinutes));
    // Under an hour either way shows minutes only: 1490 s rounds to 25 and reads "25分".
    if (m >= -59 && m <= 59)
        return L(QStringLiteral("{0}分"), m);
    // Division truncates toward zero, so h and r share the sign of m: 90 minutes gives 1 and 30
    // ("1時間30分"), −90 gives −1 and −30, and 120 gives "2時間".
    const qint64 h = m / 60;
    const qint64 r = m - 60 * h;
    if (r != 0)
        return L(QStringLiteral("{0}時間{1}分"), h, r);
    return L(QStringLiteral("{0}時間"), h);
}
