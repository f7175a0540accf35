/*
 * Turns mouse gestures into one GrooveSettings value and hands it to the owner through callbacks.
 * layOut derives the hit rectangles from the size, scale and scope, and mouseDown,
 * mouseDoubleClick, tooltipAt and paint run it first, so what is drawn and what is hit agree. A
 * press on a knob stores its number, the pointer height and the value, and mouseDrag works from
 * those three until mouseUp clears them. Knobs count from 1 in dragMode, knobField and readout but
 * from 0 in the arrays, hence the i + 1 where the two meet.
 */
#include "dialogs/tidy/GrooveDialog.h"

#include "dialogs/tidy/TidyDialogKit.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
// One knob's tip, filled by position in the table below and passed on in the same order to
// formatKnobTooltip, so the field order matters.
struct GrooveKnobTip
{
    const char* description;
    const char* lowest;
    const char* highest;
    const char* note;
};

// In the knobs' order: SWING, TIGHTEN, ACCENT, TAIL.
const GrooveKnobTip grooveKnobTips[] = {
    { "How far the groove's offbeats move against the downbeats, which never move at all. This is the swing itself.",
      "-100% - offbeats land EARLY, the rushed or reverse feel (MPC 33)", "+150% - a hard shuffle well past the triplet (MPC 75)",
      "0 is straight and has a detent. +100% is the exact triplet, MPC 66 - the classic swing everything else is measured against. Double-click to reset." },
    { "What happens to notes that are NOT sitting exactly on the groove's grid - how strongly each one belongs to its nearest step.",
      "0% - the push is shared smoothly, so an off-grid note keeps a proportional amount of it (a true timeline warp)",
      "100% - a note anywhere inside a step takes that step's FULL push, which is how groove templates behave",
      "Only does anything on material that is already off the grid - on a perfectly quantized part the two ends look identical." },
    { "Velocity, the other half of groove: how hard the offbeats are played. Downbeats are never touched.",
      "-100% - offbeats duck away and the downbeats dominate", "+100% - offbeats are leant on, the pushed and syncopated feel",
      "Swing moves the offbeats, accent hits them harder. Together they are what most people actually mean by groove." },
    { "How much of a note's END travels with its start when the groove moves it.",
      "-100% - the end is pulled back a further step, finishing EARLIER than you played it: the shortest, most clipped reading of the note",
      "+100% - the end follows and the note keeps its length (the whole note simply slides)",
      "0 is the centre and has a detent: the end holds exactly where you played it, so a note pushed late is trimmed instead of overhanging the next one. Go negative on legato lines that still bleed at 0. Double-click to reset." },
};

// Indexed like knobBounds and grooveKnobTips; a reordering here has to be made in those, in
// knobField and in readout as well.
const char* const grooveKnobNames[] = { "SWING", "TIGHTEN", "ACCENT", "TAIL" };
} // namespace

float GrooveDialog::scale (const prefs::Preferences& preferences)
{
    return preferences.uiScaleFactor();
}

GrooveDialog::GrooveDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse)
    : preferences (preferencesToUse), themes (themesToUse)
{
    // The tooltip window gets the look explicitly as well as the dialog, and both are detached
    // again in the destructor.
    setLookAndFeel (&tipLookAndFeel);
    tooltipWindow.setLookAndFeel (&tipLookAndFeel);
    setWantsKeyboardFocus (true);
    // paint works out the hover highlights from the mouse position, so a redraw is needed whenever
    // the mouse enters, leaves or presses.
    setRepaintsOnMouseActivity (true);
}

