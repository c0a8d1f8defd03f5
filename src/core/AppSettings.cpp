/*
 * Keeps the program's settings in a Preferences store, one property per stored key, described once
 * in a table of rows (stored name, whether it is synced, the property's reading and its change
 * signal). Setters clamp or normalise their input and go through write and put, which compare the
 * property's reading before and after a write to decide whether to emit its change signal; writes
 * of synced rows then stamp the settings with the current time and mark them unsent. Number and
 * boolean reads fall back to the registered defaults when the stored value is missing or of
 * another type. shared() takes a snapshot of the synced values, and apply() writes a newer remote
 * snapshot back through the same setters with stamping held off.
 */
#include "core/AppSettings.h"

#include "core/Kiv.h"
#include "core/KivJSON.h"
#include "core/SharedSettings.h"
#include "platform/time/Clock.h"
#include "platform/files/Preferences.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>

namespace {

// The instance sharedInstance makes on first use, over the standard preferences;
// resetSharedInstance destroys it, and the next sharedInstance call builds a fresh one.
std::unique_ptr<AppSettings> g_shared;

// Keys of the preferences file that no property reads.
const char *const kSettingsUnsent = "settingsUnsent";
// Set to true once the earlier domain's values have been copied in; while it is unset, each
// construction over the standard preferences looks for the earlier domain again.
const char *const kCarriedOver = "carriedOverFromPersonalID";

// A property's value as a variant, to tell whether a write changed it.
template<auto Read>
QVariant readingOf(const AppSettings &settings)
{
    // Calls the property's getter through the member-function pointer, so put compares what the
    // property reports, after defaults and fallbacks, and not the raw stored JSON.
    return QVariant::fromValue((settings.*Read)());
}

// An empty optional becomes Undefined, which put turns into removing the key, so the property
// reads back as empty again instead of as a stored empty text.
QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Undefined);
}

// Seconds since 1970 as a number; "never" stores the integer 0.
QJsonValue secondsValue(const std::optional<QDateTime> &at)
{
    // Milliseconds become fractional seconds, for example 90500 ms is stored as 90.5; the integer
    // 0 reads back through readSeconds as no time, since it is not above zero.
    return at ? QJsonValue(at->toMSecsSinceEpoch() / 1000.0) : QJsonValue(0);
}

// Clamps a number into [low, high]; NaN takes the lower bound.
double clampNumber(double value, double low, double high)
{
    // NaN compares false with every bound, so it needs its own test; for example clampNumber(1.8,
    // 1.0, 1.6) gives 1.6 and clampNumber(NaN, 0.0, 1.0) gives 0.0.
    if (std::isnan(value) || value <= low)
        return low;
    return value > high ? high : value;
}

// Looks through the listed cases in order for the one whose raw text matches exactly (case
// included); text naming no listed case gives nullopt, which apply takes as leave the local value.
template<typename E>
std::optional<E> fromRawIn(const QString &raw, std::initializer_list<E> cases)
{
    for (E e : cases)
        if (rawValue(e) == raw)
            return e;
    return std::nullopt;
}

} // namespace

QString rawValue(FocusVisual value)
{
    // Every value other than ring maps to incense.
    return value == FocusVisual::ring ? QStringLiteral("ring") : QStringLiteral("incense");
}

QString rawValue(ExternalTaskMode value)
{
    switch (value) {
    case ExternalTaskMode::off:
        return QStringLiteral("off");
    case ExternalTaskMode::adopt:
        return QStringLiteral("adopt");
    case ExternalTaskMode::mirror:
        return QStringLiteral("mirror");
    }
    // Reached only for a value outside the three enumerators; the empty text it gives matches no
    // case in externalTaskModeFromRaw.
    return {};
}

QString rawValue(SyncPlace value)
{
    return value == SyncPlace::none ? QStringLiteral("none") : QStringLiteral("drive");
}

// The three parsers below invert rawValue over the cases they list; each accepts only the exact
// texts rawValue produces.
std::optional<FocusVisual> focusVisualFromRaw(const QString &raw)
{
    return fromRawIn(raw, {FocusVisual::incense, FocusVisual::ring});
}

std::optional<ExternalTaskMode> externalTaskModeFromRaw(const QString &raw)
{
    return fromRawIn(raw, {ExternalTaskMode::off, ExternalTaskMode::adopt, ExternalTaskMode::mirror});
}

std::optional<SyncPlace> syncPlaceFromRaw(const QString &raw)
{
    return fromRawIn(raw, {SyncPlace::none, SyncPlace::drive});
}

// Every stored setting, once ------------------------------------------------------

