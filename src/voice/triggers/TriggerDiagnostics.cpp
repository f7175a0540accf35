/*
 * Turns a trigger decision into text for the user and keeps that text in a log. The decision's
 * code drives both texts: it indexes the verdict name that opens the figures line and selects the
 * advice, and both lookups clamp it to 0..10. The functions hold no state between calls, so the
 * caller passes the finished line and advice on to the log. The guard helper stands apart and only
 * does arithmetic.
 */
#include "voice/triggers/TriggerDiagnostics.h"

#include "platform/CheckedFileOutput.h"

#include <algorithm>

namespace glimmerkey::voice::TriggerDiagnostics
{
namespace
{
// The position in this array is the decision code, so the order must follow the detector's codes,
// and a new code also needs the clamps to 10 widened.
const char* const verdictNames[] = { "no template", "FIRED",       "shape too far", "ambiguous",   "too quiet", "voiced",
                                     "wrong tone",  "guarded",     "wrong balance", "died too fast", "background" };

juce::String fixed2 (float v) { return juce::String (v, 2); }
} // namespace

juce::String verdictName (int code)
{
    // Clamping keeps the index inside the array: -1 reads as "no template" and 42 as "background".
    return verdictNames[std::clamp (code, 0, 10)];
}

juce::String line (const TriggerDetector::Decision& d, const juce::String& padName)
{
    // The floor shown is the pad's level less 20 dB, so a level of -18 gives -38. The casts cut
    // towards zero: a peak of -12.7 dB prints as -12.
    return verdictName (d.code) + "   score " + fixed2 (d.bestSimilarity) + " / bar " + fixed2 (d.similarityFloor) + "   "
           + juce::String ((int) d.peakDb) + " dB (floor " + juce::String ((int) (d.levelDb - 20.0f)) + ")   clar "
           + fixed2 (d.highestConfidence) + "   br " + fixed2 (d.meanBrightness) + " bal " + fixed2 (d.tilt) + "   " + padName;
}

juce::String hint (const TriggerDetector::Decision& d, const juce::String& pad)
{
    switch (std::clamp (d.code, 0, 10))
    {
        // A miss by less than 0.1 counts as close: with a bar of 0.70, a score of 0.65 gets the
        // reteach advice and 0.55 does not.
        case TriggerDetector::belowFloor:
            return d.bestSimilarity > d.similarityFloor - 0.1f
                       ? "Close to " + pad + " but under its bar. If that WAS it, click a chip to reteach one take."
                       : juce::String ("Not close to anything taught.");
        case TriggerDetector::ambiguous:
            return "Two pads both matched. Set TYPE on both, or re-teach them with more contrast.";
        case TriggerDetector::tooQuiet:
            return "Too quiet for " + pad + ": hit harder, or CLEAR and teach softer takes.";
        case TriggerDetector::pitched:
            return "Read as SINGING (too pitched). Shorter, breathier hit - or TYPE Kick loosens the veto.";
        case TriggerDetector::brightnessOut:
        {
            const auto figures = "(tone " + fixed2 (d.meanBrightness) + " vs " + fixed2 (d.brightLow) + "-" + fixed2 (d.brightHigh) + ")";
            return d.meanBrightness < d.brightLow ? "Came DARKER than " + pad + "'s takes " + figures + ". Brighten it - or add dark takes."
                                                  : "Came BRIGHTER than " + pad + "'s takes " + figures + ". Darken it - or add bright takes.";
        }
        case TriggerDetector::guarded:
            return "Inside " + pad + "'s GUARD window. Real roll? Right-click GUARD and set it from your two fastest hits.";
        // With a kept range of -0.2 to 0.4 the middle is 0.1, so a tilt of -0.3 reads as thinner
        // and 0.5 as boomier.
        case TriggerDetector::tiltOut:
            // The pad keeps a range of balance; its middle is the reference a hit is thinner or boomier than.
            return d.tilt < 0.5f * (d.tiltLow + d.tiltHigh)
                       ? "Thinner (less low-end body) than " + pad + "'s takes. If it was real, add it as a take."
                       : "Boomier (more low-end body) than " + pad + "'s takes. If it was real, add it as a take.";
        case TriggerDetector::decayed:
            return "Over before the decision - a click, not frication. If it WAS your hat, hold the tss a touch longer.";
        case TriggerDetector::heldBack:
            return "Matched your Reject pad - silent on purpose.";
        default:
            return {};
    }
}

void appendToLog (const juce::File& file, const juce::String& text, const juce::String& advice)
{
    // The size is checked before the append, so the last entry may carry the file slightly past
    // the cap.
    if (file == juce::File() || ! file.getParentDirectory().isDirectory() || file.getSize() >= logCap)
        return;
    juce::String entry = juce::Time::getCurrentTime().formatted ("%H:%M:%S  ") + text;
    if (advice.isNotEmpty())
        entry << "   | " << advice;
    entry << "\r\n";
    platform::CheckedFileOutput::appendText (file, entry);
}

float guardFromHits (float ms) noexcept
{
    // Hits 100 ms apart give 80 ms; 20 ms is raised to 30 and 400 ms is held at 250.
    return std::clamp (ms * 0.8f, 30.0f, 250.0f);
}
} // namespace glimmerkey::voice::TriggerDiagnostics
