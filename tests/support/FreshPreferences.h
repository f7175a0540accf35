// The process's preferences as a process that has made no editor bench meets them, for a test
// that paints at the preferences' scale without a bench of its own: a bench that went before
// leaves its own values (its UI scale among them) to every later test of the process.
#pragma once
#include "prefs/Preferences.h"
#include "prefs/SettingsValues.h"

namespace glimmerkey::test
{
class FreshPreferences
{
public:
    FreshPreferences() : kept (values())
    {
        values() = prefs::SettingsValues {};
    }
    ~FreshPreferences() { values() = kept; }
    FreshPreferences (const FreshPreferences&) = delete;
    FreshPreferences& operator= (const FreshPreferences&) = delete;

private:
    static prefs::SettingsValues& values() { return prefs::Preferences::instance(); }
    prefs::SettingsValues kept;
};
} // namespace glimmerkey::test
