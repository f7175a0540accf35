#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::views
{
/** One key the detector proposes: a root pitch class (C = 0, -1 none), a mode (the scale combo's
    ids: 2 major, 3 minor) and its score (the profile correlation plus the first/last-note bonus). */
struct KeyCandidate
{
    int root = -1;
    int mode = 2;
    float score = 0.0f;
};

/** Listens to sung notes while the user sings a phrase and names the three most likely keys: a
    histogram of the raw (uncorrected) pitch classes of held notes, ranked against the
    Krumhansl-Kessler key profiles. Message thread only; the panel's timer feeds it. */
class KeyDetector
{
public:
    static constexpr int maxCandidates = 3;

    /** Forgets everything heard and every earlier result, and starts listening. */
    void start();
    /** One timer tick: the engine's raw pitch (MIDI note units) and the note it sounds (negative
        when none). A note counts from its third tick on; returns true when the strip should be
        repainted (every 8th frame added). */
    bool step (float rawPitch, int noteId);
    /** Stops listening and ranks what was heard; three or fewer notes give no result. */
    void stop();

    bool isListening() const noexcept { return listening; }
    int notesHeard() const noexcept { return notes; }
    int candidateCount() const noexcept { return count; }
    const KeyCandidate& candidate (int i) const { return candidates[(size_t) juce::jlimit (0, maxCandidates - 1, i)]; }
    /** "Bb major", "F# minor"; empty for an index outside the result or a candidate without root. */
    juce::String candidateName (int i) const;

    /** Ranks the 24 major and minor keys against a pitch-class histogram; returns how many of the
        best (at most three) were written, 0 when the histogram holds less than 1. */
    static int rankKeyCandidates (const std::array<double, 12>& histogram, int firstPitchClass, int lastPitchClass,
                                  std::array<KeyCandidate, maxCandidates>& out);
    /** The root spelled as that key writes it (flats for the flat keys), then " major" or " minor". */
    static juce::String keyName (int root, int mode);

private:
    bool listening = false;
    std::array<double, 12> histogram {};
    int frames = 0, notes = 0;
    int firstPitchClass = -1, lastPitchClass = -1;
    int followedNote = -1, ticksOnNote = 0;
    std::array<KeyCandidate, maxCandidates> candidates {};
    int count = 0;
};

/** The TUNE tab's result strip: "Listening - N notes heard..." while the detector listens, else
    one chip per proposed key; a click on a chip applies that key. */
class KeyResultStrip : public juce::Component
{
public:
    explicit KeyResultStrip (const KeyDetector& d) : detector (d) {}

    /** The chip rectangles of the current size (44 px of the left kept free, 4 apart). */
    std::array<juce::Rectangle<int>, KeyDetector::maxCandidates> chipBounds() const;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    std::function<void (int)> onChipClicked;
    float scale = 1.0f;
    /** The skin the chips light in, read at each paint (unset until the tab is built: no chips
        light). */
    const prefs::ThemeStore* themes = nullptr;

private:
    const KeyDetector& detector;
};
} // namespace glimmerkey::views
