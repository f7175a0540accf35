/*
 * Shows the quantize panel and turns presses on its pills and drags on its two knobs into changes
 * of `settings`. Layout, hit tests and drawing share one set of rectangles in unscaled units:
 * layOut() fills them, unscaled() converts the mouse to them and paint() scales the graphics to
 * match. The rectangles are stale until layOut() runs, so painting, presses and tooltip lookups
 * each start with it. An edit goes through changed(), which hands the settings to onChange and
 * repaints. Apply and cancel just call their callbacks and leave `settings` as it is.
 */
#include "dialogs/tidy/QuantizeDialog.h"

#include "dialogs/tidy/TidyDialogKit.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
const juce::StringArray quantizeGridLabels { "Auto", "1/4", "1/8", "1/16", "1/32" };
const juce::StringArray quantizeTupletLabels { "Str", "Trip", "Auto" };
const juce::StringArray quantizeAnchorLabels { "None", "Middle", "End" };
// Indexed by pill. The values count divisions per quarter note, so 1/4 is 1 and 1/16 is 4. Entry 0
// fills the place of Auto, which is kept as a flag and not as a grid; pillForGrid() is the way
// back.
constexpr int quantizeGridForPill[] = { 0, 1, 2, 4, 8 };

tidykit::Units quantizeUnits (float scale, juce::Colour accent)
{
    return { 1.0f, scale, accent };
}

// Measures each label in both font weights, so a pill keeps its width when the weight changes. A
// widest label of 31.2 rounds up to 32 and gives a pill of 52.
float quantizePillWidth (const tidykit::Units& u, const juce::StringArray& labels)
{
    float widest = 0.0f;
    for (const auto& label : labels)
        widest = std::max ({ widest, u.plain (12.5f).getStringWidthFloat (label), u.semiBold (12.5f).getStringWidthFloat (label) });
    return std::ceil (widest) + 20.0f;
}

// The midpoint wins if both flags are set.
int quantizeSelectedAnchor (const engines::QuantizeSettings& s) noexcept
{
    return s.anchorMid ? 1 : s.anchorEnd ? 2 : 0;
}

juce::String quantizeGridTip (int pill, bool ends)
{
    const juce::String what = ends ? "ends" : "starts";
    if (pill == 0)
        return "One division inferred for all " + what + " - the coarsest that explains them. The ringed pill shows what it picked.";
    return "Pull note " + what + " to " + quantizeGridLabels[pill] + " gridlines";
}
} // namespace

// The floor of 0.5 also keeps the divisions in unscaled() and layOut() clear of zero: a preference
// of 0.3 gives 0.5.
float QuantizeDialog::scaleFactor (const prefs::Preferences& preferences)
{
    return std::max (preferences.uiScaleFactor(), 0.5f);
}

float QuantizeDialog::scaleFactor() const
{
    return scaleFactor (preferences);
}

// Turns a stored grid back into its pill, 4 into pill 3 for example. Any value other than 1, 2 or
// 4 lands on pill 4, labelled 1/32.
int QuantizeDialog::pillForGrid (int grid) noexcept
{
    return grid == 1 ? 1 : grid == 2 ? 2 : grid == 4 ? 3 : 4;
}

QuantizeDialog::QuantizeDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse)
    : preferences (preferencesToUse), themes (themesToUse)
{
    setLookAndFeel (&tipLookAndFeel);
    tooltipWindow.setLookAndFeel (&tipLookAndFeel);
    setWantsKeyboardFocus (true);
    // Hover is worked out inside paint(), so mouse movement has to bring on a repaint.
    setRepaintsOnMouseActivity (true);
    // The order is top, left, bottom, right: 40 pixels stay in view when dragged off the top or
    // bottom, 60 off a side.
    constrainer.setMinimumOnscreenAmounts (40, 60, 40, 60);
}

