#pragma once

namespace glimmerkey::pianoroll
{
class RollCommandTable;

/** The command rows whose launchers belong to other parts of the roll (edit dialogs, quick
    forms, Free Transform, the lane clipboard), each under its id and key so that its key is
    taken (or passed on) exactly where the dispatch order says. A row whose launcher is not built
    yet takes its key when its guard holds and does nothing; the part that builds the launcher
    replaces the row with `add` under the same id. Rows already added are left alone. Also the
    Stamp tool's audition-key picker and the scan layers' A/B swap, which are built. */
void registerLauncherRows (RollCommandTable& table);

/** The ids of the rows above that still wait for their launcher (the tests and the docs). */
const char* const* waitingLauncherIds (int& count) noexcept;
} // namespace glimmerkey::pianoroll