// The settings kept in the preferences file, in the order of Key.
enum class AppSettings::Key : int {
    // Key's order is the table's row order: settings() indexes the table by a Key's numeric value,
    // so a key added here needs its row at the same position there.
    focusMinutes,
    shortBreakMinutes,
    longBreakMinutes,
    choreMinutes,
    sessionsUntilLongBreak,
    autoStartBreak,
    autoStartFocus,
    soundEnabled,
    prepares,
    dayPrompts,
    morningHour,
    eveningHour,
    syncPlace,
    planNotices,
    externalTaskMode,
    writeBackToExternal,
    calendarEnabled,
    recordBreaks,
    calendarShowsTitle,
    textScale,
    showSecondsInMenuBar,
    alwaysOnTop,
    focusVisual,
    ambienceScene,
    ambienceVolume,
    bell,
    planCalendarName,
    recordCalendarName,
    visibleCalendarNames,
    visibleCalendarIDs,
    planCalendarIdentifier,
    calendarIdentifier,
    customSoundName,
    unreadTold,
    hasSeenIntro,
    lastLookedForVersionAt,
    lastSyncedAt,
    settingsChangedAt,
    startTab,
    startMode,
    kivLang,
    // Not a setting: it counts the keys, and the compile-time check requires the table to have
    // exactly this many rows.
    count
};

// One stored setting: the key it is kept under in the preferences file
// (users' files rely on these names: never change one), whether a write of
// it stamps the settings for sync, and the reading and change signal of the
// property that reads it.
struct AppSettings::Setting
{
    Key key;
    // The name in the preferences file, which may differ from the Key's name (visibleCalendarIDs
    // is stored as visibleCalendars, planCalendarIdentifier as planCalendar).
    const char *stored;
    // True where a write calls stamp, marking the settings as changed here and not yet sent.
    bool synced;
    // The readingOf instance for this row's getter, used by put to tell whether a write changed
    // the property.
    QVariant (*read)(const AppSettings &);
    // The change signal put emits after an effective write and onStoreChanged emits for a write
    // made by other means.
    void (AppSettings::*changed)();
};

const AppSettings::Setting &AppSettings::setting(Key key)
{
    // Indexing by the Key's value is sound only because the table is checked at compile time to
    // hold row i for Key(i); Key::count itself has no row.
    return settings()[std::size_t(key)];
}