GrooveDialog::~GrooveDialog()
{
    // The look is a member and dies before the Component base does, so both users must let go of
    // it here or they would hold a dangling pointer.
    tooltipWindow.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

// Joins the parts with blank lines around the Lowest and Highest pair, so a tip reads as three
// paragraphs.
juce::String GrooveDialog::formatKnobTooltip (const juce::String& description, const juce::String& lowest,
                                              const juce::String& highest, const juce::String& note)
{
    return description + "\n\nLowest:  " + lowest + "\nHighest:  " + highest + "\n\n" + note;
}

void GrooveDialog::layOut()
{
    const float s = scale();
    const float W = (float) getWidth(), H = (float) getHeight();
    // The dialog is kept on screen by the same share of itself at every scale.
    constrainer.setMinimumOnscreenAmounts ((int) (40.0f * s), (int) (60.0f * s), (int) (40.0f * s), (int) (60.0f * s));
    closeBounds = { W - 36.0f * s, 10.0f * s, 22.0f * s, 22.0f * s };
    cancelBounds = { W - 250.0f * s, H - 32.0f * s, 70.0f * s, 22.0f * s };
    // In selection scope Bake gets an empty rectangle, which contains no point: that alone
    // switches off its click and its tip. This is why layOut has to run again when the scope
    // changes.
    bakeBounds = inSelectionScope() ? juce::Rectangle<float>() : juce::Rectangle<float> (W - 172.0f * s, H - 32.0f * s, 70.0f * s, 22.0f * s);
    keepLiveBounds = { W - 94.0f * s, H - 32.0f * s, 80.0f * s, 22.0f * s };
    const float xs[] = { 34.0f, 146.0f, 258.0f, 370.0f };
    for (int i = 0; i < 4; ++i)
        knobBounds[(size_t) i] = { xs[i] * s, 126.0f * s, 58.0f * s, 58.0f * s };
    // The chips start at 120 and end 14 short of the right edge. At scale 1 and a width of 460
    // that leaves 326, so two chips of 163 each.
    const float chipsWidth = W - 134.0f * s;
    stepChipBounds = { juce::Rectangle<float> (120.0f * s, 80.0f * s, chipsWidth / 2.0f, 24.0f * s),
                       juce::Rectangle<float> (120.0f * s + chipsWidth / 2.0f, 80.0f * s, chipsWidth / 2.0f, 24.0f * s) };
    // Without a selection the old scope rectangles stay as they were, so readers must test
    // hasSelection first, as mouseDown and paint do.
    if (hasSelection)
        scopeChipBounds = { juce::Rectangle<float> (120.0f * s, 34.0f * s, chipsWidth / 2.0f, 24.0f * s),
                            juce::Rectangle<float> (120.0f * s + chipsWidth / 2.0f, 34.0f * s, chipsWidth / 2.0f, 24.0f * s) };
}

// Maps the 1-based knob number to its setting. Numbers outside 1 to 4 give nullptr, and the
// callers dereference the result unchecked, so they must rule out 0 beforehand.
float* GrooveDialog::knobField (int knob) noexcept
{
    switch (knob)
    {
        case 1: return &settings.swing;
        case 2: return &settings.tighten;
        case 3: return &settings.accent;
        case 4: return &settings.tail;
        default: return nullptr;
    }
}

// The common end of every settings edit here: the owner hears of the new values first, then the
// dialog redraws.
void GrooveDialog::changed()
{
    if (onChange)
        onChange (settings);
    repaint();
}

// Tests the targets in turn and returns at the first hit; only a press that misses them all starts
// moving the dialog.
void GrooveDialog::mouseDown (const juce::MouseEvent& e)
{
    layOut();
    const auto p = e.position;
    draggingDialog = false;
    dragMode = 0;
    if (closeBounds.contains (p) || cancelBounds.contains (p))
    {
        if (onCancel)
            onCancel();
        return;
    }
    if (bakeBounds.contains (p))
    {
        // A press on Bake with no notes is still consumed, so it does not fall through and drag
        // the dialog.
        if (hasNotes && onBake)
            onBake();
        return;
    }
    if (keepLiveBounds.contains (p))
    {
        if (onKeepLive)
            onKeepLive();
        return;
    }
    if (hasSelection)
        for (int i = 0; i < 2; ++i)
            if (scopeChipBounds[(size_t) i].contains (p))
            {
                const bool wanted = i == 1;
                // The owner is told only about a real change of scope; pressing the lit chip again
                // just repaints.
                if (wanted != selectionScope)
                {
                    selectionScope = wanted;
                    // Bake appears or vanishes with the scope, so the rectangles are brought up to
                    // date before the owner's callback runs.
                    layOut();
                    if (onScopeChanged)
                        onScopeChanged (wanted);
                }
                repaint();
                return;
            }
    for (int i = 0; i < 2; ++i)
        if (stepChipBounds[(size_t) i].contains (p))
        {
            // 2 steps per beat are eighths, 4 are sixteenths.
            settings.stepsPerBeat = i == 0 ? 2 : 4;
            changed();
            return;
        }
    // Knobs can be grabbed 8 units outside their edge. They are 58 wide and 112 apart, so the
    // grown areas still leave 38 between them and a point never belongs to two.
    const float grow = 8.0f * scale();
    for (int i = 0; i < 4; ++i)
        if (knobBounds[(size_t) i].expanded (grow).contains (p))
        {
            dragMode = i + 1;
            dragStartY = p.y;
            // The value at the press is kept because mouseDrag computes from it, not from the last
            // value.
            dragStartValue = *knobField (dragMode);
            return;
        }
    draggingDialog = true;
    dragger.startDraggingComponent (this, e);
}

void GrooveDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingDialog)
    {
        dragger.dragComponent (this, e, &constrainer);
        return;
    }
    if (dragMode == 0)
        return;
    // Upward travel in unscaled units, so a knob feels the same at each scale from 0.5 up: 100
    // pixels at scale 2 count as 50. The floor of 0.5 also keeps the division away from zero.
    const float d = (dragStartY - e.position.y) / std::max (scale(), 0.5f);
    // Values nearer to zero than the width become exactly zero. Since the start value is
    // untouched, pulling further leaves the detent instead of sticking in it.
    const auto detent = [] (float v, float width) { return std::abs (v) < width ? 0.0f : v; };
    float& field = *knobField (dragMode);
    switch (dragMode)
    {
        // All the rates cover the full range in 125 units: 2.5 / 0.02 for SWING, 1 / 0.008 for
        // TIGHTEN, 2 / 0.016 for the others. From 0, one unit of swing gives 0.02 and snaps back
        // to 0, two give 0.04 and hold.
        case 1: field = detent (juce::jlimit (-1.0f, 1.5f, dragStartValue + d * 0.02f), 0.025f); break;
        case 2: field = juce::jlimit (0.0f, 1.0f, dragStartValue + d * 0.008f); break;
        default: field = detent (juce::jlimit (-1.0f, 1.0f, dragStartValue + d * 0.016f), 0.03f); break;
    }
    changed();
}

