/*
 * Fills the gaps in a set of services so that later code can use the defaulted pointers without a
 * null check. Pointers already set are kept, and the processor and scan layers have no default, so
 * they may still be null in the result.
 */
#include "pianoroll/core/RollServices.h"

#include "platform/FileChooserPresenter.h"
#include "platform/JobRegistry.h"
#include "platform/TimeSource.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll
{
RollServices RollServices::withDefaults() const
{
    // Do-nothing defaults live as long as the process, like the stores.
    static platform::TimeSource realClock;
    static platform::FileChooserPresenter noChoosers;
    static platform::JobRegistry inlineJobs;

    // Works on a copy, so the struct it is called on keeps its nulls.
    RollServices s = *this;
    if (s.preferences == nullptr)
        s.preferences = &prefs::Preferences::instance();
    if (s.themes == nullptr)
        s.themes = &prefs::ThemeStore::instance();
    if (s.shortcuts == nullptr)
        s.shortcuts = &prefs::ShortcutRegistry::instance();
    if (s.clock == nullptr)
        s.clock = &realClock;
    if (s.fileChoosers == nullptr)
        s.fileChoosers = &noChoosers;
    if (s.jobs == nullptr)
        s.jobs = &inlineJobs;
    return s;
}
} // namespace glimmerkey::pianoroll