std::span<const AppSettings::Setting> AppSettings::settings()
{
    using S = AppSettings;
    constexpr bool synced = true;
    constexpr bool local = false;
    // One constant table for the whole program; rows marked local (sync place, text scale, seconds
    // in the menu bar, keeping on top, calendar identifiers, sounds, intro, times, start choices
    // and kivLang) never stamp when written, while all the rest do.
    static constexpr Setting table[] = {
        {Key::focusMinutes, "focusMinutes", synced, readingOf<&S::focusMinutes>, &S::focusMinutesChanged},
        {Key::shortBreakMinutes, "shortBreakMinutes", synced, readingOf<&S::shortBreakMinutes>,
         &S::shortBreakMinutesChanged},
        {Key::longBreakMinutes, "longBreakMinutes", synced, readingOf<&S::longBreakMinutes>,
         &S::longBreakMinutesChanged},
        {Key::choreMinutes, "choreMinutes", synced, readingOf<&S::choreMinutes>, &S::choreMinutesChanged},
        {Key::sessionsUntilLongBreak, "sessionsUntilLongBreak", synced, readingOf<&S::sessionsUntilLongBreak>,
         &S::sessionsUntilLongBreakChanged},
        {Key::autoStartBreak, "autoStartBreak", synced, readingOf<&S::autoStartBreak>, &S::autoStartBreakChanged},
        {Key::autoStartFocus, "autoStartFocus", synced, readingOf<&S::autoStartFocus>, &S::autoStartFocusChanged},
        {Key::soundEnabled, "soundEnabled", synced, readingOf<&S::soundEnabled>, &S::soundEnabledChanged},
        {Key::prepares, "prepares", synced, readingOf<&S::prepares>, &S::preparesChanged},
        {Key::dayPrompts, "dayPrompts", synced, readingOf<&S::dayPrompts>, &S::dayPromptsChanged},
        {Key::morningHour, "morningHour", synced, readingOf<&S::morningHour>, &S::morningHourChanged},
        {Key::eveningHour, "eveningHour", synced, readingOf<&S::eveningHour>, &S::eveningHourChanged},
        {Key::syncPlace, "syncPlace", local, readingOf<&S::syncPlace>, &S::syncPlaceChanged},
        {Key::planNotices, "planNotices", synced, readingOf<&S::planNotices>, &S::planNoticesChanged},
        {Key::externalTaskMode, "externalTaskMode", synced, readingOf<&S::externalTaskMode>,
         &S::externalTaskModeChanged},
        {Key::writeBackToExternal, "writeBackToExternal", synced, readingOf<&S::writeBackToExternal>,
         &S::writeBackToExternalChanged},
        {Key::calendarEnabled, "calendarEnabled", synced, readingOf<&S::calendarEnabled>, &S::calendarEnabledChanged},
        {Key::recordBreaks, "recordBreaks", synced, readingOf<&S::recordBreaks>, &S::recordBreaksChanged},
        {Key::calendarShowsTitle, "calendarShowsTitle", synced, readingOf<&S::calendarShowsTitle>,
         &S::calendarShowsTitleChanged},
        {Key::textScale, "textScale", local, readingOf<&S::textScale>, &S::textScaleChanged},
        {Key::showSecondsInMenuBar, "showSecondsInMenuBar", local, readingOf<&S::showSecondsInMenuBar>,
         &S::showSecondsInMenuBarChanged},
        {Key::alwaysOnTop, "alwaysOnTop", local, readingOf<&S::alwaysOnTop>, &S::alwaysOnTopChanged},
        {Key::focusVisual, "focusVisual", synced, readingOf<&S::focusVisual>, &S::focusVisualChanged},
        {Key::ambienceScene, "ambienceScene", synced, readingOf<&S::ambienceScene>, &S::ambienceSceneChanged},
        {Key::ambienceVolume, "ambienceVolume", synced, readingOf<&S::ambienceVolume>, &S::ambienceVolumeChanged},
        {Key::bell, "bell", synced, readingOf<&S::bell>, &S::bellChanged},
        {Key::planCalendarName, "planCalendarName", synced, readingOf<&S::planCalendarName>,
         &S::planCalendarNameChanged},
        {Key::recordCalendarName, "recordCalendarName", synced, readingOf<&S::recordCalendarName>,
         &S::recordCalendarNameChanged},
        {Key::visibleCalendarNames, "visibleCalendarNames", synced, readingOf<&S::visibleCalendarNames>,
         &S::visibleCalendarNamesChanged},
        {Key::visibleCalendarIDs, "visibleCalendars", local, readingOf<&S::visibleCalendarIDs>,
         &S::visibleCalendarIDsChanged},
        {Key::planCalendarIdentifier, "planCalendar", local, readingOf<&S::planCalendarIdentifier>,
         &S::planCalendarIdentifierChanged},
        {Key::calendarIdentifier, "calendarIdentifier", local, readingOf<&S::calendarIdentifier>,
         &S::calendarIdentifierChanged},
        {Key::customSoundName, "customSoundName", local, readingOf<&S::customSoundName>, &S::customSoundNameChanged},
        {Key::unreadTold, "unreadTold", local, readingOf<&S::unreadTold>, &S::unreadToldChanged},
        {Key::hasSeenIntro, "hasSeenIntro", local, readingOf<&S::hasSeenIntro>, &S::hasSeenIntroChanged},
        {Key::lastLookedForVersionAt, "lastLookedForVersionAt", local, readingOf<&S::lastLookedForVersionAt>,
         &S::lastLookedForVersionAtChanged},
        {Key::lastSyncedAt, "lastSyncedAt", local, readingOf<&S::lastSyncedAt>, &S::lastSyncedAtChanged},
        {Key::settingsChangedAt, "settingsChangedAt", local, readingOf<&S::settingsChangedAt>,
         &S::settingsChangedAtChanged},
        {Key::startTab, "startTab", local, readingOf<&S::startTab>, &S::startTabChanged},
        {Key::startMode, "startMode", local, readingOf<&S::startMode>, &S::startModeChanged},
        {Key::kivLang, "kivLang", local, readingOf<&S::kivLang>, &S::kivLangChanged},
    };
    // Each Key has its row, in order, and no two rows share a stored name.
    constexpr auto wellFormed = [] {
        // A missing or extra row fails here.
        if (std::size(table) != std::size_t(Key::count))
            return false;
        for (std::size_t i = 0; i < std::size(table); ++i) {
            // A row out of Key's order fails here, since setting() would then return another key's
            // row.
            if (table[i].key != Key(i))
                return false;
            // Compares each stored name with every earlier one; two rows under one name would
            // share a file entry.
            for (std::size_t j = 0; j < i; ++j)
                if (std::string_view(table[i].stored) == std::string_view(table[j].stored))
                    return false;
        }
        return true;
    };
    // Evaluated at compile time, so a malformed table stops the build instead of misreading
    // settings at run time.
    static_assert(wellFormed(), "one row per Key, in Key's order, each under a name of its own");
    return table;
}

QString AppSettings::storedKey(Key key)
{
    // The row's stored name as a QString, for the Preferences calls that take one.
    return QLatin1String(setting(key).stored);
}

// The registered defaults. They live only in memory: a key is written to
// the file only when it is set.
const QJsonObject &AppSettings::registeredDefaults()
{
    const auto key = [](Key k) { return storedKey(k); };
    // Built once, on first call; only the first twenty-five keys, focusMinutes through
    // ambienceVolume, have defaults here. The others have none, so their readers settle absence
    // themselves: hasSeenIntro reads false through readBool, bell falls back through bellFrom,
    // times read as empty.
    static const QJsonObject defaults{
        {key(Key::focusMinutes), 25},
        {key(Key::shortBreakMinutes), 5},
        {key(Key::longBreakMinutes), 15},
        {key(Key::choreMinutes), 10},
        {key(Key::sessionsUntilLongBreak), 4},
        {key(Key::autoStartBreak), true},
        {key(Key::autoStartFocus), false},
        {key(Key::soundEnabled), true},
        {key(Key::prepares), true},
        {key(Key::dayPrompts), false},
        {key(Key::morningHour), 8},
        {key(Key::eveningHour), 21},
        {key(Key::syncPlace), QStringLiteral("drive")},
        {key(Key::planNotices), true},
        {key(Key::externalTaskMode), QStringLiteral("adopt")},
        {key(Key::writeBackToExternal), true},
        {key(Key::calendarEnabled), false},
        {key(Key::recordBreaks), false},
        {key(Key::calendarShowsTitle), true},
        {key(Key::textScale), 1.0},
        {key(Key::showSecondsInMenuBar), true},
        {key(Key::alwaysOnTop), false},
        {key(Key::focusVisual), QStringLiteral("incense")},
        {key(Key::ambienceScene), QStringLiteral("bell")},
        {key(Key::ambienceVolume), 0.35},
    };
    return defaults;
}

