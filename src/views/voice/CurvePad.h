#pragma once

#include "views/voice/CurvePadModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>

namespace glimmerkey::views
{
/** A small response-curve editor: drag points (the ends only up and down), drag the diamond on a
    segment to bend it, double-click to add a point or put one back on the diagonal, right-click to
    delete a point or flatten a bend. Every change publishes 33 samples and mirrors the points
    into the bound list, so shapes outlive the panel. */
class CurvePad : public juce::Component, private juce::Timer
{
public:
    CurvePad();

    void setPoints (const std::array<float, 5>& xs, const std::array<float, 5>& ys);
    /** An empty list receives the pad's points; otherwise the pad takes them and publishes. */
    void bindStorage (std::vector<CurvePoint>& storage);
    float evaluate (float x) const noexcept { return model.evaluate (x); }
    const CurvePadModel& curve() const noexcept { return model; }

    /** Screen position of a curve value, and back (clamped). */
    juce::Point<float> toScreen (float x, float y) const noexcept;
    juce::Point<float> fromScreen (juce::Point<float> p) const noexcept;
    juce::Rectangle<float> plotArea() const noexcept;
    juce::Rectangle<float> snapToggleArea() const noexcept;

    bool snapToGrid = true;
    bool showAxisLabels = false;
    float peakLevel = 0.0f;

    std::function<void (const float* samples, int count)> onCurveChanged;
    std::function<float()> levelSource;
    std::function<bool()> holdActive;
    std::function<float()> holdLevel;
    std::function<float (int)> markerLevel;
    std::function<void (int, float)> onMarkerMoved;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** The two gate markers' caption boxes as last drawn; a press in one grabs its marker. */
    std::array<juce::Rectangle<float>, 2> markerHitBoxes;
    /** Whether marker m is drawn lit: dragged, or the pointer near its line or on its caption. */
    bool markerActive (int m) const;

private:
    void timerCallback() override;
    void publish();
    int pointNear (juce::Point<float> p, float radius) const;
    int handleNear (juce::Point<float> p, float radius) const;
    int nearestPoint (juce::Point<float> p) const;
    void moveTo (int i, juce::Point<float> p);
    void paintMarkers (juce::Graphics&, juce::Rectangle<float> area);
    float markerY (int m) const;

    CurvePadModel model;
    std::vector<CurvePoint>* bound = nullptr;
    int dragPoint = -1, bendSegment = -1, dragMarker = -1;
    float bendStartValue = 0.0f, bendStartY = 0.0f;
    std::optional<juce::Point<float>> pointer; ///< where the pointer hovers, while it does
};
} // namespace glimmerkey::views
