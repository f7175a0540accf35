#pragma once

#include "windows/oscilloscope/ChordView.h"
#include "windows/oscilloscope/GrooveView.h"
#include "windows/oscilloscope/OscilloscopeLayout.h"
#include "windows/oscilloscope/ScopeInputs.h"
#include "windows/oscilloscope/ScopeRings.h"
#include "windows/oscilloscope/WaveView.h"
#include "windows/oscilloscope/XyView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::windows
{
/** A visualizer: a floating scope panel inside the piano roll that shows the plug-in's output
    (Wave, XY) or what the sketch does (Chord, Groove). The roll creates it, places it and hands it
    its data sources; the panel keeps its own settings (nothing of it is saved), moves, resizes,
    locks, hides its chrome, picks a colour, and refreshes every 16 ms, repainting only while
    something moves. */
class Oscilloscope : public juce::Component, public juce::TooltipClient, public juce::Timer
{
public:
    using View = OscilloscopeLayout::View;

    /** A panel over `inputs` (not owned; null: no processor data) that scales and colours itself
        from the given stores, which outlive it. */
    Oscilloscope (const prefs::Preferences& preferences, const prefs::ThemeStore& themes, ScopeInputs* inputs);
    ~Oscilloscope() override;

    //==============================================================================
    // Data sources the roll installs; each may be empty.
    std::function<float (int noteId)> noteFrequency;
    std::function<void()> onClose;
    std::function<std::vector<GrooveHit> (double from, double to)> grooveHitsBetween;
    std::function<double()> playheadBeat;
    std::function<std::vector<double>()> chordPitches;
    std::function<std::pair<int, int>()> focusedNote;
    /** The name of a note number in the roll's key spelling (the LEARN button's lock). */
    std::function<juce::String (int noteNumber)> noteName;
    /** Refuses a timer's refresh that ran out of memory, with the warning of the window the panel
        sits in; empty: the exception goes on. */
    std::function<void()> refuseForLackOfMemory;

    /** The UI scale, the theme's accent, the millisecond clock and whether the panel is on screen:
        the given stores' and the real ones unless a test sets its own. */
    std::function<float()> uiScale;
    std::function<juce::Colour()> accent;
    std::function<double()> clockMs;
    std::function<bool()> onScreen;

    //==============================================================================
    bool active = true;
    bool embedded = false;
    View view = View::wave;
    bool compact = false, locked = false, pickerOpen = false;
    std::optional<juce::Colour> customColour;
    bool byVolume = true;
    float pickerHue = 0.33f, pickerSaturation = 0.8f, pickerBrightness = 0.85f;
    juce::Colour traceColour { 0xff4ade80 };
    double sampleRate = 44100.0, tempo = 120.0;

    ScopeRings rings;
    WaveView wave;
    XyView xy;
    ChordView chord;
    GrooveView groove;

    /** Locks the Wave view to a note of the roll (its id; its note number and Hz when known). */
    void setLockedNoteId (int noteId);
    void setLockedFrequency (float hz, int noteNumber);
    void setXyParameter (int slider, float fraction);
    void setSpinFromX (float x);
    /** Keeps the panel reachable inside its parent. */
    void constrainToParent();
    void setCompact (bool shouldBeCompact);

    static juce::String viewName (View view);
    float unit() const;
    OscilloscopeLayout layout() const;
    /** What the timer does every 16 ms (tests call it directly). */
    void refresh();
    /** Repaints when something changed or moves; else once more, then not until something does.
        `force`: the view still moves. */
    void repaintIfNeeded (bool force);
    int repaintsAsked() const noexcept { return repaintCount; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void parentSizeChanged() override { constrainToParent(); }
    juce::String getTooltip() override;

    /** The menus' results, as their callbacks apply them. */
    void applyContextMenu (int result);
    void applyViewMenu (int result);

private:
    void timerCallback() override;
    void updateLock();
    void updateTraceColour();
    ChordView::Clock chordClock() const;
    double now() const { return clockMs(); }

    bool pressPicker (juce::Point<float> at, const OscilloscopeLayout& l);
    bool pressFooter (juce::Point<float> at, const OscilloscopeLayout& l, const juce::ModifierKeys& mods);
    void showContextMenu();
    void showViewMenu (juce::Rectangle<float> pill);
    void passToParent (const juce::MouseEvent& e, int kind);
    void pickColourAt (juce::Point<float> at, const OscilloscopeLayout& l);

    void paintChrome (juce::Graphics& g, const OscilloscopeLayout& l);
    void paintFooter (juce::Graphics& g, const OscilloscopeLayout& l);
    void paintWaveControls (juce::Graphics& g, const OscilloscopeLayout& l);
    void paintXyControls (juce::Graphics& g, const OscilloscopeLayout& l);
    void paintChordFooter (juce::Graphics& g, const OscilloscopeLayout& l);
    void paintGrooveFooter (juce::Graphics& g, const OscilloscopeLayout& l);
    void paintPicker (juce::Graphics& g, const OscilloscopeLayout& l);
    void paintCompactHandles (juce::Graphics& g, const OscilloscopeLayout& l);
    void paintView (juce::Graphics& g, const OscilloscopeLayout& l);

    ScopeInputs* inputs;

    enum class Drag
    {
        none,
        move,
        resize,
        fade,
        spin,
        xySlider,
        orbit,
        saturation,
        hue
    };
    Drag drag = Drag::none;
    int xySlider = -1;
    juce::Point<int> pressAt, pressScreen;
    juce::Rectangle<int> boundsAtPress;
    bool mouseWasOver = false;
    /** The mouse is over the panel (the footer shows). */
    bool hovered = false;

    // The repaint policy's memory.
    View seenView = View::wave;
    bool seenCompact = false;
    juce::Rectangle<int> seenBounds;
    juce::Colour seenTrace;
    int idleCount = 0;
    int repaintCount = 0;

    // The picker's images, rebuilt only when their size or hue changes.
    juce::Image squareImage, hueImage;
    float squareHue = -1.0f;

    std::shared_ptr<int> alive = std::make_shared<int> (0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Oscilloscope)
};
} // namespace glimmerkey::windows
