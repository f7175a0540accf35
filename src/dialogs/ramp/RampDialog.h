#pragma once

#include "engines/RampPoints.h"
#include "dialogs/widgets/GlowButton.h"
#include "dialogs/widgets/PitchPointSliderLookAndFeel.h"
#include "dialogs/widgets/WaveformCanvas.h"
#include "dialogs/widgets/WaveformIconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The ramp generator: a small panel that holds a pitch ramp at the start or end of notes - its
    shape, depth and time (a slider and time chips), Extend MIDI, random depth with its seed - and
    turns it into pitch points for a reference note. Every change hands those points to
    `onChange`; the owner previews on every selected note and decides with Apply and Cancel,
    closing the dialog from those callbacks (it never closes itself). Message thread only. */
class RampDialog : public juce::Component
{
    // First: the widgets below are made with them.
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    const prefs::ShortcutRegistry& shortcuts;

public:
    RampDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes, const prefs::ShortcutRegistry& shortcuts);
    ~RampDialog() override;

    std::function<void (std::vector<model::PitchPoint>)> onChange;
    std::function<void()> onApply, onCancel;

    double timeBeats = 0.25;
    bool extendMidi = false, timeIsFree = false, atEnd = false, randomDepth = false;
    int randomSeed = 0;
    double noteLength = 4.0, basePitch = 0.0, tempoBpm = 120.0;

    double depth() const { return depthSlider.getValue(); }
    /** The ramp as the engine takes it (shape, depth, time, side). */
    engines::RampSettings settings() const;
    std::vector<model::PitchPoint> buildRampPoints (double noteLengthBeats, double base) const;
    void notifyChanged();
    void updateTimeLabel();
    static juce::String timeText (double beats, double tempoBpm);
    void refreshShapeIcons();
    static const std::array<double, 7>& chipBeats();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::array<juce::Rectangle<float>, 7> timeChipBounds;
    juce::Rectangle<float> extendMidiBounds, randomDepthBounds, reseedBounds, startBounds, endBounds;
    std::array<int, 3> separatorY {};
    float titleStripHeight = 40.0f;
    juce::Rectangle<float> hintBox; ///< on the title line when it fits there, else on a line of its own
    bool dragging = false;

    WaveformCanvas curveCanvas { preferences, themes };
    std::array<WaveformIconButton, 5> shapeButtons = makeIconButtons<5> (themes);
    juce::Label depthLabel { {}, "DEPTH" }, depthValueLabel, timeLabel { {}, "TIME" }, timeValueLabel;
    juce::Slider depthSlider, timeSlider;
    GlowButton applyButton, cancelButton;
    PitchPointSliderLookAndFeel sliderLookAndFeel { themes };

private:
    void setSide (bool end);
    void paintSegment (juce::Graphics&, juce::Rectangle<float>, bool left, bool right, bool lit, const juce::String& text, bool startEnd) const;
    /** The drop shadow under a row of segments, from the first to the last. */
    void paintSegmentShadow (juce::Graphics&, juce::Rectangle<float> first, juce::Rectangle<float> last) const;
    void paintCheck (juce::Graphics&, juce::Rectangle<float>, bool ticked, const juce::String& text) const;
    juce::ComponentDragger dragger;
};
} // namespace glimmerkey::dialogs
