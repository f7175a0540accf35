/*
 * Turns clicks, drags and arrow keys into simplification settings and formats the readings that go
 * with them. layOut places the hit rectangles, leaving those of the folded advanced part empty so
 * they cannot be hit. The time snap is held as a choice and a reach fraction, and updateReach must
 * run after either changes to carry them into settings. Changes to settings made by the user end
 * in onChange, whose owner supplies the counts and errors shown as text.
 */
#include "dialogs/tidy/PitchSimplifyDialog.h"

#include "engines/PitchSimplifyMemory.h"
#include "dialogs/tidy/TidyDialogKit.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
// Strengths of the three preset chips, in their order; litPreset compares against the same table.
constexpr double simplifyPresetStrengths[] = { 0.85, 0.5, 0.2 };
// Steps in semitones for the first five chips, 0 being off. The sixth word below, "grid", has no
// entry because its step comes from gridStep.
constexpr double simplifyQuantizeSteps[] = { 0.0, 0.25, 0.5, 1.0, 2.0 };
const char* const simplifyQuantizeWords[] = { "off", "1/4", "1/2", "semi", "whole", "grid" };
// Indexed by timeSnapIndex, so its six entries match the clamp to 0..5.
const char* const simplifySnapWords[] = { "off", "1/32", "1/16", "1/8", "1/4", "1/2" };
const juce::String simplifyCent = juce::String::charToString ((juce::juce_wchar) 0x00a2);

/** `count` equal parts of a row, side by side. */
template <std::size_t N>
void simplifySplitRow (juce::Rectangle<float> row, int count, std::array<juce::Rectangle<float>, N>& out)
{
    // Slots from count onwards become empty rectangles and can't be hit: with five quantize chips
    // in a six-slot array the grid slot is dead.
    for (std::size_t i = 0; i < N; ++i)
        out[i] = (int) i < count ? juce::Rectangle<float> (row.getX() + (float) i * row.getWidth() / (float) count, row.getY(),
                                                          row.getWidth() / (float) count, row.getHeight())
                                 : juce::Rectangle<float>();
}

/** A reading with `places` decimals, halves away from zero. */
juce::String simplifyDecimals (double value, int places)
{
    // Rounding first settles the halves before the text is made: 2.25 to one place goes 22.5, 23,
    // then "2.3".
    const double scale = std::pow (10.0, places);
    return juce::String (std::round (value * scale) / scale, places);
}

// Widens the 14-unit track by 6 pixels above and below to make it easier to grab. An empty track,
// such as the reach slider while folded, never matches.
bool simplifyOnTrack (juce::Rectangle<float> track, juce::Point<float> p)
{
    return ! track.isEmpty() && track.expanded (0.0f, 6.0f).contains (p);
}
} // namespace

// Static, so the folded or open state is shared by all instances and outlives each dialog while
// the program runs.
bool PitchSimplifyDialog::advancedShown = false;

float PitchSimplifyDialog::scale() const
{
    return preferences.uiScaleFactor();
}

PitchSimplifyDialog::PitchSimplifyDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse)
    : preferences (preferencesToUse), themes (themesToUse)
{
    setWantsKeyboardFocus (true);
    // Makes settings agree with the snap choice and reach fraction before the first click.
    updateReach();
}

PitchSimplifyDialog::~PitchSimplifyDialog() = default;

void PitchSimplifyDialog::updateReach()
{
    engines::PitchSimplifyTimeSnap snap;
    snap.choice = juce::jlimit (0, 5, timeSnapIndex);
    snap.reachFraction = reachFraction;
    snap.applyTo (settings);
}

// The way back from settings to the two controls, for use after settings were replaced as a whole.
// The closing updateReach writes the controls' reading into settings again, so both sides agree.
void PitchSimplifyDialog::syncTimeSnapFromSettings()
{
    const auto snap = engines::PitchSimplifyTimeSnap::syncFromSettings (settings, reachFraction);
    timeSnapIndex = snap.choice;
    reachFraction = snap.reachFraction;
    updateReach();
}

// Finds the chip for the current step, with a tiny tolerance for rounding. A positive step outside
// the table counts as grid: 0.25 gives 1, 0.3 gives 5.
int PitchSimplifyDialog::quantizeIndex() const noexcept
{
    if (settings.quantizeStep <= 0.0)
        return 0;
    for (int i = 1; i < 5; ++i)
        if (std::abs (settings.quantizeStep - simplifyQuantizeSteps[i]) <= 1.0e-9)
            return i;
    return 5;
}

int PitchSimplifyDialog::preferredHeight (float uiScale)
{
    // Both heights leave 14 units below the buttons: 176 + 26 + 14 = 216 folded, 268 + 26 + 14 =
    // 308 open. Rounded up so a fractional scale cuts nothing off.
    return (int) std::ceil (uiScale * (advancedShown ? 308.0f : 216.0f));
}

void PitchSimplifyDialog::notifyChanged()
{
    // repaint only queues a redraw, so whatever the owner updates in onChange is already in place
    // when it happens.
    repaint();
    if (onChange)
        onChange();
}

