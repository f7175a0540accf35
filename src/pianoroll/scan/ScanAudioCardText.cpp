/*
 * Holds the lookup tables and small text rules behind the audio scan card. Segment numbers and FFT
 * modes are translated through one table in both directions, the tempo guess walks a file name
 * once from left to right, and the remaining functions format a time and judge a marked section.
 * Nothing here keeps state, so the functions can be called in any order.
 */
#include "pianoroll/scan/ScanAudioCardText.h"

#include "platform/CheckedNumbers.h"

#include <cmath>
#include <cstdio>

namespace glimmerkey::pianoroll::scanAudioCard
{
namespace
{
// The three tables share one index, the segment, so a change to the order of one must be made in
// all three. The first segment holds mode 4, which is why mode and segment can't be used
// interchangeably.
constexpr int segmentModes[] = { 4, 0, 1, 2, 3, 5 };
constexpr const char* segmentLabels[] = { "512", "1K", "2K", "4K", "8K", "BLND" };
constexpr const char* segmentHints[] = {
    "Voice, whistle, leads - sharpest motion",
    "Balanced - most melodic sources",
    "Finer pitch, slower - sustained parts",
    "Bass and drones",
    "Deep bass - very time-smeared",
    "Full mixes - softens moving pitch",
};

bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }
bool isLetter (juce::juce_wchar c) noexcept { return juce::CharacterFunctions::isLetter (c); }
} // namespace

int fftModeOfSegment (int segment) noexcept
{
    return segmentModes[juce::jlimit (0, 5, segment)];
}

int segmentOfFftMode (int fftMode) noexcept
{
    for (int i = 0; i < 6; ++i)
        if (segmentModes[i] == fftMode)
            return i;
    return 0;
}

const char* fftSegmentLabel (int segment) noexcept { return segmentLabels[juce::jlimit (0, 5, segment)]; }
const char* fftSegmentHint (int segment) noexcept { return segmentHints[juce::jlimit (0, 5, segment)]; }

double guessBpmFromFileName (const juce::String& rawName)
{
    const auto name = rawName.toLowerCase();
    const int n = name.length();
    double candidate = 0.0;
    int i = 0;
    // A number marked "bpm" ends the search, while an unmarked one is only remembered, so "90 take
    // 128bpm" gives 128 and not 90.
    while (i < n)
    {
        if (! isDigit (name[i]))
        {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && (isDigit (name[i]) || name[i] == '.'))
            ++i;
        const auto run = name.substring (start, i);
        const double value = platform::CheckedNumbers::doubleValue (run);

        int after = i;
        while (after < n && name[after] == ' ')
            ++after;
        const bool saysBpm = name.substring (after, after + 3) == "bpm";
        if (saysBpm && value >= 40.0 && value <= 300.0)
            return value;

        if (candidate <= 0.0)
        {
            // A letter directly before or after disqualifies an unmarked number: "v120" and
            // "96khz" are passed over.
            const bool standsAlone = start == 0 || ! (isLetter (name[start - 1]) || isDigit (name[start - 1]));
            const int dot = run.indexOfChar ('.');
            // Digits are counted before the dot, so "92.5" counts as a two-digit number.
            const int wholeDigits = dot < 0 ? run.length() : dot;
            const bool letterAfter = i < n && isLetter (name[i]) && name.substring (i, i + 3) != "bpm";
            if (standsAlone && (wholeDigits == 2 || wholeDigits == 3) && run[0] != '0' && value >= 60.0 && value <= 200.0
                && ! letterAfter)
                candidate = value;
        }
    }
    return candidate;
}

juce::String formatScanTime (double seconds)
{
    // Negative and non-finite times are shown as zero.
    const double s = std::isfinite (seconds) ? juce::jmax (0.0, seconds) : 0.0;
    const auto minutes = (juce::int64) (s / 60.0);
    const double rest = s - (double) minutes * 60.0;
    char text[32];
    std::snprintf (text, sizeof (text), "%04.1f", rest);
    return juce::String (minutes) + ":" + juce::String (text);
}

bool isProperSection (double start, double end, double duration) noexcept
{
    // For a 10 second file, 0 to 9.995 counts as the whole file, while 0 to 9.5 is a section. A
    // section must also be longer than 0.05 seconds.
    return duration > 0.0 && end > start + 0.05 && (start > 0.01 || end < duration - 0.01);
}
} // namespace glimmerkey::pianoroll::scanAudioCard
