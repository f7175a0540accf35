#pragma once

#include "model/CurvePoints.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::dialogs
{
/** The small curve editor of the dialogs: one curve of points over time 0..1, drawn between
    `rangeMin` (bottom) and `rangeMax` (top) with 5 % margins above and below. A click on empty
    ground adds a point, a press on a point drags it (Shift snaps to the grid), a right click
    deletes a point (two always stay). `onChange` follows every edit. */
class WaveformCanvas : public juce::Component
{
public:
    WaveformCanvas();

    std::function<void()> onChange;
    double rangeMin = -1.0;
    double rangeMax = 1.0;
    juce::Colour curveColour;
    /** The first and last point share one value. */
    bool linkEnds = false;
    int gridColumns = 8;
    int gridRows = 8;
    int selectedIndex = -1;

    const std::vector<model::AutomationPoint>& getPoints() const noexcept { return points; }
    /** Replaces the points (sorted by time), clears the selection, repaints and notifies. */
    void setPoints (std::vector<model::AutomationPoint> newPoints);

    /** Where a point is drawn, and the point at a place (clamped to the plot). */
    juce::Point<float> toScreen (double time, double value) const;
    juce::Point<double> fromScreen (juce::Point<float> p) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    int pointAt (juce::Point<float> p) const;
    juce::Point<double> snapped (juce::Point<double> at) const;
    void notify();

    std::vector<model::AutomationPoint> points;
    bool dragActive = false;
};
} // namespace glimmerkey::dialogs
