/*
 * Static factories for IcalDocument that hand parsing and creation to the entry of the loaded
 * calendar module. The raw pointer the module returns is wrapped in a unique_ptr, and each factory
 * gives null when there is no entry.
 */
#include "platform/calendar/IcalDocument.h"

#include "platform/calendar/CalendarModule.h"

namespace {

// Shared by the three parse forms; the form decides how much of the parsed file the module keeps.
std::unique_ptr<IcalDocument> parsed(const QByteArray &bytes, IcalDocument::Form form)
{
    const CalendarModule::Entry *module = CalendarModule::entry();
    return std::unique_ptr<IcalDocument>(module ? module->parse(bytes, form) : nullptr);
}

} // namespace

std::unique_ptr<IcalDocument> IcalDocument::parse(const QByteArray &bytes)
{
    return parsed(bytes, Form::Whole);
}

std::unique_ptr<IcalDocument> IcalDocument::parseForReading(const QByteArray &bytes)
{
    return parsed(bytes, Form::Reading);
}

std::unique_ptr<IcalDocument> IcalDocument::parseForIndex(const QByteArray &bytes)
{
    return parsed(bytes, Form::Index);
}

std::unique_ptr<IcalDocument> IcalDocument::create(Kind kind, const QString &uid, const QDateTime &now)
{
    const CalendarModule::Entry *module = CalendarModule::entry();
    return std::unique_ptr<IcalDocument>(module ? module->create(kind, uid, now) : nullptr);
}
