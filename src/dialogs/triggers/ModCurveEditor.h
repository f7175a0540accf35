#pragma once

#include "dialogs/widgets/WaveformCanvas.h"
#include "processor/triggers/TriggerModRoute.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace glimmerkey::dialogs
{
/** The floating panel that edits one modulation route's transfer curve and output range: the
    curve on a canvas, four shape presets, the range as two editable numbers, a live marker of
    the route's input, and Apply and Cancel. It holds only the values it was given; every edit goes
    to the owner through `onChange`, which copies them into the route. */
class ModCurveEditor : public juce::Component,
                       public juce::Timer
{
public:
    ModCurveEditor (const prefs::Preferences& preferences, const prefs::ThemeStore& themes);
    ~ModCurveEditor() override;

    std::function<void()> onApply;
    std::function<void()> onCancel;
    std::function<void()> onChange;
    std::function<double()> currentInput;
    juce::String inputName { "Input" };
    juce::String outputName { "Output" };
    double anchor = 0.5;
    bool overrideMode = false;
    WaveformCanvas canvas;
    juce::Label minLabel, maxLabel;
    int targetKind = 1;
    double outMin = -12.0, outMax = 12.0;
    int rangeRowY = 0;
    int rangeLabelWidth = 95;
    int gutterWidth = 28;
    int axisTextWidth = 28;
    int headerHeight = 42;
    std::array<juce::Rectangle<float>, 4> presetRects;
    juce::Rectangle<float> applyRect, cancelRect;
    juce::ComponentDragger dragger;
    bool dragging = false;

    void setRoute (const processor::TriggerModRoute& route, int target);
    /** The curve as a route keeps it (the canvas edits it as a handled curve of the same shape). */
    std::vector<model::AutomationPoint> points() const;
    void showCurve (const std::vector<model::AutomationPoint>& curve);
    void updateCanvasGrid();
    static juce::String formatAxisNumber (double value);
    juce::String unitSuffix() const { return targetKind == 1 ? " st" : ""; }
    /** The live marker's readout for an input (what the panel shows under the canvas). */
    juce::String readout (double input) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

private:
    void rangeEdited();
    double curveAt (double x) const;
    float s = 1.0f;
};
} // namespace glimmerkey::dialogs
