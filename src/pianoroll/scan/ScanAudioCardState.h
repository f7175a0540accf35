#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::pianoroll
{
/** The "Scan Audio" card's choices while it is open. The file's path, overview peaks and length
    are the roll's `panels.scanAudio` (the overview reader fills them). */
struct ScanAudioCardState
{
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