// Construction ---------------------------------------------------------------------

AppSettings::AppSettings(Preferences &prefs, QObject *parent)
    : QObject(parent)
    , m_prefs(prefs)
{
    // Carrying over happens only for the standard store, never for another Preferences such as one
    // a caller passes in.
    if (&prefs == &Preferences::standard())
        carryOverFromPersonalID();
    // The defaults are registered with the store after any carry-over has copied its stored
    // values.
    m_prefs.registerDefaults(registeredDefaults());
    // Reports writes made to the store by other means; writes made through put are filtered out
    // there by m_ownWrites.
    connect(&m_prefs, &Preferences::changed, this, &AppSettings::onStoreChanged);
}

AppSettings::~AppSettings() = default;

AppSettings &AppSettings::sharedInstance()
{
    if (!g_shared)
        g_shared = std::make_unique<AppSettings>(Preferences::standard());
    return *g_shared;
}

void AppSettings::resetSharedInstance()
{
    g_shared.reset();
}

void AppSettings::carryOverFromPersonalID()
{
    // A missing or non-boolean marker counts as not yet carried over.
    if (m_prefs.boolean(QLatin1String(kCarriedOver)).value_or(false))
        return;
    const Preferences earlier(earlierDomain);
    // No earlier domain (or one that could not be read and was set aside):
    // leave the marker unset so a later launch looks again.
    if (!earlier.fileExists())
        return;
    // Only values actually stored are copied, as they are: no clamp, no stamp.
    for (const QString &key : earlier.storedKeys())
        if (!m_prefs.contains(key))
            m_prefs.setValue(key, earlier.value(key));
    // Set even when the earlier file held no keys, so a file that exists is read only once.
    m_prefs.setValue(QLatin1String(kCarriedOver), true);
}

// Reading ----------------------------------------------------------------------------

