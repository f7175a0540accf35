/*
 * Turns calibration state and saved profiles into what the panel shows: a button caption with its
 * status line, a stall count, a parsed formant scale and the selector's entries. The stall counter
 * yields the kind of tick count that calibrationStatus compares with its limit before replacing
 * the step text with the no-input line. The counter is the only part that remembers anything
 * between calls; the functions work from their arguments and the typical voices' names.
 */
#include "voice/profile/CalibrationStatus.h"

#include "platform/CheckedNumbers.h"
#include "voice/profile/VoiceProfileStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
/** printf's %g (six significant digits) without the C locale's decimal separator. */
juce::String generalNumber (double value)
{
    char buffer[64];
    // std::to_chars writes no terminating null, so the string takes its length from the returned
    // pointer; -52.34567 comes out as -52.3457.
    const auto r = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 6);
    return juce::String (buffer, (size_t) (r.ptr - buffer));
}

int shapeCount (const VoiceProfile& p)
{
    int n = 0;
    for (const auto& v : p.vowels)
        for (const auto& s : v.shapes)
            if (s.f0 > 0.0f && s.reps > 0)
                ++n;
    return n;
}
} // namespace

CalibrationStatusText calibrationStatus (const VoiceProfile& p, bool wizardRunning, const juce::String& stepText, int stallTicks)
{
    if (wizardRunning)
        return { "CANCEL", stallTicks < calibrationStallTicks ? stepText : juce::String ("No input - check the mic below") };
    if (! vowelCalibrationComplete (p))
        return { "CALIBRATE", "No voice profile - CALIBRATE measures your own formant range" };
    float f1Min = 1.0e30f, f1Max = 0.0f, f2Min = 1.0e30f, f2Max = 0.0f;
    for (const auto& v : p.vowels)
    {
        f1Min = std::min (f1Min, v.f1);
        f1Max = std::max (f1Max, v.f1);
        f2Min = std::min (f2Min, v.f2);
        f2Max = std::max (f2Max, v.f2);
    }
    // Whole hertz, held to the int range: a profile may hold any float.
    const auto whole = [] (float x) {
        // The clamp comes before the cast because converting a double outside int's range is
        // undefined, and NaN is caught first because a clamp lets it through.
        return juce::String (std::isfinite (x) ? (int) std::clamp (std::trunc ((double) x), -1.0e9, 1.0e9) : 0);
    };
    const int shapes = shapeCount (p);
    // The measured range is widened by 12 percent at both ends: a lowest F1 of 300 Hz shows as
    // 267, a highest of 800 Hz as 896.
    juce::String line = "F1 " + whole (f1Min / 1.12f) + "-" + whole (f1Max * 1.12f) + "  F2 " + whole (f2Min / 1.12f) + "-"
                        + whole (f2Max * 1.12f) + " Hz  |  " + (shapes > 0 ? juce::String (shapes) + " tmpl" : juce::String ("no tmpl"));
    line << (p.haveLevels ? "  floor " + generalNumber (p.noiseFloorDb) + " dB" : juce::String ("  no level cal"));
    return { "CALIBRATE", line };
}

int CalibrationStallCounter::tick (bool running, int frameCount) noexcept
{
    if (! running)
    {
        lastFrames = frameCount;
        stalled = 0;
        return 0;
    }
    // Testing for equality rather than growth lets a counter that restarted from 0 count as new
    // input too.
    if (frameCount == lastFrames)
        ++stalled;
    else
        stalled = 0;
    lastFrames = frameCount;
    return stalled;
}

float parseFormantScale (const juce::String& text)
{
    const double v = platform::CheckedNumbers::doubleValue (text.trim());
    // A NaN fails both comparisons inside std::clamp and would come out unchanged, so it gets the
    // lower limit here.
    if (std::isnan (v))
        return 0.25f;
    return (float) std::clamp (v, 0.25, 4.0);
}

ProfileMenu buildProfileMenu (const juce::StringArray& savedNames, const juce::String& profileName)
{
    ProfileMenu menu;
    using Kind = ProfileMenuItem::Kind;
    menu.items.push_back ({ Kind::heading, 0, "Typical voices" });
    for (int id = 1; id <= VoiceProfileStore::typicalVoiceCount; ++id)
        menu.items.push_back ({ Kind::item, id, VoiceProfileStore::typicalVoiceName (id) });
    if (! savedNames.isEmpty())
    {
        menu.items.push_back ({ Kind::separator, 0, {} });
        menu.items.push_back ({ Kind::heading, 0, "Calibrated" });
        // Ids follow the index in savedNames, not the row in the menu: "A", "", "B" gives 100 and
        // 102, so an id minus 100 still finds its name.
        for (int i = 0; i < savedNames.size(); ++i)
            if (savedNames[i].isNotEmpty())
                menu.items.push_back ({ Kind::item, 100 + i, savedNames[i] });
    }
    for (int i = 0; i < savedNames.size(); ++i)
        if (savedNames[i] == profileName)
            menu.selectedId = 100 + i;
    // Reached with 0 only when no saved name matched, so a saved profile hides a typical voice of
    // the same name.
    if (menu.selectedId == 0)
        menu.selectedId = VoiceProfileStore::typicalVoiceId (profileName);
    return menu;
}
} // namespace glimmerkey::voice
