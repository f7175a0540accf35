/*
 * Guesses the key of a sung phrase and shows the guesses as clickable chips. `start` clears the
 * counts, `step` adds one pitch class per tick of a held note, and `stop` ranks all 24 keys by how
 * well the counts match a profile. The strip holds no result of its own: painting and clicking
 * both read the detector and share `chipBounds`, so a click lands on the chip that is seen.
 */
#include "views/voice/KeyDetection.h"

#include "prefs/ThemeStore.h"
#include "theory/KeySpelling.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace glimmerkey::views
{
namespace
{
// Krumhansl-Kessler probe-tone profiles, tonic first.
constexpr std::array<double, 12> majorProfile { 6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88 };
// Indexed by semitones above the tonic: here the minor third (index 3, 5.38) outweighs the major
// third (index 4, 2.60), the reverse of the major profile.
constexpr std::array<double, 12> minorProfile { 6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17 };

// Pearson correlation, -1 to 1, between the profile and the histogram rotated to start at `root`.
// With root 7 (G), k = 5 reads index 0, so C is weighed as the fourth of G.
double profileCorrelation (const std::array<double, 12>& profile, const std::array<double, 12>& h, int root)
{
    const double pm = std::accumulate (profile.begin(), profile.end(), 0.0) / 12.0;
    double hm = 0.0;
    for (int k = 0; k < 12; ++k)
        hm += h[(size_t) ((root + k) % 12)];
    hm /= 12.0;
    double cov = 0.0, vp = 0.0, vh = 0.0;
    for (int k = 0; k < 12; ++k)
    {
        const double a = profile[(size_t) k] - pm, b = h[(size_t) ((root + k) % 12)] - hm;
        cov += a * b;
        vp += a * a;
        vh += b * b;
    }
    // A histogram with all bins equal has no variance; the floor makes its score 0 instead of
    // dividing by zero.
    return cov / std::max (std::sqrt (vp) * std::sqrt (vh), 1.0e-9);
}
} // namespace

void KeyDetector::start()
{
    listening = true;
    histogram.fill (0.0);
    frames = notes = 0;
    firstPitchClass = lastPitchClass = -1;
    followedNote = -1;
    ticksOnNote = 0;
    // The old candidates stay in the array, but a count of 0 hides them from the strip and from
    // `candidateName`.
    count = 0;
}

bool KeyDetector::step (float rawPitch, int noteId)
{
    if (! listening)
        return false;
    // A change of note restarts the count at 0, so the third tick is the first to read 2. Silence
    // (a negative id) never counts up and so adds nothing.
    if (noteId != followedNote)
    {
        followedNote = noteId;
        ticksOnNote = 0;
    }
    else if (noteId >= 0)
        ++ticksOnNote;
    // Written as a negated comparison so that a NaN pitch is turned away too.
    if (ticksOnNote < 2 || ! (rawPitch > 12.0f))
        return false;
    // Rounds to the nearest semitone, then drops the octave: 61.6 becomes 62, which is pitch class
    // 2 (D).
    const int pitchClass = ((int) std::lround (rawPitch) % 12 + 12) % 12;
    histogram[(size_t) pitchClass] += 1.0;
    if (ticksOnNote == 2)
        ++notes; // a held note counts once
    ++frames;
    if (firstPitchClass < 0)
        firstPitchClass = pitchClass;
    lastPitchClass = pitchClass;
    return frames % 8 == 0;
}

// Each counted tick added 1, so long notes weigh more than short ones in the ranking. The note
// minimum is applied afterwards by zeroing the count, which leaves the strip without chips.
void KeyDetector::stop()
{
    listening = false;
    count = rankKeyCandidates (histogram, firstPitchClass, lastPitchClass, candidates);
    if (notes <= 3)
        count = 0;
}

int KeyDetector::rankKeyCandidates (const std::array<double, 12>& histogram, int firstPitchClass, int lastPitchClass,
                                    std::array<KeyCandidate, maxCandidates>& out)
{
    const double sum = std::accumulate (histogram.begin(), histogram.end(), 0.0);
    // Also refuses a NaN sum, which would fail a plain `sum < 1.0` test.
    if (! (sum >= 1.0))
        return 0;
    std::array<double, 12> h {};
    for (size_t i = 0; i < 12; ++i)
        h[i] = histogram[i] / sum;

    std::array<KeyCandidate, 24> all {};
    for (int m = 0; m < 2; ++m)
        for (int r = 0; r < 12; ++r)
        {
            // Correlation ignores the histogram's size, so the bonuses weigh the same for a short
            // phrase as for a long one. Starting and ending on C adds 0.15 to both C major and C
            // minor; the profiles alone decide between those two. A pitch class of -1 matches no
            // root.
            double score = profileCorrelation (m == 0 ? majorProfile : minorProfile, h, r);
            if (r == firstPitchClass)
                score += 0.06;
            if (r == lastPitchClass)
                score += 0.09;
            all[(size_t) (m * 12 + r)] = { r, m == 0 ? 2 : 3, (float) score };
        }
    // Equal scores keep the order they were built in: major before minor, then the lower root.
    std::stable_sort (all.begin(), all.end(), [] (const KeyCandidate& a, const KeyCandidate& b) { return a.score > b.score; });
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = all[i];
    return maxCandidates;
}

juce::String KeyDetector::keyName (int root, int mode)
{
    if (root < 0 || root > 11)
        return {};
    // The tonic is spelled as the key's own scale writes it: flats where that takes fewer
    // accidentals (Bb major), sharps otherwise (F# major, C# minor).
    constexpr uint16_t majorMask = 2741, minorMask = 1453;
    // Bit n of a mask stands for the note n semitones above the root: 2741 sets 0, 2, 4, 5, 7, 9,
    // 11 and 1453 sets 0, 2, 3, 5, 7, 8, 10. Any mode other than 3 is named as major.
    const bool minor = mode == 3;
    const bool flats = theory::keyPrefersFlats (root, minor ? minorMask : majorMask);
    return theory::spellPitchName (root, flats) + (minor ? " minor" : " major");
}

juce::String KeyDetector::candidateName (int i) const
{
    if (i < 0 || i >= count)
        return {};
    return keyName (candidates[(size_t) i].root, candidates[(size_t) i].mode);
}

std::array<juce::Rectangle<int>, KeyDetector::maxCandidates> KeyResultStrip::chipBounds() const
{
    std::array<juce::Rectangle<int>, KeyDetector::maxCandidates> out {};
    const int left = juce::roundToInt (44.0f * scale);
    // At scale 1 a 344 px strip gives (344 - 44) / 3 - 4 = 96 px per chip, with left edges at 44,
    // 144 and 244.
    const int w = std::max (60, (getWidth() - left) / 3 - 4);
    for (int i = 0; i < KeyDetector::maxCandidates; ++i)
        out[(size_t) i] = { left + i * (w + 4), 0, w, getHeight() };
    return out;
}

void KeyResultStrip::paint (juce::Graphics& g)
{
    if (detector.isListening())
    {
        const int n = detector.notesHeard();
        g.setFont (uikit::uiFont (10.0f));
        g.setColour (juce::Colour (0xff8b97a8));
        g.drawText ("Listening - " + juce::String (n) + (n == 1 ? " note" : " notes") + " heard. Press again when done.",
                    getLocalBounds().withTrimmedLeft (juce::roundToInt (44.0f * scale)), juce::Justification::centredLeft, true);
        return;
    }
    // Without a theme the colour is fully transparent, so fill and outline vanish while the names
    // are still drawn in white.
    const auto accent = themes != nullptr ? themes->accent() : juce::Colour();
    const auto chips = chipBounds();
    for (int i = 0; i < detector.candidateCount(); ++i)
    {
        const auto r = chips[(size_t) i].toFloat();
        g.setColour (accent.withMultipliedAlpha (i == 0 ? 0.2f : 0.1f));
        g.fillRoundedRectangle (r, 4.0f);
        g.setColour (accent.withMultipliedAlpha (i == 0 ? 0.7f : 0.3f));
        g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);
        g.setFont (uikit::uiFontSemiBold (10.0f));
        g.setColour (juce::Colours::white.withMultipliedAlpha (i == 0 ? 1.0f : 0.75f));
        g.drawText (detector.candidateName (i), chips[(size_t) i], juce::Justification::centred, true);
    }
}

void KeyResultStrip::mouseDown (const juce::MouseEvent& e)
{
    if (detector.isListening())
        return;
    const auto chips = chipBounds();
    for (int i = 0; i < detector.candidateCount(); ++i)
        if (chips[(size_t) i].contains (e.getPosition()) && detector.candidate (i).root >= 0)
        {
            // Only the index is passed on; the receiver can look the key up with `candidate`.
            if (onChipClicked)
                onChipClicked (i);
            return;
        }
}
} // namespace glimmerkey::views