juce::String PitchSimplifyDialog::countsText() const
{
    if (noteCount == 1)
        return juce::String (pointsBefore) + " points on 1 note";
    return juce::String (pointsBefore) + " points on " + juce::String (noteCount) + " notes";
}

juce::String PitchSimplifyDialog::resultText() const
{
    return juce::String::charToString ((juce::juce_wchar) 0x2192) + "  " + juce::String (pointsAfter) + " points";
}

juce::String PitchSimplifyDialog::errorText() const
{
    return "max " + simplifyDecimals (maxErrorCents, 1) + simplifyCent + "   rms " + simplifyDecimals (rmsErrorCents, 1) + simplifyCent;
}

juce::String PitchSimplifyDialog::advancedSummary() const
{
    juce::String text = "Quantize ";
    text << simplifyQuantizeWords[quantizeIndex()];
    // The levels remark is left out while quantizing is off, where it would say nothing.
    if (settings.levelsOnly && settings.quantizeStep > 0.0)
        text << " (levels)";
    text << juce::String::charToString ((juce::juce_wchar) 0x00b7) << " Time snap " << simplifySnapWords[juce::jlimit (0, 5, timeSnapIndex)];
    if (timeSnapIndex > 0)
        text << ", reach " << simplifyDecimals (settings.reachBeats, 3);
    return text;
}

juce::String PitchSimplifyDialog::strengthText() const
{
    // The strength is logarithmic: 0 gives 0.8 cents, 0.5 gives 2.5 and 1 gives 8.0, a tenfold
    // span.
    const double tolerance = 0.8 * std::pow (10.0, juce::jlimit (0.0, 1.0, settings.strength));
    return simplifyDecimals (tolerance, 1) + simplifyCent + " tolerance";
}

juce::String PitchSimplifyDialog::reachText() const
{
    if (timeSnapIndex == 0)
        return "time snap off";
    return "up to " + simplifyDecimals (settings.reachBeats, 3) + " beats";
}

// The preset within 0.01 of the strength, or -1 when none is; one arrow key step of 0.05 away from
// a preset puts its light out.
int PitchSimplifyDialog::litPreset() const noexcept
{
    for (int i = 0; i < 3; ++i)
        if (std::abs (settings.strength - simplifyPresetStrengths[i]) <= 0.01)
            return i;
    return -1;
}

void PitchSimplifyDialog::layOut()
{
    const float s = scale();
    const float W = (float) getWidth();
    // CX is where the controls start and CW their width, ending 18 units before the right edge. At
    // scale 1 and a width of 460, CX is 96 and CW is 346.
    const float IW = W - 36.0f * s, CX = 96.0f * s, CW = IW - 78.0f * s;
    closeRect = { W - 36.0f * s, 12.0f * s, 22.0f * s, 22.0f * s };
    simplifySplitRow ({ CX, 58.0f * s, CW - 92.0f * s, 24.0f * s }, 2, modeRects);
    curveFitRect = { W - 102.0f * s, 58.0f * s, 84.0f * s, 24.0f * s };
    simplifySplitRow ({ CX, 90.0f * s, CW, 24.0f * s }, 3, presetRects);
    strengthTrack = { CX, 126.0f * s, CW - 110.0f * s, 14.0f * s };
    advancedRect = { 18.0f * s, 150.0f * s, IW, 20.0f * s };
    if (advancedShown)
    {
        simplifySplitRow ({ CX, 176.0f * s, CW - 100.0f * s, 24.0f * s }, gridAvailable ? 6 : 5, quantizeRects);
        levelsRect = { W - 110.0f * s, 176.0f * s, 92.0f * s, 24.0f * s };
        simplifySplitRow ({ CX, 208.0f * s, CW, 24.0f * s }, 6, timeSnapRects);
        reachTrack = { CX, 242.0f * s, CW - 110.0f * s, 14.0f * s };
        buttonsY = 268.0f * s;
    }
    else
    {
        // Emptied so that rectangles from an earlier open state can't catch clicks meant for the
        // buttons, which move up into their place.
        quantizeRects = {};
        timeSnapRects = {};
        levelsRect = {};
        reachTrack = {};
        buttonsY = 176.0f * s;
    }
    applyRect = { W - 130.0f * s, buttonsY, 112.0f * s, 26.0f * s };
    cancelRect = { W - 250.0f * s, buttonsY, 112.0f * s, 26.0f * s };
}

void PitchSimplifyDialog::settingChanged()
{
    repaint();
    if (onChange)
        onChange();
}

void PitchSimplifyDialog::setSliderFromX (int which, float x)
{
    const auto& track = which == 1 ? strengthTrack : reachTrack;
    // The share of the track left of x, clamped so a drag past either end holds the limit. With a
    // track from 96 and 236 wide, x = 214 gives 0.5. The minimum width of 1 prevents a division by
    // zero.
    const double v = juce::jlimit (0.0, 1.0, (double) ((x - track.getX()) / std::max (track.getWidth(), 1.0f)));
    if (which == 1)
        settings.strength = v;
    else
    {
        reachFraction = v;
        // The reach is only a fraction here; settings need it converted for the chosen snap.
        updateReach();
    }
}

