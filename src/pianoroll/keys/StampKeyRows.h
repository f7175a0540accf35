#pragma once

namespace glimmerkey::pianoroll
{
class RollCommandTable;

/** The Stamp tool's key rows: Return re-chords the root note (the re-chord itself waits for the
    Stamp tool), Escape dismisses the re-chord offer for that note and chord, and the stamp
    audition key holds the chord preview while it is down. */
void registerStampKeyRows (RollCommandTable& table);
} // namespace glimmerkey::pianoroll
