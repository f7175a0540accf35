#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The "Scan Audio" modal's file: its overview (600 peak bins) and length. */
struct ScanAudioModalState
{
    juce::String path;
    int latestRequest = 0;
    std::vector<float> peaks;
    double durationSeconds = 0.0;
    /** Why the overview could not read the file (the end of a sentence); empty while it reads or
        once it has read it. */
    juce::String problem;
    bool tempoFromFileName = false;
    int sections = 4;
};

/** The "Scan Audio" card's file (the overview reader fills it) and its choices while it is open. */
struct ScanAudioCardState
{
    ScanAudioModalState file;
    bool open = false;
    bool matchTempo = false;
    bool addAsNew = true;
    int channel = 0;   ///< 0 mono, 1 left, 2 right
    int fftMode = 4;   ///< the analyzer's FFT mode
    /** The marked section in seconds, valid for `sectionOfLength` (the overview's length). */
    double sectionStart = 0.0, sectionEnd = 0.0, sectionOfLength = 0.0;
    int drag = 0;      ///< 0 none, 1 start handle, 2 end handle, 3 the whole section
    float grabOffset = 0.0f;
    /** The "Audio BPM" field, a child of the roll while the card is open. */
    std::unique_ptr<juce::TextEditor> bpmField;
};
} // namespace glimmerkey::pianoroll