QuantizeDialog::~QuantizeDialog()
{
    // JUCE expects a look and feel to be out of use before it is destroyed, and this body runs
    // before the members go.
    tooltipWindow.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

juce::Point<float> QuantizeDialog::unscaled (juce::Point<float> pixels) const
{
    return pixels / scaleFactor();
}

void QuantizeDialog::layOut()
{
    const float k = scaleFactor();
    const float W = (float) getWidth() / k, H = (float) getHeight() / k;
    gridPillWidth = quantizePillWidth (quantizeUnits (k, themes.accent()), quantizeGridLabels);
    tupletPillWidth = quantizePillWidth (quantizeUnits (k, themes.accent()), quantizeTupletLabels);
    anchorPillWidth = quantizePillWidth (quantizeUnits (k, themes.accent()), quantizeAnchorLabels);
    // The tuplet row sits at the right margin unless the grid pills need the space. With pill
    // widths of 52 and 44, W 640 puts it at 492; W 560 would give 412, so the minimum of 442 wins.
    // That minimum leaves 76 units after the grid row, enough for the TUPLET label that paint()
    // starts 60 before the pills.
    tupletX = std::max (W - 16.0f - 3.0f * tupletPillWidth, 5.0f * gridPillWidth + 182.0f);

    closeBounds = { W - 38.0f, 10.0f, 22.0f, 22.0f };
    cancelBounds = { W - 178.0f, H - 38.0f, 76.0f, 22.0f };
    applyBounds = { W - 94.0f, H - 38.0f, 78.0f, 22.0f };
    for (int i = 0; i < 5; ++i)
    {
        startPillBounds[(size_t) i] = { 106.0f + (float) i * gridPillWidth, 64.0f, gridPillWidth, 24.0f };
        endPillBounds[(size_t) i] = { 106.0f + (float) i * gridPillWidth, 98.0f, gridPillWidth, 24.0f };
    }
    for (int i = 0; i < 3; ++i)
    {
        tupletPillBounds[(size_t) i] = { tupletX + (float) i * tupletPillWidth, 64.0f, tupletPillWidth, 24.0f };
        anchorPillBounds[(size_t) i] = { 106.0f + (float) i * anchorPillWidth, 219.0f, anchorPillWidth, 24.0f };
    }
    // paint() writes the value and the name at fixed heights of 162 and 199, which have to move
    // along with these boxes.
    knobBounds = { juce::Rectangle<float> (106.0f, 142.0f, 54.0f, 54.0f), juce::Rectangle<float> (238.0f, 142.0f, 54.0f, 54.0f) };
}

void QuantizeDialog::changed()
{
    if (onChange)
        onChange (settings);
    repaint();
}

// The first match wins: buttons, then pills, then knobs, and a press anywhere else drags the
// dialog. Both drag states are cleared before the tests, so a press on a button or pill leaves
// mouseDrag() nothing to do.
void QuantizeDialog::mouseDown (const juce::MouseEvent& e)
{
    layOut();
    const auto p = unscaled (e.position);
    draggingDialog = false;
    dragMode = 0;
    if (closeBounds.contains (p) || cancelBounds.contains (p))
    {
        if (onCancel)
            onCancel();
        return;
    }
    if (applyBounds.contains (p))
    {
        if (onApply)
            onApply();
        return;
    }
    if (startPillBounds[0].contains (p))
    {
        // Auto sets its flag and keeps the last explicit startGrid; the other pills clear the flag
        // again.
        settings.startGridAuto = true;
        changed();
        return;
    }
    if (endPillBounds[0].contains (p))
    {
        settings.endGridAuto = true;
        changed();
        return;
    }
    for (int i = 1; i < 5; ++i)
    {
        if (startPillBounds[(size_t) i].contains (p))
        {
            settings.startGridAuto = false;
            settings.startGrid = quantizeGridForPill[i];
            changed();
            return;
        }
        if (endPillBounds[(size_t) i].contains (p))
        {
            settings.endGridAuto = false;
            settings.endGrid = quantizeGridForPill[i];
            changed();
            return;
        }
    }
    for (int i = 0; i < 3; ++i)
        if (tupletPillBounds[(size_t) i].contains (p))
        {
            settings.tupletMode = i;
            changed();
            return;
        }
    for (int i = 0; i < 3; ++i)
        if (anchorPillBounds[(size_t) i].contains (p))
        {
            // Writing both flags keeps them exclusive, and None clears both.
            settings.anchorMid = i == 1;
            settings.anchorEnd = i == 2;
            changed();
            return;
        }
    // A knob takes presses up to 8 units outside its box, a square of 70 around the 54.
    // tooltipAt() uses the same reach.
    for (int i = 0; i < 2; ++i)
        if (knobBounds[(size_t) i].expanded (8.0f).contains (p))
        {
            dragMode = i + 1;
            // Kept in pixels, unlike p, because mouseDrag() divides the distance by the scale
            // itself.
            dragStartY = e.position.y;
            dragStartValue = i == 0 ? settings.startStrength : settings.endStrength;
            return;
        }
    draggingDialog = true;
    dragger.startDraggingComponent (this, e);
}

void QuantizeDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingDialog)
    {
        dragger.dragComponent (this, e, &constrainer);
        return;
    }
    if (dragMode == 0)
        return;
    // Measured from the press and not from the last event, so clamping adds up no error. Upward
    // raises the value and 125 units cover the whole range: 50 pixels add 0.4 at scale 1 and 0.2
    // at scale 2.
    const float v = juce::jlimit (0.0f, 1.0f, dragStartValue + (dragStartY - e.position.y) / scaleFactor() * 0.008f);
    (dragMode == 1 ? settings.startStrength : settings.endStrength) = v;
    changed();
}

