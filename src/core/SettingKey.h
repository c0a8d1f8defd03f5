#pragma once

#include <type_traits>

class AppSettings;

// One setting of AppSettings named by a value the compiler checks: how it
// reads, how it is changed and the signal of its change. Code that shows and
// changes any one setting (the settings window's rows) takes a key, so a
// setting that does not exist, or a value of another type, does not build;
// the keys are AppSettings' constants (AppSettings::kMorningHour), and
// looking up who reads or changes a setting is one search for its key.
template<typename T>
struct SettingKey
{
    using Value = T;
    // What the setter takes: numbers, flags and choices by value, the rest
    // by const reference.
    using Param = std::conditional_t<std::is_scalar_v<T>, T, const T &>;

    T (AppSettings::*read)() const;
    void (AppSettings::*write)(Param);
    void (AppSettings::*changed)();
};
