#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::spectral
{
class SpectralAnalyzer;
}
namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct ScanPanelState;

/** The rows of the scan panel's LOOK, NOTES and ALIGN tabs: what each shows, and where its
    controls lie once laid out. */
struct ScanBodyRow
{
    enum class Kind { value, choice, toggle, slider, stepper, header, curveBox };
    enum class Id
    {
        levelReference, threshold, brightness, curveBox, curve, fineView, visibleRange, advanced, lineWidth, noise, ridge,
        scanPlace, dimNotes, traceSmoothing, traceQuantize,
        bpm, stretch, offset, snapAnchor, octave, tune, channel
    };
    Id id;
    Kind kind;
    juce::String label, value;
    juce::StringArray options;
    int selected = 0;
    bool on = false;
    float position = 0.0f; ///< a slider's 0..1
    float units = 0.0f;    ///< a value box's or stepper's width
    bool modified = false; ///< the advanced header: some value differs from its default

    juce::Rectangle<float> row, hit, minus, plus, reset;
    std::vector<juce::Rectangle<float>> optionRects;

    float height (float s) const noexcept;
};

namespace scanPanelRows
{
/** The rows of a tab (1 LOOK, 2 NOTES, 3 ALIGN) for the active layer. */
std::vector<ScanBodyRow> rowsFor (int tab, const spectral::SpectralAnalyzer& analyzer, const prefs::Preferences& prefs,
                                  const ScanPanelState& panel, bool anchorSnap, const juce::String& rangeLabel);
/** Places the rows from `top` between `left` and `right`; returns the height they take. */
float layOut (std::vector<ScanBodyRow>& rows, float top, float left, float right, float s);
/** Draws them (the curve box by its own painter). */
void paint (juce::Graphics& g, const std::vector<ScanBodyRow>& rows, juce::Colour accent, float s);
} // namespace scanPanelRows
} // namespace glimmerkey::pianoroll