void QuantizeDialog::mouseUp (const juce::MouseEvent&)
{
    dragMode = 0;
    draggingDialog = false;
}

bool QuantizeDialog::keyPressed (const juce::KeyPress& key)
{
    return tidykit::escapeOrReturn (key, onCancel, onApply);
}

juce::String QuantizeDialog::getTooltip()
{
    return tooltipAt (unscaled (getMouseXYRelative().toFloat()));
}

juce::String QuantizeDialog::tooltipAt (juce::Point<float> p)
{
    layOut();
    if (closeBounds.contains (p) || cancelBounds.contains (p))
        return "Close and restore everything (Esc)";
    if (applyBounds.contains (p))
        return "Commit as one undo step (Enter)";
    for (int i = 0; i < 5; ++i)
        if (startPillBounds[(size_t) i].contains (p))
            return quantizeGridTip (i, false);
    for (int i = 0; i < 5; ++i)
        if (endPillBounds[(size_t) i].contains (p))
            return quantizeGridTip (i, true);
    static const char* tupletTips[] = {
        "Straight subdivisions only", "Triplet subdivisions only",
        "Each note picks straight or triplet. Straight is favoured - triplets only win when clearly closer."
    };
    for (int i = 0; i < 3; ++i)
        if (tupletPillBounds[(size_t) i].contains (p))
            return tupletTips[i];
    if (knobBounds[0].expanded (8.0f).contains (p))
        return "Moves the whole note toward the grid by its start. A note that scoops into its pitch anchors on the arrival. 100% lands exactly on the line.";
    if (knobBounds[1].expanded (8.0f).contains (p))
        return "Additionally pulls the note's END to the END GRID above, stretching the note. Ends usually want a finer grid than starts. Start 0 + End up = only the tails move.";
    static const char* anchorTips[] = {
        "Anchor nothing: the whole note slides to the grid, keeping the length it was played with.",
        "Anchor each note's midpoint where it sits. Pull the start and the first half stretches to fit while the second half stays exactly as played - and the mirror for the end.",
        "Anchor the end wherever the END knob put it. The start still moves and the note stretches, but the end no longer rides along with it."
    };
    for (int i = 0; i < 3; ++i)
        if (anchorPillBounds[(size_t) i].contains (p))
            return anchorTips[i];
    // An empty text shows no tooltip, as over the background.
    return {};
}