int AppSettings::readInt(Key key) const
{
    // A stored value that is not a number, or is infinite or NaN, is replaced by the key's
    // registered default before conversion.
    QJsonValue v = m_prefs.value(storedKey(key));
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        v = registeredDefaults().value(storedKey(key));
    // Truncates toward zero and then clamps into int's range, so a stored 25.9 reads as 25, -3.7
    // as -3 and 1e12 as the largest int; the setters' own ranges are not applied on read.
    const double d = std::trunc(v.toDouble(0));
    return int(std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

bool AppSettings::readBool(Key key) const
{
    // Only a JSON boolean counts: a stored 1 or "true" text falls back to the default, and a key
    // with no default reads false.
    const QJsonValue v = m_prefs.value(storedKey(key));
    if (v.isBool())
        return v.toBool();
    return registeredDefaults().value(storedKey(key)).toBool(false);
}

double AppSettings::readDouble(Key key) const
{
    const QJsonValue v = m_prefs.value(storedKey(key));
    // Any stored JSON number is accepted as it is; only other types fall back to the default, and
    // a key with no default reads 0.
    if (v.isDouble())
        return v.toDouble();
    return registeredDefaults().value(storedKey(key)).toDouble(0);
}

std::optional<QString> AppSettings::readString(Key key) const
{
    // Whatever Preferences::string gives; no fallback to registeredDefaults is made here, so each
    // string property supplies its own.
    return m_prefs.string(storedKey(key));
}

std::optional<QDateTime> AppSettings::readSeconds(Key key) const
{
    const std::optional<double> seconds = m_prefs.number(storedKey(key));
    // Only a positive, finite number is a time: missing values, the 0 meaning never, negatives and
    // NaN all give nullopt.
    if (!seconds || !(*seconds > 0) || !std::isfinite(*seconds))
        return std::nullopt;
    // Seconds back to whole milliseconds, rounded to nearest: 90.5 becomes 90500 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*seconds * 1000.0)));
}

// Writing ----------------------------------------------------------------------------

void AppSettings::write(Key key, const QJsonValue &value)
{
    put(key, value);
    // The row decides, so a local setting's write never changes settingsChangedAt or the unsent
    // flag.
    if (setting(key).synced)
        stamp();
}

void AppSettings::put(Key key, const QJsonValue &value)
{
    const Setting &written = setting(key);
    // The property's reading before the write, to compare with the reading after it.
    const QVariant before = written.read(*this);
    // A counter, not a flag: while it is above zero onStoreChanged ignores the store's change
    // reports, so a write made here is announced once, by the comparison below.
    ++m_ownWrites;
    // Undefined removes the key, so the property falls back to its default or to empty.
    if (value.isUndefined())
        m_prefs.remove(QLatin1String(written.stored));
    else
        m_prefs.setValue(QLatin1String(written.stored), value);
    --m_ownWrites;
    // Compares readings, not stored JSON: storing 25 for focusMinutes while the key is absent and
    // the default is 25 emits nothing, and a setter that clamps to the current value emits nothing
    // either.
    if (written.read(*this) != before)
        emit(this->*written.changed)();
}

void AppSettings::stamp()
{
    // While apply writes a remote snapshot every setter's stamp returns here: apply copies the
    // remote time itself, and the unsent flag and changedLocally are left alone.
    if (isApplyingRemote)
        return;
    // The stamp is a date text from the current clock; settingsChangedAt parses it back, and apply
    // compares it with a remote snapshot's time.
    m_prefs.setValue(storedKey(Key::settingsChangedAt), KivJSON::dateString(Clock::current().now()));
    m_prefs.setValue(QLatin1String(kSettingsUnsent), true);
    // Emitted after each stamped write, including one that changed nothing.
    emit changedLocally();
}

// A key written to the preferences by other means: tell the observers of
// its property.
void AppSettings::onStoreChanged(const QString &key)
{
    // Changes raised while put is writing are announced by put itself.
    if (m_ownWrites > 0)
        return;
    // Finds the row by stored name; keys no row reads, such as the unsent flag and the carry-over
    // marker, emit nothing.
    for (const Setting &changed : settings()) {
        if (key == QLatin1String(changed.stored)) {
            emit(this->*changed.changed)();
            return;
        }
    }
}

// Properties ---------------------------------------------------------------------------

int AppSettings::focusMinutes() const
{
    return readInt(Key::focusMinutes);
}
void AppSettings::setFocusMinutes(int minutes)
{
    // Out-of-range minutes are pulled into 1 to 180 before storing: 0 stores 1 and 240 stores 180.
    write(Key::focusMinutes, std::clamp(minutes, 1, 180));
}

int AppSettings::shortBreakMinutes() const
{
    return readInt(Key::shortBreakMinutes);
}
void AppSettings::setShortBreakMinutes(int minutes)
{
    write(Key::shortBreakMinutes, std::clamp(minutes, 1, 60));
}

int AppSettings::longBreakMinutes() const
{
    return readInt(Key::longBreakMinutes);
}
void AppSettings::setLongBreakMinutes(int minutes)
{
    write(Key::longBreakMinutes, std::clamp(minutes, 1, 120));
}

int AppSettings::choreMinutes() const
{
    return readInt(Key::choreMinutes);
}
void AppSettings::setChoreMinutes(int minutes)
{
    write(Key::choreMinutes, std::clamp(minutes, 1, 60));
}

int AppSettings::sessionsUntilLongBreak() const
{
    return readInt(Key::sessionsUntilLongBreak);
}
void AppSettings::setSessionsUntilLongBreak(int count)
{
    // Kept between 2 and 12 sessions, so a long break never comes after every session.
    write(Key::sessionsUntilLongBreak, std::clamp(count, 2, 12));
}

bool AppSettings::autoStartBreak() const
{
    return readBool(Key::autoStartBreak);
}
void AppSettings::setAutoStartBreak(bool on)
{
    write(Key::autoStartBreak, on);
}

bool AppSettings::autoStartFocus() const
{
    return readBool(Key::autoStartFocus);
}
void AppSettings::setAutoStartFocus(bool on)
{
    write(Key::autoStartFocus, on);
}

bool AppSettings::soundEnabled() const
{
    return readBool(Key::soundEnabled);
}
void AppSettings::setSoundEnabled(bool on)
{
    write(Key::soundEnabled, on);
}

bool AppSettings::prepares() const
{
    return readBool(Key::prepares);
}
void AppSettings::setPrepares(bool on)
{
    write(Key::prepares, on);
}

bool AppSettings::dayPrompts() const
{
    return readBool(Key::dayPrompts);
}
void AppSettings::setDayPrompts(bool on)
{
    write(Key::dayPrompts, on);
}

int AppSettings::morningHour() const
{
    return readInt(Key::morningHour);
}
void AppSettings::setMorningHour(int hour)
{
    write(Key::morningHour, hour);
}

int AppSettings::eveningHour() const
{
    return readInt(Key::eveningHour);
}
void AppSettings::setEveningHour(int hour)
{
    write(Key::eveningHour, hour);
}

SyncPlace AppSettings::syncPlace() const
{
    // Only the exact text none selects none; a missing key or any other text reads as drive, which
    // is also the default.
    return readString(Key::syncPlace) == QStringLiteral("none") ? SyncPlace::none : SyncPlace::drive;
}
void AppSettings::setSyncPlace(SyncPlace place)
{
    write(Key::syncPlace, rawValue(place));
}

bool AppSettings::planNotices() const
{
    return readBool(Key::planNotices);
}
void AppSettings::setPlanNotices(bool on)
{
    write(Key::planNotices, on);
}

ExternalTaskMode AppSettings::externalTaskMode() const
{
    const std::optional<QString> raw = readString(Key::externalTaskMode);
    // Missing or unknown texts read as adopt, the registered default.
    if (raw == QStringLiteral("off"))
        return ExternalTaskMode::off;
    if (raw == QStringLiteral("mirror"))
        return ExternalTaskMode::mirror;
    return ExternalTaskMode::adopt;
}
void AppSettings::setExternalTaskMode(ExternalTaskMode mode)
{
    write(Key::externalTaskMode, rawValue(mode));
}

bool AppSettings::writeBackToExternal() const
{
    return readBool(Key::writeBackToExternal);
}
void AppSettings::setWriteBackToExternal(bool on)
{
    write(Key::writeBackToExternal, on);
}

bool AppSettings::calendarEnabled() const
{
    return readBool(Key::calendarEnabled);
}
void AppSettings::setCalendarEnabled(bool on)
{
    write(Key::calendarEnabled, on);
}

bool AppSettings::recordBreaks() const
{
    return readBool(Key::recordBreaks);
}
void AppSettings::setRecordBreaks(bool on)
{
    write(Key::recordBreaks, on);
}

bool AppSettings::calendarShowsTitle() const
{
    return readBool(Key::calendarShowsTitle);
}
void AppSettings::setCalendarShowsTitle(bool on)
{
    write(Key::calendarShowsTitle, on);
}

double AppSettings::textScale() const
{
    // Clamped on every read too, so a value stored by other means (or carried
    // over from an earlier build) never reaches the theme out of range.
    return clampNumber(readDouble(Key::textScale), 1.0, 1.6);
}
void AppSettings::setTextScale(double scale)
{
    write(Key::textScale, clampNumber(scale, 1.0, 1.6));
    // Passes on the value read back after the write, so Kiv gets the clamped scale.
    Kiv::setScale(textScale());
}

bool AppSettings::showSecondsInMenuBar() const
{
    return readBool(Key::showSecondsInMenuBar);
}
void AppSettings::setShowSecondsInMenuBar(bool on)
{
    write(Key::showSecondsInMenuBar, on);
}

bool AppSettings::alwaysOnTop() const
{
    return readBool(Key::alwaysOnTop);
}
void AppSettings::setAlwaysOnTop(bool on)
{
    write(Key::alwaysOnTop, on);
}

FocusVisual AppSettings::focusVisual() const
{
    return readString(Key::focusVisual) == QStringLiteral("ring") ? FocusVisual::ring : FocusVisual::incense;
}
void AppSettings::setFocusVisual(FocusVisual visual)
{
    write(Key::focusVisual, rawValue(visual));
}

QString AppSettings::ambienceScene() const
{
    const std::optional<QString> raw = readString(Key::ambienceScene);
    // A missing text or a name not among sceneNames reads as the bell scene, the default.
    return raw && sceneNames().contains(*raw) ? *raw : QStringLiteral("bell");
}
void AppSettings::setAmbienceScene(const QString &scene)
{
    // An unknown scene is stored as bell, so the stored text always names a known scene after this
    // setter.
    const QString stored = sceneNames().contains(scene) ? scene : QStringLiteral("bell");
    write(Key::ambienceScene, stored);
}

double AppSettings::ambienceVolume() const
{
    // Read as stored, with no clamp; the setter keeps writes to 0 to 1.
    return readDouble(Key::ambienceVolume);
}
void AppSettings::setAmbienceVolume(double volume)
{
    write(Key::ambienceVolume, clampNumber(volume, 0.0, 1.0));
}

QString AppSettings::bell() const
{
    // A missing or unknown name reads as the first of bellNames.
    return bellFrom(readString(Key::bell));
}
void AppSettings::setBell(const QString &name)
{
    const QString stored = bellFrom(name);
    // Same effect as write for this synced row: the normalised name is stored and the settings are
    // stamped.
    put(Key::bell, stored);
    stamp();
}

std::optional<QString> AppSettings::planCalendarName() const
{
    return readString(Key::planCalendarName);
}
void AppSettings::setPlanCalendarName(const std::optional<QString> &name)
{
    write(Key::planCalendarName, optionalText(name));
}

std::optional<QString> AppSettings::recordCalendarName() const
{
    return readString(Key::recordCalendarName);
}
void AppSettings::setRecordCalendarName(const std::optional<QString> &name)
{
    write(Key::recordCalendarName, optionalText(name));
}

std::optional<QStringList> AppSettings::visibleCalendarNames() const
{
    // Missing and empty differ: a missing key gives nullopt, which the setter produces by removing
    // the key, while an empty list is a stored value.
    return m_prefs.stringList(storedKey(Key::visibleCalendarNames));
}
void AppSettings::setVisibleCalendarNames(const std::optional<QStringList> &names)
{
    write(Key::visibleCalendarNames,
          names ? QJsonValue(QJsonArray::fromStringList(*names)) : QJsonValue(QJsonValue::Undefined));
}

QStringList AppSettings::visibleCalendarIDs() const
{
    // An empty result stands for every calendar shown, as toggleCalendar and isOnlyCalendarShown
    // read it.
    return m_prefs.stringList(storedKey(Key::visibleCalendarIDs)).value_or(QStringList());
}
void AppSettings::setVisibleCalendarIDs(const QStringList &ids)
{
    write(Key::visibleCalendarIDs, QJsonArray::fromStringList(ids));
}

std::optional<QString> AppSettings::planCalendarIdentifier() const
{
    return readString(Key::planCalendarIdentifier);
}
void AppSettings::setPlanCalendarIdentifier(const std::optional<QString> &id)
{
    write(Key::planCalendarIdentifier, optionalText(id));
}

std::optional<QString> AppSettings::calendarIdentifier() const
{
    return readString(Key::calendarIdentifier);
}
void AppSettings::setCalendarIdentifier(const std::optional<QString> &id)
{
    write(Key::calendarIdentifier, optionalText(id));
}

std::optional<QString> AppSettings::unreadTold() const
{
    return readString(Key::unreadTold);
}
void AppSettings::setUnreadTold(const std::optional<QString> &digest)
{
    write(Key::unreadTold, optionalText(digest));
}

std::optional<QString> AppSettings::customSoundName() const
{
    return readString(Key::customSoundName);
}
void AppSettings::setCustomSoundName(const std::optional<QString> &name)
{
    write(Key::customSoundName, optionalText(name));
}

bool AppSettings::hasSeenIntro() const
{
    return readBool(Key::hasSeenIntro);
}
void AppSettings::setHasSeenIntro(bool seen)
{
    write(Key::hasSeenIntro, seen);
}

std::optional<QDateTime> AppSettings::lastLookedForVersionAt() const
{
    return readSeconds(Key::lastLookedForVersionAt);
}
void AppSettings::setLastLookedForVersionAt(const std::optional<QDateTime> &at)
{
    // No time is stored as the number 0, not removed; readSeconds reads that back as no time.
    write(Key::lastLookedForVersionAt, secondsValue(at));
}

std::optional<QDateTime> AppSettings::lastSyncedAt() const
{
    return readSeconds(Key::lastSyncedAt);
}
void AppSettings::setLastSyncedAt(const std::optional<QDateTime> &at)
{
    write(Key::lastSyncedAt, secondsValue(at));
}

QDateTime AppSettings::settingsChangedAt() const
{
    const std::optional<QString> text = readString(Key::settingsChangedAt);
    // A missing or unparsable stamp reads as distantPast, so a remote snapshot carrying a real
    // time counts as newer in apply.
    const std::optional<QDateTime> date = text ? KivJSON::parseDate(*text) : std::nullopt;
    return date.value_or(distantPast());
}

std::optional<QString> AppSettings::startTab() const
{
    return readString(Key::startTab);
}

std::optional<Mode> AppSettings::startMode() const
{
    const std::optional<QString> raw = readString(Key::startMode);
    return raw ? modeFromRaw(*raw) : std::nullopt;
}

std::optional<QString> AppSettings::kivLang() const
{
    return readString(Key::kivLang);
}

std::optional<QUrl> AppSettings::customSoundURL() const
{
    // The named custom sound, when a name is stored and soundNamed is set and resolves it;
    // otherwise the first sound librarySounds lists, and nullopt when there is none.
    if (const std::optional<QString> name = customSoundName(); name && soundNamed)
        if (std::optional<QUrl> url = soundNamed(*name))
            return url;
    const QList<QUrl> sounds = librarySounds ? librarySounds() : QList<QUrl>();
    if (sounds.isEmpty())
        return std::nullopt;
    return sounds.first();
}

// Other members --------------------------------------------------------------------------

bool AppSettings::toggleCalendar(const QString &id, const QStringList &all)
{
    // Refuses to hide the only calendar left in view and reports false, storing nothing.
    if (isOnlyCalendarShown(id, all))
        return false;
    QStringList list = visibleCalendarIDs();
    // An empty list means all are shown, so the toggle starts from the full list.
    if (list.isEmpty())
        list = all;
    if (const qsizetype at = list.indexOf(id); at >= 0)
        list.removeAt(at);
    else
        list.append(id);
    const QSet<QString> shown(list.cbegin(), list.cend());
    const QSet<QString> every(all.cbegin(), all.cend());
    // A list showing every calendar is stored as the empty list: with all a, b, c and nothing
    // stored, toggling b stores a, c; toggling b again gives a, c, b, whose set equals all, so the
    // empty list is stored. Sets ignore order and repeats.
    setVisibleCalendarIDs(shown == every ? QStringList() : list);
    return true;
}

bool AppSettings::isOnlyCalendarShown(const QString &id, const QStringList &all) const
{
    // An empty list shows every calendar.
    const QStringList list = visibleCalendarIDs().isEmpty() ? all : visibleCalendarIDs();
    // True only when the list shown is exactly one entry equal to id: with all holding just a and
    // nothing stored, the list shown is a, so a cannot be toggled off.
    return list == QStringList{id};
}

double AppSettings::duration(Phase phase) const
{
    switch (phase) {
    case Phase::focus:
        // Minutes to seconds: the default 25 focus minutes give 1500.0.
        return focusMinutes() * 60.0;
    case Phase::shortBreak:
        return shortBreakMinutes() * 60.0;
    case Phase::longBreak:
        return longBreakMinutes() * 60.0;
    }
    // Reached only for a phase outside the three cases.
    return 0;
}

const QStringList &AppSettings::sceneNames()
{
    // The scenes ambienceScene accepts; custom is among them.
    static const QStringList names{
        QStringLiteral("silent"), QStringLiteral("bell"),    QStringLiteral("singingBowl"), QStringLiteral("waterJar"),
        QStringLiteral("chime"),  QStringLiteral("stream"),  QStringLiteral("surf"),        QStringLiteral("rain"),
        QStringLiteral("wind"),   QStringLiteral("insects"), QStringLiteral("embers"),      QStringLiteral("heartbeat"),
        QStringLiteral("custom"),
    };
    return names;
}

const QStringList &AppSettings::bellNames()
{
    // The bells bell accepts; the first is the fallback for a missing or unknown name.
    static const QStringList names{QStringLiteral("Bonsho"), QStringLiteral("Kansho"), QStringLiteral("Keisu"),
                                   QStringLiteral("Inkin"), QStringLiteral("Mokugyo")};
    return names;
}

QString AppSettings::bellFrom(const std::optional<QString> &name)
{
    return name && bellNames().contains(*name) ? *name : bellNames().first();
}

QDateTime AppSettings::distantPast()
{
    // A fixed UTC time long before any stamp the clock gives, so any real stamp compares later.
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

// The synced snapshot ------------------------------------------------------------------------

SharedSettings AppSettings::shared() const
{
    // Reads every value through its getter, so the snapshot carries defaults and fallbacks, not
    // raw stored JSON; calendarEnabled travels as recordsToCalendar, and the task mode and focus
    // visual as raw texts. Local settings are not included.
    SharedSettings s;
    s.updatedAt = settingsChangedAt();
    s.focusMinutes = focusMinutes();
    s.shortBreakMinutes = shortBreakMinutes();
    s.longBreakMinutes = longBreakMinutes();
    s.choreMinutes = choreMinutes();
    s.sessionsUntilLongBreak = sessionsUntilLongBreak();
    s.autoStartBreak = autoStartBreak();
    s.autoStartFocus = autoStartFocus();
    s.prepares = prepares();
    s.soundEnabled = soundEnabled();
    s.ambienceScene = ambienceScene();
    s.ambienceVolume = ambienceVolume();
    s.bell = bell();
    s.dayPrompts = dayPrompts();
    s.morningHour = morningHour();
    s.eveningHour = eveningHour();
    s.planNotices = planNotices();
    s.recordBreaks = recordBreaks();
    s.calendarShowsTitle = calendarShowsTitle();
    s.externalTaskMode = rawValue(externalTaskMode());
    s.writeBackToExternal = writeBackToExternal();
    s.focusVisual = rawValue(focusVisual());
    s.recordsToCalendar = calendarEnabled();
    s.planCalendarName = planCalendarName();
    s.recordCalendarName = recordCalendarName();
    s.visibleCalendarNames = visibleCalendarNames();
    return s;
}

void AppSettings::apply(const SharedSettings &s, bool force)
{
    // Unless forced, only a strictly newer snapshot applies; one with the same time as the local
    // stamp is skipped.
    if (!force && !(s.updatedAt > settingsChangedAt()))
        return;
    // Held true through the setters below so none of them stamps; they still clamp their values
    // and emit change signals.
    isApplyingRemote = true;
    setFocusMinutes(s.focusMinutes);
    setShortBreakMinutes(s.shortBreakMinutes);
    setLongBreakMinutes(s.longBreakMinutes);
    setChoreMinutes(s.choreMinutes);
    setSessionsUntilLongBreak(s.sessionsUntilLongBreak);
    setAutoStartBreak(s.autoStartBreak);
    setAutoStartFocus(s.autoStartFocus);
    setPrepares(s.prepares);
    setSoundEnabled(s.soundEnabled);
    // Texts naming a case this build does not know leave the local value,
    // except the bell, which falls back to the first bell.
    if (sceneNames().contains(s.ambienceScene))
        setAmbienceScene(s.ambienceScene);
    setAmbienceVolume(s.ambienceVolume);
    // Unlike the scene, an unknown bell is still applied and becomes the first bell through
    // bellFrom.
    setBell(s.bell);
    setDayPrompts(s.dayPrompts);
    setMorningHour(s.morningHour);
    setEveningHour(s.eveningHour);
    setPlanNotices(s.planNotices);
    setRecordBreaks(s.recordBreaks);
    setCalendarShowsTitle(s.calendarShowsTitle);
    if (const auto mode = externalTaskModeFromRaw(s.externalTaskMode))
        setExternalTaskMode(*mode);
    setWriteBackToExternal(s.writeBackToExternal);
    if (const auto visual = focusVisualFromRaw(s.focusVisual))
        setFocusVisual(*visual);
    // Optional fields the snapshot leaves empty keep the local values.
    if (s.recordsToCalendar)
        setCalendarEnabled(*s.recordsToCalendar);
    if (s.planCalendarName)
        setPlanCalendarName(s.planCalendarName);
    if (s.recordCalendarName)
        setRecordCalendarName(s.recordCalendarName);
    if (s.visibleCalendarNames)
        setVisibleCalendarNames(s.visibleCalendarNames);
    // The local stamp becomes the remote one, so applying the same snapshot again is skipped as
    // not newer.
    m_prefs.setValue(storedKey(Key::settingsChangedAt), KivJSON::dateString(s.updatedAt));
    // Cleared after the last write, so later local changes stamp again.
    isApplyingRemote = false;
}
