// What the LFO dialog does while the user works in it: the live render, the rate readout, the
// value entries, the tool buttons, the spinners, the tabs and dragging the panel.
#include "dialogs/lfo/LFODialog.h"

#include "model/CurveEvaluation.h"
#include "platform/CheckedNumbers.h"
#include "voice/takes/LfoRenderer.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
// Ascending order matters: stepGridDivisions moves by index, so an entry out of place would make
// an up step shrink the grid.
constexpr int gridDivisions[] = { 2, 3, 4, 6, 8, 12, 16, 24, 32 };
/** Above this many cycles a slider move renders only once the slider has rested. */
constexpr double debounceAboveCycles = 150.0;
} // namespace

// Does more than set a label: it renders the curve and hands it to onPreview, so the handlers here
// call it last, once the controls hold their new values.
void LFODialog::updateCyclesLabel()
{
    const double c = cyclesSlider.getValue();
    const auto r = model::lfoSpeedIntegral (c, speedAnchor, speedCanvas.points);
    cyclesBox.setText (juce::String (c, 1), juce::dontSendNotification);
    // The SPEED curve can stretch or squeeze the total, so the tooltip gives the effective count
    // once it differs from the slider by more than 0.01.
    if (std::abs (r.effectiveCycles - c) > 0.01)
        cyclesBox.setTooltip ("About " + juce::String (r.effectiveCycles, 1) + " cycles after the SPEED curve. Type a number or e.g. 5hz.");
    else
        cyclesBox.setTooltip ("Type a number of cycles, or a rate like 5hz.");
    auto points = voice::renderLfoToPitchPoints (currentLfo(), baseCurve);
    if (onPreview)
        onPreview (std::move (points));
}

// Scales the base rate by v, the speed curve's value at a point. With 8 base cycles over 4 beats
// at 120 bpm the span lasts 2 seconds, so v = 1 reads 4 Hz and 2 cy/beat.
void LFODialog::updateRateLabel (double v)
{
    double span = spanEnd - spanStart;
    // An empty span falls back to the whole note, which keeps the divisions below away from zero.
    if (span < 0.001)
        span = 1.0;
    double spanBeats = span * noteBeats;
    if (spanBeats < 0.001)
        spanBeats = 1.0;
    if (v <= 0.001)
    {
        rateLabel.setText ("0 Hz", juce::dontSendNotification);
        return;
    }
    const double base = model::lfoSpeedIntegral (cyclesSlider.getValue(), speedAnchor, speedCanvas.points).baseCycles;
    const double hz = base / (spanBeats * 60.0 / juce::jmax (1.0, tempoBpm)) * v;
    const double perBeat = base / spanBeats * v;
    auto text = juce::String (hz, 2) + " Hz  (" + juce::String (perBeat, 2) + " cy/beat)";
    if (engineCapHz > 0.0 && hz > engineCapHz)
        text << "  |  over ~" << juce::String ((juce::int64) engineCapHz) << " Hz engine cap";
    rateLabel.setText (text, juce::dontSendNotification);
}

// With no valid point selected the factor is 1.0, which leaves the base rate unscaled.
double LFODialog::selectedSpeedValue() const
{
    const int i = speedCanvas.selectedIndex;
    return i >= 0 && i < (int) speedCanvas.points.size() ? speedCanvas.points[(size_t) i].pitch : 1.0;
}

void LFODialog::cyclesTyped()
{
    const auto t = cyclesBox.getText().trim();
    double c = platform::CheckedNumbers::doubleValue (t);
    // Turns a rate into a count: 5hz over 4 beats at 120 bpm gives 5 * 4 * 60 / 120 = 10 cycles.
    if (t.toLowerCase().endsWith ("hz"))
        c = c * juce::jmax ((spanEnd - spanStart) * noteBeats, 0.0001) * 60.0 / juce::jmax (tempoBpm, 1.0);
    if (std::isfinite (c) && c >= lfoMinCycles && c <= lfoMaxCycles)
        cyclesSlider.setValue (c, juce::sendNotificationAsync);
    // The slider already holds an accepted value here, as only its notification is asynchronous. A
    // refused entry therefore falls back to the old number.
    cyclesBox.setText (juce::String (cyclesSlider.getValue(), 1), juce::dontSendNotification);
}

void LFODialog::depthTyped()
{
    const double x = platform::CheckedNumbers::doubleValue (depthBox.getText().trim());
    if (std::isfinite (x) && x >= 0.0 && x <= lfoMaxDepth)
        depthSlider.setValue (x, juce::sendNotificationAsync);
}

void LFODialog::cyclesMoved()
{
    updateRateLabel (selectedSpeedValue());
    if (cyclesSlider.getValue() > debounceAboveCycles)
    {
        // Each further move restarts the 150 ms countdown, so a drag at 200 cycles renders once,
        // after the slider rests. The rate readout has already followed the move.
        startTimer (150);
        return;
    }
    // Cancels a render still waiting from a higher position, which would only repeat the one made
    // now.
    stopTimer();
    updateCyclesLabel();
}

void LFODialog::timerCallback()
{
    // JUCE timers repeat until stopped, and one render per rest is enough.
    stopTimer();
    updateCyclesLabel();
}

