#pragma once

#include "theory/EdoGrid.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::theory
{
/** How the keys of a MIDI keyboard are retuned. A definition takes one of three forms, tested
    in this order: a 128-entry key table (sounding pitch of every key), a scale given as pitches
    in cents that repeats every period, or per-degree cent offsets from 12-TET. A definition
    with none of them leaves every key where it is. */
struct TuningDefinition
{
    juce::String name;
    juce::String category;
    bool rootDependent = true;         ///< degree 0 is a chosen root (else pitch class C / key 60)
    int numIntervals = 12;             ///< degrees per period
    std::vector<double> centOffsets;   ///< per degree: cents from the degree's 12-TET semitone
    bool builtIn = true;               ///< false for tunings read from files (user may delete)
    juce::String sourcePath;           ///< file the definition was imported from
    std::vector<double> scaleCents;    ///< scale form: pitches above the anchor, first entry 0
    double periodCents = 1200.0;       ///< interval after which scaleCents repeats
    std::vector<juce::String> degreeLabels; ///< optional text per degree, e.g. "5/4"
    int kbmMiddleNote = -1;            ///< anchor key from a keyboard map; -1 = none
    double kbmShiftCents = 0.0;        ///< reference offset from a keyboard map
    juce::String kbmName;              ///< name of the keyboard map
    std::vector<double> keyTable;      ///< 128 entries: sounding pitch of keys 0..127 (semitones)
    juce::String tuningFilePath;       ///< the .gktune file a custom tuning was loaded from / saved to

    //==============================================================================
    static TuningDefinition fromRatios (const juce::String& name, const juce::String& category,
                                        const std::vector<juce::String>& ratios);
    static TuningDefinition fromCents (const juce::String& name, const juce::String& category,
                                       const std::vector<double>& cents,
                                       const std::vector<juce::String>& labels);
    /** n equal divisions of the octave, named "<n>-EDO". */
    static TuningDefinition edo (int n);
    /** A scale given as pitches in cents; a 0 is put in front when the list does not start at 0. */
    static TuningDefinition fromScaleCents (const juce::String& name, const juce::String& category,
                                            std::vector<double> cents, double periodCents,
                                            bool rootDependent);
    /** Parses the text of a Scala scale file. A result without scaleCents held no usable pitch, or
        more degrees than a tuning may have (`problem`, when given, then says so). */
    static TuningDefinition fromScala (const juce::String& text, const juce::String& defaultName,
                                       const juce::String& path, juce::String* problem = nullptr);

    //==============================================================================
    bool hasKeyTable() const noexcept { return keyTable.size() == 128; }
    bool hasKeyboardMap() const noexcept { return kbmMiddleNote >= 0; }

    /** Reference offset in semitones: 0 for a key table, the keyboard map's shift when there is
        one, else 12 * log2(referenceHz / 440) (0 within 0.01 Hz of 440). */
    double referenceOffsetSemitones (double referenceHz) const;

    /** The key degree 0 of a scale sits on for a root pitch class. */
    int anchorNote (int root) const noexcept;

    /** The scale pitch (in cents, over all periods) nearest to `cents`; `cents` itself when the
        definition has no scale. */
    double nearestScaleCents (double cents) const;

    /** Deviation in cents of MIDI key `key` from its 12-TET pitch, with degree 0 on pitch class
        `root` (root-dependent forms) and key 69 tuned from referenceHz. */
    double centsOffset (int key, int root, double referenceHz) const;

    /** Pitch in cents of each of n grid degrees above degree 0, or empty when the tuning cannot be
        laid over an n-step grid. */
    std::vector<double> scaleDegreeCents (int n) const;
    bool fitsDegreeCount (int n) const;

    /** Grid step of the tuning's root (a keyboard map's middle key may lie outside 0..N-1). */
    int rootDegree (const EdoGrid& grid, int rootStep) const;

    /** True when some degree of the tuning can be labelled with a ratio. */
    bool hasRatioLabels() const;

    /** The tuned pitch nearest to `target` (fractional key), minus baseKey. */
    double nearestTunedOffset (int baseKey, double target, int root, double referenceHz) const;
};

/** Cents of a ratio text such as "3/2" or "2"; 0 when either part is not above 0. */
double ratioTextToCents (const juce::String& text);

/** "C", "C#", ... "B" for any key number (wrapped into 0..11). */
juce::String pitchClassName (int n);

/** Pitch class name and n / 12 truncated toward zero: key 60 gives C5, key 0 gives C0. */
juce::String noteNameWithOctave (int n);

/** Fractional key of a frequency (key 69 = referenceHz); -1 when either is not above 0. */
double frequencyToMidiNote (double hz, double referenceHz);

/** The value i * 1200 + v nearest to `cents` over v in values and nearby octaves i. */
double nearestPeriodicCents (const std::vector<double>& values, double cents);

/** The 23 built-in tunings in their fixed order (rebuilt on every call). */
std::vector<TuningDefinition> builtInTunings();
} // namespace glimmerkey::theory
