#pragma once

#include "model/CurvePoints.h"
#include "platform/TimeSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The small curve editor of the generator dialogs: one curve over time 0..1 with its value range
    drawn in 90 % of the height. A left press on empty space adds a point, a press on a point drags
    it (end points keep their time; with `linkEnds` both ends share one value; Shift snaps to the
    grid), a right press deletes an interior point, the link toggle at the top right switches
    `linkEnds`. The selected point's bezier handles are dragged by their star ends (snapping flat
    or upright near the axes, Shift locks an axis, Alt breaks the pair); a middle or Alt press on a
    point pulls new handles; holding still on a handle for 400 ms breaks or re-joins the pair, on a
    point it turns the next drag into pulling symmetric handles. The owner reads `points` back
    after `onChange`. */
class WaveformCanvas : public juce::Component, private juce::Timer
{
public:
    /** Drawn at the UI scale of `preferences`; the curve starts in the accent of `themes`. */
    WaveformCanvas (const prefs::Preferences& preferences, const prefs::ThemeStore& themes);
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
    /** Runs the press-and-hold check; the timer calls it every 16 ms while a hold is pending. */
    void timerCallback() override;

    /** Where the hold reads the time (tests hand in a clock they step). */
    const platform::TimeSource* timeSource = &realTime;

private:
    const prefs::Preferences& preferences;
    float scale() const;
    static bool hasHandles (const model::PitchPoint& p) noexcept;
    float valueScale() const noexcept;
    int pointNear (juce::Point<float> p, float reach, bool interiorOnly) const;
    bool selectionValid() const noexcept { return selectedIndex >= 0 && selectedIndex < (int) points.size(); }
    juce::Point<float> pixelOf (const model::PitchPoint& p) const noexcept;
    /** The pixel of a point's out (side > 0) or in handle end. */
    juce::Point<float> handleEnd (const model::PitchPoint& p, int side) const noexcept;
    void dragHandle (const juce::MouseEvent& e);
    void dragPoint (const juce::MouseEvent& e);
    void paintHandlesAndPoints (juce::Graphics& g, float s) const;
    void paintHint (juce::Graphics& g, float s) const;
    void paintHoldRing (juce::Graphics& g, float s) const;

    void startHold (int kind, int side, juce::Point<float> position);
    void cancelHold();
    void checkHold();

    static inline const platform::TimeSource realTime {};

    bool dragActive = false;
    int handleDrag = 0; ///< +1 out handle, -1 in handle, 0 the point itself
    /** The handle end the last press grabbed: the button is up again when a double-click arrives. */
    int lastPressHandle = 0;
    bool handlesFromPress = false, movedSincePress = false;
    juce::Point<float> pressPos;
    bool axisLocked = false, lockHorizontal = true;
    int snapGuide = 0; ///< 1 horizontal, 2 vertical
    int holdKind = 0; ///< 1 handle, 2 point
    bool holdFired = false, pullHandles = false;
    int holdSide = 0;
    std::uint32_t holdStartMs = 0;
    juce::Point<float> holdPressPos;
};

/** The colour pitch points are drawn in until a note is given a point colour of its own (amber). */
juce::Colour defaultPointColour();
} // namespace glimmerkey::dialogs