void QuantizeDialog::paint (juce::Graphics& g)
{
    layOut();
    const float k = scaleFactor();
    const float W = (float) getWidth() / k, H = (float) getHeight() / k;
    const auto u = quantizeUnits (k, themes.accent());
    const auto mouse = isMouseOver (true) ? unscaled (getMouseXYRelative().toFloat()) : juce::Point<float> (-1.0e6f, -1.0e6f);
    const auto hoveredIn = [&mouse] (const auto& boxes) {
        for (int i = 0; i < (int) boxes.size(); ++i)
            if (boxes[(size_t) i].contains (mouse))
                return i;
        return -1;
    };

    // From here on coordinates are unscaled units, so W by H fills the whole component.
    g.addTransform (juce::AffineTransform::scale (k));
    tidykit::drawBackground (g, { 0.0f, 0.0f, W, H });
    tidykit::drawTitleBar (g, u, { 16.0f, 10.0f, 200.0f, 24.0f }, "Quantize", { W / 2.0f - 11.0f, 7.0f }, closeBounds,
                           closeBounds.contains (mouse));
    g.setFont (u.plain (11.0f));
    g.setColour (u.accent);
    g.drawText ("Live preview on selection  |  Shift+Q opens this  |  Q repeats it", juce::Rectangle<float> (16.0f, 36.0f, W - 32.0f, 14.0f),
                juce::Justification::centredLeft, false);
    tidykit::drawDoubleRule (g, u, 16.0f, W - 16.0f, 58.0f);

    tidykit::drawSectionLabel (g, u, { 16.0f, 64.0f, 160.0f, 24.0f }, "START GRID");
    const int startSel = settings.startGridAuto ? 0 : pillForGrid (settings.startGrid);
    // With Auto on, pill 0 is selected and the inferred grid is ringed: an inferredStartGrid of 4
    // rings pill 3, 1/16. An explicit choice passes -1 for no ring.
    const int startRing = settings.startGridAuto ? pillForGrid (inferredStartGrid) : -1;
    tidykit::drawSegmentRow (g, u, { 106.0f, 64.0f }, gridPillWidth, quantizeGridLabels, startSel, startRing, hoveredIn (startPillBounds),
                             startPillBounds.data());
    tidykit::drawSectionLabel (g, u, { tupletX - 60.0f, 64.0f, 48.0f, 24.0f }, "TUPLET");
    // The clamp keeps a tupletMode outside 0..2 on one of the three labels.
    tidykit::drawSegmentRow (g, u, { tupletX, 64.0f }, tupletPillWidth, quantizeTupletLabels, juce::jlimit (0, 2, settings.tupletMode), -1,
                             hoveredIn (tupletPillBounds), tupletPillBounds.data());
    tidykit::drawSectionLabel (g, u, { 16.0f, 98.0f, 160.0f, 24.0f }, "END GRID");
    const int endSel = settings.endGridAuto ? 0 : pillForGrid (settings.endGrid);
    const int endRing = settings.endGridAuto ? pillForGrid (inferredEndGrid) : -1;
    tidykit::drawSegmentRow (g, u, { 106.0f, 98.0f }, gridPillWidth, quantizeGridLabels, endSel, endRing, hoveredIn (endPillBounds),
                             endPillBounds.data());
    tidykit::drawDoubleRule (g, u, 16.0f, W - 16.0f, 132.0f);

    const float values[] = { settings.startStrength, settings.endStrength };
    const char* names[] = { "START", "END" };
    // The index matches knobBounds: 0 is the start knob and 1 the end knob, which mouseDown()
    // stores as dragMode 1 and 2.
    for (int i = 0; i < 2; ++i)
    {
        const auto box = knobBounds[(size_t) i];
        tidykit::drawKnob (g, u, box, values[i], 0.0f);
        g.setFont (u.semiBold (12.0f));
        g.setColour (juce::Colours::white);
        g.drawText (tidykit::percentText (values[i], false), juce::Rectangle<float> (box.getX(), 162.0f, 54.0f, 14.0f),
                    juce::Justification::centred, false);
        g.setFont (u.plain (11.5f));
        g.setColour (u.accent);
        g.drawText (names[i], juce::Rectangle<float> (box.getX() - 12.0f, 199.0f, 78.0f, 14.0f), juce::Justification::centred, false);
    }

    tidykit::drawSectionLabel (g, u, { 16.0f, 219.0f, 160.0f, 24.0f }, "ANCHOR");
    // The origin repeats the 106 and 219 of anchorPillBounds in layOut(), so the drawn pills and
    // their hit boxes agree.
    tidykit::drawSegmentRow (g, u, { 106.0f, 219.0f }, anchorPillWidth, quantizeAnchorLabels, quantizeSelectedAnchor (settings), -1,
                             hoveredIn (anchorPillBounds), anchorPillBounds.data());

    tidykit::drawButton (g, u, cancelBounds, "Cancel", tidykit::ButtonKind::secondary, cancelBounds.contains (mouse));
    tidykit::drawButton (g, u, applyBounds, "Apply", tidykit::ButtonKind::primary, applyBounds.contains (mouse));
}
} // namespace glimmerkey::dialogs
