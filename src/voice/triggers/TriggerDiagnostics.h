#pragma once

#include "voice/engine/TriggerDetector.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::voice
{
/** What the TRIG tab says about the trigger detector's last decision: one line of figures, a hint
    in words that tells the user what to change, and the capped log "trig_diag.log" they are kept in.
    The decision record maps onto the figures as score = best similarity, bar = similarity floor,
    level = peak dB, threshold = the pad's level, tone = brightness, balance = tilt. */
namespace TriggerDiagnostics
{
    /** The log stops growing at this size (2 MiB). */
    constexpr juce::int64 logCap = 2097152;

    /** The verdict name of a decision code (clamped to the known codes). */
    juce::String verdictName (int code);
    /** "FIRED   score 0.81 / bar 0.70   -12 dB (floor -38)   clar 0.64   br 0.42 bal 0.10   Kick";
        `padName` is "?" when the record names no pad. */
    juce::String line (const TriggerDetector::Decision& d, const juce::String& padName);
    /** The advice for the verdict, empty for "no template" and "FIRED"; `padName` is "pad" when the
        record names no pad. */
    juce::String hint (const TriggerDetector::Decision& d, const juce::String& padName);
    /** Appends "HH:MM:SS  line[   | hint]" + CR LF while the file is under `logCap`; a missing folder
        or a write error is ignored. */
    void appendToLog (const juce::File& file, const juce::String& line, const juce::String& hint);
    /** The guard a pad gets from two measured hits `ms` apart: 0.8 of it, held to 30..250 ms. */
    float guardFromHits (float ms) noexcept;
} // namespace TriggerDiagnostics
} // namespace glimmerkey::voice