void GrooveDialog::mouseUp (const juce::MouseEvent&)
{
    dragMode = 0;
    draggingDialog = false;
}

// Resets the knob under the pointer to 0, which is neutral for SWING, ACCENT and TAIL and the
// lowest end for TIGHTEN.
void GrooveDialog::mouseDoubleClick (const juce::MouseEvent& e)
{
    layOut();
    const float grow = 8.0f * scale();
    for (int i = 0; i < 4; ++i)
        if (knobBounds[(size_t) i].expanded (grow).contains (e.position))
        {
            *knobField (i + 1) = 0.0f;
            // Ends a knob drag still in force, so a further move cannot overwrite the zero.
            dragMode = 0;
            changed();
            return;
        }
}

bool GrooveDialog::keyPressed (const juce::KeyPress& key)
{
    // The keys end in the same callbacks as the Cancel and Keep live buttons.
    return tidykit::escapeOrReturn (key, onCancel, onKeepLive);
}

// Called by the tooltip window; the lookup itself takes a point, so it also works without a real
// mouse.
juce::String GrooveDialog::getTooltip()
{
    return tooltipAt (getMouseXYRelative().toFloat());
}

juce::String GrooveDialog::tooltipAt (juce::Point<float> p)
{
    layOut();
    if (closeBounds.contains (p) || cancelBounds.contains (p))
        return "Close and put everything back (Esc)";
    if (keepLiveBounds.contains (p))
        return "Keep the groove running: the grid stays swung, notes sit in the pocket, and new notes are born in it. Re-open any time to change or remove it.";
    if (bakeBounds.contains (p))
        return hasNotes ? "Bake: the notes stay exactly where they are and the groove is forgotten, so the grid springs back to straight and the notes carry the feel themselves."
                        : "Nothing to bake yet - there are no notes on the roll. The groove still runs on the grid, and anything you draw is born in it.";
    if (stepChipBounds[0].contains (p))
        return "Swing the 8th offbeats - the jazz and shuffle feel. Applying 8th swing to a 16th part is the classic mistake: it sounds like someone tripping over.";
    if (stepChipBounds[1].contains (p))
        return "Swing the 16ths - what MPC, Maschine and FL swing by default, and where modern bounce lives";
    const float grow = 8.0f * scale();
    // The grown knob areas do not overlap, so the order of this list has no effect on the result.
    for (int knob : { 0, 3, 2, 1 }) // SWING, TAIL, ACCENT, TIGHTEN
        if (knobBounds[(size_t) knob].expanded (grow).contains (p))
        {
            const auto& t = grooveKnobTips[knob];
            return formatKnobTooltip (t.description, t.lowest, t.highest, t.note);
        }
    // An empty string means no tip, which is what the scope chips and the background give.
    return {};
}

