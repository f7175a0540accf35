#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;

/** Alt with the right button held over the note grid scrubs the audition: the notes under the
    pointer sound while it moves (with the Stamp tool, the chord it would place there as well),
    and the release silences them. The pointer shows a speaker, with waves while something sounds. */
namespace scrubgesture
{
/** Starts a scrub when the press is Alt+right inside the note grid and no in-roll modal is open. */
bool pressScrub (const RollContext& context, const RollPress& press);
/** Binds the press candidate and the scrub's drag and release steps. */
void registerScrub (RollRegistries& r);
} // namespace scrubgesture
} // namespace glimmerkey::pianoroll
