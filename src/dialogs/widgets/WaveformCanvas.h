#pragma once

#include "model/CurvePoints.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::dialogs
{
/** The small curve editor of the generator dialogs: one curve over time 0..1 with its value range
    drawn in 90 % of the height. A left press on empty space adds a point, a press on a point drags
    it (end points keep their time; with `linkEnds` both ends share one value; Shift snaps to the
    grid), a right press deletes an interior point, the link toggle at the top right switches
    `linkEnds`. The owner reads `points` back after `onChange`. */
class WaveformCanvas : public juce::Component
{
public:
    WaveformCanvas();
    ~WaveformCanvas() override;

    std::function<void()> onChange;
    /** Each drag step: the selected point's index, time and value. */
    std::function<void (int, double, double)> onPointDrag;
    double rangeMin = -1.0, rangeMax = 1.0;
    juce::String topLabel, bottomLabel;
    juce::Colour curveColour;
    bool linkEnds = false;
    int gridColumns = 8, gridRows = 8;
    std::vector<model::PitchPoint> points;
    int selectedIndex = -1;

    /** Takes the curve (time-sorted, 0 to 1), clears the selection, repaints and fires onChange. */
    void setPoints (std::vector<model::PitchPoint> newPoints);
    /** Mirrors the curve in time (handles swap sides); fires onChange. */
    void reverse();
    /** Rotates a one-cycle curve right by `fraction` of a cycle (left when negative); fires onChange. */
    void shiftPhase (double fraction);

    /** Pixel <-> curve mapping of the plot. */
    float xOf (double t) const noexcept;
    float yOf (double v) const noexcept;
    double valueAt (float y) const noexcept;
    juce::Rectangle<float> linkButtonBounds() const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    float scale() const;
    int pointNear (juce::Point<float> p, float reach, bool interiorOnly) const;

    bool dragActive = false;
};

/** Inserts a point at time x into a handled curve, splitting the segment so its shape stays; the
    index of the point at x (an existing one within 1e-6), or -1 when x is outside the curve. */
int splitCurveAt (std::vector<model::PitchPoint>& points, double x);
} // namespace glimmerkey::dialogs