// The flag is true for the three knobs that can go below zero and false for TIGHTEN, which starts
// at 0. Any number other than 1 to 3 reads as TAIL.
juce::String GrooveDialog::readout (int knob) const
{
    switch (knob)
    {
        case 1: return tidykit::percentText (settings.swing, true);
        case 2: return tidykit::percentText (settings.tighten, false);
        case 3: return tidykit::percentText (settings.accent, true);
        default: return tidykit::percentText (settings.tail, true);
    }
}

juce::String GrooveDialog::swingCaption() const
{
    if (std::abs (settings.swing) <= 0.001f)
        return "straight";
    // 50 puts the offbeat halfway through its pair and 66.7 at two thirds, the triplet, so a swing
    // of 1 adds 100 / 6. Swing 0.5 reads 58.3, 1.5 reads 75.0 and -1 reads 33.3.
    return juce::String::charToString ((juce::juce_wchar) 0x2248) + " MPC " + juce::String (50.0 + settings.swing * 100.0 / 6.0, 1);
}

void GrooveDialog::paint (juce::Graphics& g)
{
    layOut();
    const float s = scale();
    const float W = (float) getWidth(), H = (float) getHeight();
    const tidykit::Units u { s, 1.0f, themes.accent() };
    // With the mouse elsewhere the point is set far outside, so no rectangle contains it and
    // nothing is drawn as hovered.
    const auto mouse = isMouseOver (true) ? getMouseXYRelative().toFloat() : juce::Point<float> (-1.0e6f, -1.0e6f);
    const auto hovered = [&mouse] (const std::array<juce::Rectangle<float>, 2>& chips) {
        return chips[0].contains (mouse) ? 0 : chips[1].contains (mouse) ? 1 : -1;
    };
    // Takes unscaled units and returns pixels; W and H are pixels already and must not pass
    // through it.
    const auto box = [s] (float x, float y, float w, float h) { return juce::Rectangle<float> (x * s, y * s, w * s, h * s); };

    tidykit::drawBackground (g, getLocalBounds().toFloat());
    tidykit::drawTitleBar (g, u, box (14.0f, 10.0f, 200.0f, 24.0f).toNearestInt().toFloat(), "Groove",
                           { W / 2.0f - 11.0f * s, 7.0f * s }, closeBounds, closeBounds.contains (mouse));
    if (hasSelection)
    {
        tidykit::drawSectionLabel (g, u, box (14.0f, 40.0f, 160.0f, 15.0f), "APPLY TO");
        tidykit::drawSegmentRow (g, u, scopeChipBounds[0].getPosition(), scopeChipBounds[0].getWidth(),
                                 { "Whole track", juce::String (selectionLabel) }, selectionScope ? 1 : 0, -1, hovered (scopeChipBounds),
                                 scopeChipBounds.data());
    }
    else
    {
        g.setFont (u.plain (11.0f));
        g.setColour (u.accent);
        // The width is set afterwards because it comes from W, which is already in pixels.
        g.drawText ("Applies to every note on this track  |  Bake writes it in", box (14.0f, 40.0f, 0.0f, 14.0f).withWidth (W - 28.0f * s),
                    juce::Justification::centredLeft, false);
    }
    tidykit::drawDoubleRule (g, u, 14.0f * s, W - 14.0f * s, 74.0f * s);
    tidykit::drawSectionLabel (g, u, box (14.0f, 82.0f, 160.0f, 15.0f), "SWING");
    // Any step count other than 2 lights the 1/16 chip.
    tidykit::drawSegmentRow (g, u, stepChipBounds[0].getPosition(), stepChipBounds[0].getWidth(), { "1/8 pairs", "1/16 pairs" },
                             settings.stepsPerBeat == 2 ? 0 : 1, -1, hovered (stepChipBounds), stepChipBounds.data());
    tidykit::drawDoubleRule (g, u, 14.0f * s, W - 14.0f * s, 118.0f * s);

    // Brings each setting to the 0 to 1 range of the knob drawing. Swing spans -1 to 1.5, so a
    // swing of 1 becomes 2 / 2.5 = 0.8; an accent of -1 becomes 0.
    const float values[] = { juce::jlimit (0.0f, 1.0f, (settings.swing + 1.0f) / 2.5f), settings.tighten,
                             settings.accent * 0.5f + 0.5f, settings.tail * 0.5f + 0.5f };
    // Where a setting of zero lands under the same mapping: (0 + 1) / 2.5 = 0.4 for SWING, 0 for
    // TIGHTEN and 0.5 for the other two. Change a range above and its centre must follow.
    const float centres[] = { 0.4f, 0.0f, 0.5f, 0.5f };
    for (int i = 0; i < 4; ++i)
    {
        const auto knob = knobBounds[(size_t) i];
        tidykit::drawKnob (g, u, knob, values[i], centres[i]);
        g.setFont (u.semiBold (12.0f));
        g.setColour (juce::Colours::white);
        // The reading sits inside the knob: 148 to 162 shares its middle, 155, with the knob's 126
        // to 184.
        g.drawText (readout (i + 1), juce::Rectangle<float> (knob.getX(), 148.0f * s, 58.0f * s, 14.0f * s), juce::Justification::centred, false);
        g.setFont (u.plain (11.5f));
        g.setColour (u.accent);
        g.drawText (grooveKnobNames[i], juce::Rectangle<float> (knob.getX() - 12.0f * s, 188.0f * s, 82.0f * s, 14.0f * s),
                    juce::Justification::centred, false);
    }
    g.setFont (u.plain (10.0f));
    g.setColour (juce::Colour (0xff64748b));
    g.drawText (swingCaption(), box (14.0f, 203.0f, 98.0f, 13.0f), juce::Justification::centred, false);

    if (hasChops)
    {
        g.setFont (u.plain (10.0f));
        g.setColour (juce::Colour (0xbff59e0b));
        // The text ends at W - 254, 4 units before the Cancel button.
        g.drawText ("Chops keep their own slice timing", juce::Rectangle<float> (14.0f * s, H - 30.0f * s, W - 268.0f * s, 18.0f * s),
                    juce::Justification::centredLeft, false);
    }
    tidykit::drawButton (g, u, cancelBounds, "Cancel", tidykit::ButtonKind::secondary, cancelBounds.contains (mouse));
    if (! inSelectionScope())
        tidykit::drawButton (g, u, bakeBounds, "Bake", hasNotes ? tidykit::ButtonKind::secondary : tidykit::ButtonKind::disabled,
                             bakeBounds.contains (mouse));
    // One rectangle and one callback, onKeepLive, serve both labels; only the wording and the
    // button style depend on the scope.
    const bool applyLabel = inSelectionScope();
    tidykit::drawButton (g, u, keepLiveBounds, applyLabel ? "Apply" : "Keep live",
                         (applyLabel && ! hasNotes) ? tidykit::ButtonKind::disabled : tidykit::ButtonKind::primary,
                         keepLiveBounds.contains (mouse));
}
} // namespace glimmerkey::dialogs
