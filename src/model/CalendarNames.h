#pragma once

class AppSettings;
class CalendarService;

// The calendar choices by title. Calendars are known by identifiers local
// to this machine, so each of the three choices (the calendars the day page
// shows, the calendar for plans, the calendar for finished rounds) is kept
// twice in the settings: its identifiers, and the titles that travel with
// the synced settings. remember copies the titles of this machine's chosen
// calendars into the synced names (the user's own choice, or at start);
// resolve turns synced titles back into this machine's calendars (at start
// and after every sync). Without full calendar access neither does anything.
class CalendarNames
{
public:
    // Both must outlive it.
    CalendarNames(AppSettings &settings, const CalendarService &calendars);

    void remember(bool fromUser);
    void resolve();

private:
    AppSettings &m_settings;
    const CalendarService &m_calendars;
};