void PitchSimplifyDialog::mouseDown (const juce::MouseEvent& e)
{
    layOut();
    const auto p = e.position;
    sliderDrag = 0;
    windowDrag = false;
    if (closeRect.contains (p) || cancelRect.contains (p))
    {
        if (onCancel)
            onCancel();
        return;
    }
    if (applyRect.contains (p))
    {
        if (onApply)
            onApply();
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (modeRects[(size_t) i].contains (p))
        {
            settings.mode = i;
            notifyChanged();
            return;
        }
    for (int i = 0; i < 3; ++i)
        if (presetRects[(size_t) i].contains (p))
        {
            settings.strength = simplifyPresetStrengths[i];
            settingChanged();
            return;
        }
    if (curveFitRect.contains (p))
    {
        settings.curveFit = ! settings.curveFit;
        settingChanged();
        return;
    }
    if (advancedRect.contains (p))
    {
        // Flipped before the height is asked for, since preferredHeight reads it. No onChange
        // follows, as settings stay untouched.
        advancedShown = ! advancedShown;
        const int newHeight = preferredHeight (scale());
        int y = getY();
        if (auto* parent = getParentComponent())
            y = std::min (y, std::max (0, parent->getHeight() - newHeight - 10));
        setBounds (getX(), y, getWidth(), newHeight);
        layOut();
        repaint();
        return;
    }
    for (int i = 0; i < 6; ++i)
        if (quantizeRects[(size_t) i].contains (p))
        {
            // The last chip takes the owner's grid step; it has an area only while gridAvailable
            // is set.
            settings.quantizeStep = i < 5 ? simplifyQuantizeSteps[i] : gridStep;
            settingChanged();
            return;
        }
    if (levelsRect.contains (p))
    {
        settings.levelsOnly = ! settings.levelsOnly;
        settingChanged();
        return;
    }
    for (int i = 0; i < 6; ++i)
        if (timeSnapRects[(size_t) i].contains (p))
        {
            timeSnapIndex = i;
            updateReach();
            settingChanged();
            return;
        }
    if (simplifyOnTrack (strengthTrack, p) || simplifyOnTrack (reachTrack, p))
    {
        sliderDrag = simplifyOnTrack (strengthTrack, p) ? 1 : 2;
        // The value jumps to the pointer at once, so a plain click on the track works without a
        // drag.
        setSliderFromX (sliderDrag, p.x);
        settingChanged();
        return;
    }
    // Only the top 36 units move the dialog, and only where no control was hit.
    if (p.y < 36.0f * scale())
    {
        windowDrag = true;
        // Screen coordinates, because the dialog moves under the pointer and local ones would
        // shift with it. Grabbed at (500, 300) with the dialog at (100, 80), a pointer at (520,
        // 310) puts it at (120, 90).
        dragStartMouse = e.getScreenPosition();
        dragStartPosition = getPosition();
    }
}

void PitchSimplifyDialog::mouseDrag (const juce::MouseEvent& e)
{
    // The height of the pointer is ignored, so a slider keeps following after the pointer has left
    // its track.
    if (sliderDrag != 0)
    {
        setSliderFromX (sliderDrag, e.position.x);
        settingChanged();
        return;
    }
    if (windowDrag)
        setTopLeftPosition (dragStartPosition + (e.getScreenPosition() - dragStartMouse));
}

void PitchSimplifyDialog::mouseUp (const juce::MouseEvent&)
{
    sliderDrag = 0;
    windowDrag = false;
}

void PitchSimplifyDialog::mouseMove (const juce::MouseEvent& e)
{
    layOut();
    const auto p = e.position;
    bool pointing = closeRect.contains (p) || applyRect.contains (p) || cancelRect.contains (p) || curveFitRect.contains (p)
                    || levelsRect.contains (p) || advancedRect.contains (p) || simplifyOnTrack (strengthTrack, p) || simplifyOnTrack (reachTrack, p);
    for (const auto* row : { modeRects.data(), presetRects.data(), quantizeRects.data(), timeSnapRects.data() })
        for (int i = 0; i < 6 && ! pointing; ++i)
        {
            // The mode and preset rows have only 2 and 3 slots, so the loop must stop before
            // reading past them; unused slots of the longer rows are empty and never match.
            if ((row == modeRects.data() && i >= 2) || (row == presetRects.data() && i >= 3))
                break;
            pointing = row[i].contains (p);
        }
    setMouseCursor (pointing ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

bool PitchSimplifyDialog::keyPressed (const juce::KeyPress& key)
{
    if (tidykit::escapeOrReturn (key, onCancel, onApply))
        return true;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        const double step = code == juce::KeyPress::leftKey ? -0.05 : 0.05;
        // Clamped at the ends: 0.98 plus a step gives 1.0. Each step changes the tolerance by
        // about 12 percent.
        settings.strength = juce::jlimit (0.0, 1.0, settings.strength + step);
        notifyChanged();
        return true;
    }
    // Unhandled keys are reported as such, so JUCE can offer them to the parent components.
    return false;
}
} // namespace glimmerkey::dialogs
