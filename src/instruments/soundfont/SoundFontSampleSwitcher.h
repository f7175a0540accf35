#pragma once

#include "instruments/soundfont/SoundFontEngine.h"

namespace glimmerkey::instruments
{
/** Hands a bent SoundFont voice over to the region recorded nearest its bent pitch: the new voice
    starts at the matching point of the other recording, aligned in phase (cross-correlation) and
    level with the old one, and the two crossfade. Runs on the render thread inside the engine's
    render call; it never allocates (its scratch buffers live on the stack). */
class SoundFontSampleSwitcher
{
public:
    explicit SoundFontSampleSwitcher (SoundFontEngine& e) : engine (e) {}

    /** One attempt for a playing voice before it renders n samples; the new voice or null. */
    SoundFontEngine::Voice* trySwitch (SoundFontEngine::Voice& voice, int n);

private:
    using Voice = SoundFontEngine::Voice;
    using Region = SoundFontEngine::Region;

    /** The region for key k that the voice's layer would play, or null. */
    const Region* regionFor (const Voice& voice, int key) const;
    const Region* findCandidate (const Voice& voice, double pitch, double distance) const;
    Voice* freeSlot (const Voice& except);
    /** A start in the new loop whose level contour matches the old voice's, or `start`. */
    double levelTableStart (const Voice& old, const Voice& next, double start, double oldStep, double newStep) const;
    double readAt (const Voice& voice, double position) const;
    double stepOf (const Voice& voice) const;
    void failed (Voice& voice) const;

    SoundFontEngine& engine;
};
} // namespace glimmerkey::instruments