void LFODialog::depthMoved()
{
    applyRowsRule (depthSlider.getValue());
    shapeCanvas.repaint();
    depthBox.setText (juce::String (depthSlider.getValue(), 1), juce::dontSendNotification);
    updateCyclesLabel();
}

// An index of -1 matches no button and so clears the highlight.
void LFODialog::selectShapeButton (int index)
{
    selectedShape = index;
    for (int i = 0; i < 8; ++i)
    {
        shapeButtons[(size_t) i].selected = i == index;
        shapeButtons[(size_t) i].repaint();
    }
    repaint();
}

void LFODialog::clearShapeHighlight()
{
    selectShapeButton (-1);
}

void LFODialog::nudge (int direction)
{
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    // Shift is tested first, so it wins when Ctrl or Command is held too. Steps are in cycles of
    // phase: 1/64, a quarter, or an eighth by default.
    const double step = mods.isShiftDown() ? 1.0 / 64.0 : mods.isCommandDown() || mods.isCtrlDown() ? 0.25 : 0.125;
    shapeCanvas.shiftPhase (direction * step);
    clearShapeHighlight();
}

void LFODialog::flipValues()
{
    for (auto& p : shapeCanvas.points)
    {
        p.pitch = juce::jlimit (shapeCanvas.rangeMin, shapeCanvas.rangeMax, -p.pitch);
        // Handle heights are mirrored along with the values, otherwise the bends would keep their
        // old direction.
        p.handleInY = -p.handleInY;
        p.handleOutY = -p.handleOutY;
    }
    shapeCanvas.repaint();
    if (shapeCanvas.onChange)
        shapeCanvas.onChange();
    clearShapeHighlight();
}

// Snaps to the closest listed division, then moves one entry and stops at the ends. A value of 5
// ties between 4 and 6, the strict comparison keeps 4, and up gives 6 while down gives 3.
int LFODialog::stepGridDivisions (int value, bool up)
{
    int nearest = 0;
    for (int i = 1; i < (int) std::size (gridDivisions); ++i)
        if (std::abs (gridDivisions[i] - value) < std::abs (gridDivisions[nearest] - value))
            nearest = i;
    const int next = juce::jlimit (0, (int) std::size (gridDivisions) - 1, nearest + (up ? 1 : -1));
    return gridDivisions[next];
}

// Returns 1, -1, or 0 for a press outside. The right 16 pixels hold the arrows, upper half up and
// lower half down; elsewhere a left press raises and a right press lowers.
int LFODialog::spinnerStep (const juce::MouseEvent& press, juce::Rectangle<int> spinner)
{
    const auto p = press.getPosition();
    if (spinner.isEmpty() || ! spinner.contains (p))
        return 0;
    if (p.x >= spinner.getRight() - 16)
        return p.y < spinner.getY() + spinner.getHeight() / 2 ? 1 : -1;
    return press.mods.isRightButtonDown() ? -1 : 1;
}

void LFODialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // Tested before the open panel, so the same button also closes it.
    if (presetButtonBounds.contains (p))
    {
        rebuildPresetPanel();
        repaint();
        return;
    }
    if (presetPanelOpen)
    {
        pressPresetPanel (e);
        return;
    }
    for (const bool rows : { true, false })
    {
        const int step = spinnerStep (e, rows ? rowsSpinner : columnsSpinner);
        if (step == 0)
            continue;
        auto& canvas = activeCanvas();
        auto& value = rows ? canvas.gridRows : canvas.gridColumns;
        value = stepGridDivisions (value, step > 0);
        // Records that the SHAPE rows were picked by hand; the other tabs leave the flag alone.
        if (rows && activeTab == 0)
            rowsSetByUser = true;
        canvas.repaint();
        repaint();
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (! tabRects[(size_t) i].isEmpty() && tabRects[(size_t) i].contains (p))
        {
            setActiveTab (i);
            return;
        }
    if (activeTab == 2 && speedAnchorEnabled)
        for (int i = 0; i < 3; ++i)
            if (anchorRects[(size_t) i].getWidth() > 7 && anchorRects[(size_t) i].contains (p))
            {
                if (speedAnchor != i)
                {
                    speedAnchor = i;
                    updateCyclesLabel();
                    updateRateLabel (1.0);
                }
                repaint();
                return;
            }
    // Only presses that hit no control above reach this strip, so the top 38 pixels act as the
    // drag handle.
    if (p.y < 38)
    {
        dragger.startDraggingComponent (this, e.withNewPosition (e.position.roundToInt()));
        dragging = true;
    }
}

void LFODialog::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void LFODialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void LFODialog::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! presetPanelOpen || ! presetPanelBounds.contains (e.getPosition()))
        return;
    // Rounds up to whole rows of three: 20 presets give 7 rows, or 420 pixels. In a panel 300 high
    // the scroll then ends at 420 - 300 + 12 = 132.
    const int rows = ((int) presetEntries.size() + 2) / 3;
    presetScroll = juce::jlimit (0.0f, (float) juce::jmax (0, rows * 60 - presetPanelBounds.getHeight() + 12),
                                 presetScroll - wheel.deltaY * 120.0f);
    repaint();
}
} // namespace glimmerkey::dialogs
