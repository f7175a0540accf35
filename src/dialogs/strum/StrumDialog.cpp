/*
 * Edits the settings of a strum: a curve, an amount of time, a direction and an end mode. Curve
 * edits, slider moves and clicks change the dialog's fields or the canvas and report through
 * changed(), which passes no data, so the listener reads the state back from the dialog. The
 * direction, length and end mode segments are not child components: resized() sets their
 * rectangles, paint() draws them through drawSegments() and mouseDown() tests clicks against the
 * same rectangles. The slider and the length chips both write amountBeats, and amountIsCustom
 * records which of them did so last.
 */
#include "dialogs/strum/StrumDialog.h"

#include "dialogs/widgets/BeatTimeText.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
float strumScale (const prefs::Preferences& preferences)
{
    return preferences.uiScaleFactor();
}

// Shortens the preset table: only time and value are given for each point, and the rest of
// PitchPoint is left at its defaults.
std::vector<model::PitchPoint> polyline (std::initializer_list<std::pair<double, double>> points)
{
    std::vector<model::PitchPoint> out;
    for (const auto& [t, v] : points)
        out.push_back ({ t, v });
    return out;
}

// Built once and returned by reference, with the index clamped to 0 to 2. The curves run from -1
// at time 0 to 0 at time 1.
const std::vector<model::PitchPoint>& presetCurve (int i)
{
    static const std::vector<model::PitchPoint> curves[] = { polyline ({ { 0, -1 }, { 1, 0 } }),
                                                             polyline ({ { 0, -1 }, { 0.5, -0.75 }, { 0.8, -0.35 }, { 1, 0 } }),
                                                             polyline ({ { 0, -1 }, { 0.2, -0.35 }, { 0.5, -0.1 }, { 1, 0 } }) };
    return curves[juce::jlimit (0, 2, i)];
}

// Same order as presetCurve(), since button i uses both. The icons have their own points, more of
// them than the curves, and serve only as pictures.
const std::vector<juce::Point<float>>& presetIcon (int i)
{
    static const std::vector<juce::Point<float>> icons[] = {
        { { 0.0f, -1.0f }, { 1.0f, 0.0f } },
        { { 0.0f, -1.0f }, { 0.25f, -0.9f }, { 0.5f, -0.7f }, { 0.75f, -0.3f }, { 1.0f, 0.0f } },
        { { 0.0f, -1.0f }, { 0.25f, -0.3f }, { 0.5f, -0.1f }, { 0.75f, -0.02f }, { 1.0f, 0.0f } },
    };
    return icons[juce::jlimit (0, 2, i)];
}

// Multiplies the colour channels and keeps the alpha. Results are cut to whole numbers, so 200 at
// two thirds becomes 133. k must stay between 0 and 1, because a larger product may not fit in the
// eight bits of a channel.
juce::Colour scaledBy (juce::Colour c, float k)
{
    return juce::Colour ((juce::uint8) (c.getRed() * k), (juce::uint8) (c.getGreen() * k), (juce::uint8) (c.getBlue() * k), c.getAlpha());
}
} // namespace

// Lengths in beats, in the order of the chip labels in paint(): "1/32" is 0.03125 and "1" is a
// whole beat. mouseDown() turns a click position straight into an index here, so the count must
// match the six equal parts of chipsRect.
const std::array<double, 6>& StrumDialog::chipBeats()
{
    static const std::array<double, 6> beats { 0.03125, 0.0625, 0.125, 0.25, 0.5, 1.0 };
    return beats;
}

// The curve and widgets get their first values here, while the amount is also announced later,
// through the message loop. The owner therefore has time to set onChange after construction.
StrumDialog::StrumDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse, const prefs::ShortcutRegistry& shortcutsToUse)
    : preferences (preferencesToUse), themes (themesToUse), shortcuts (shortcutsToUse)
{
    curveCanvas.linkEnds = false;
    curveCanvas.gridColumns = 8;
    curveCanvas.gridRows = 4;
    curveCanvas.curveColour = themes.accent();
    // Comes before onChange is assigned, so loading the first preset can't reach changed() during
    // construction.
    curveCanvas.setPoints (presetCurve (0));
    curveCanvas.onChange = [this] { changed(); };
    addAndMakeVisible (curveCanvas);
    for (int i = 0; i < 3; ++i)
    {
        auto& b = curvePresetButtons[(size_t) i];
        b.iconPoints = presetIcon (i);
        b.selected = i == 0;
        b.onClick = [this, i] {
            for (int k = 0; k < 3; ++k)
            {
                curvePresetButtons[(size_t) k].selected = k == i;
                curvePresetButtons[(size_t) k].repaint();
            }
            curveCanvas.setPoints (presetCurve (i));
        };
        addAndMakeVisible (b);
    }
    amountLabel.setFont (uikit::uiFont (15.0f));
    amountLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    timeLabel.setFont (uikit::uiFont (15.0f));
    timeLabel.setColour (juce::Label::textColourId, themes.accent());
    timeLabel.setJustificationType (juce::Justification::centredRight);
    amountSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    amountSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    amountSlider.setLookAndFeel (&sliderLookAndFeel);
    amountSlider.setRange (0.03125, 2.0, 0.03125);
    // A length from the slider counts as custom even if it equals a chip's, and then no chip is
    // lit. The label is refreshed before the listener is told.
    amountSlider.onValueChange = [this] {
        amountBeats = amountSlider.getValue();
        amountIsCustom = true;
        updateTimeLabel();
        changed();
    };
    // Announced once the owner has wired the dialog: its first preview.
    amountSlider.setValue (0.125, juce::sendNotificationAsync);
    applyButton.setLabel ("Apply");
    applyButton.setAccentColour (juce::Colour (0xff22c55e));
    cancelButton.setLabel ("Cancel");
    cancelButton.setAccentColour (juce::Colour (0xffef4444));
    applyButton.onClick = [this] { if (onApply) onApply(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
    // The casts give the list one element type; without them the label, slider and button pointers
    // could not share it.
    for (juce::Component* c : { (juce::Component*) &amountLabel, (juce::Component*) &timeLabel, (juce::Component*) &amountSlider,
                                (juce::Component*) &applyButton, (juce::Component*) &cancelButton })
        addAndMakeVisible (c);
    // Fills the label at once instead of leaving it blank until the slider's delayed notification
    // arrives.
    updateTimeLabel();
}

// The slider refers to sliderLookAndFeel without owning it, so the link is cut before the members
// are destroyed.
StrumDialog::~StrumDialog()
{
    amountSlider.setLookAndFeel (nullptr);
}

// Fields must hold their new values before this is called, since the listener gets no arguments
// and has to read them from the dialog.
void StrumDialog::changed()
{
    if (onChange)
        onChange();
}

juce::String StrumDialog::timeText (double beats, double bpm)
{
    return beatTimeText (beats, bpm);
}

// Needed after any change to amountBeats or tempoBpm, as the text is not bound to them. The
// repaint also brings the lit chip up to date.
void StrumDialog::updateTimeLabel()
{
    timeLabel.setText (timeText (amountBeats, tempoBpm), juce::dontSendNotification);
    repaint();
}

// Stacks the rows downwards from a fixed header of 64. At scale 1 the canvas starts at 102, the
// separators lie at 218, 264 and 310, and the buttons run from 360 to 396. The height is neither
// read nor set here, so whoever sizes the dialog must allow for that much.
void StrumDialog::resized()
{
    const float s = strumScale (preferences), W = (float) getWidth();
    const float m = 12.0f * s, r = 32.0f * s, y0 = 64.0f * s;
    directionRowY = (int) y0;
    upRect = { m + 92.0f * s, y0 + s, 58.0f * s, r - 2.0f * s };
    downRect = upRect.translated (58.0f * s, 0.0f);
    // 116 is twice the segment width of 58, so Random starts exactly where Down ends.
    // drawSegments() relies on the parts touching to look like a single row.
    randomRect = { upRect.getX() + 116.0f * s, upRect.getY(), 72.0f * s, upRect.getHeight() };
    // Counts back from the right margin: three buttons of 30 with two gaps of 4. At scale 1 they
    // start at W - 110 with a step of 34, and the last one ends at W - 12, in line with the
    // canvas.
    const float bx = W - 3.0f * 30.0f * s - 2.0f * 4.0f * s - m;
    for (int i = 0; i < 3; ++i)
        curvePresetButtons[(size_t) i].setBounds ((int) (bx + (float) i * 34.0f * s), (int) y0, (int) (30.0f * s), (int) r);
    const juce::Rectangle<float> canvas (m, y0 + r + 6.0f * s, W - 2.0f * m, 110.0f * s);
    curveCanvas.setBounds (canvas.toNearestInt());
    separatorY[0] = (int) (canvas.getBottom() + 6.0f * s);
    const float y1 = (float) separatorY[0] + 10.0f * s;
    // The caption gets at least 95 scaled pixels, and more if the font makes "Amount" wider. The
    // slider takes whatever is left, ending 6 before the time label.
    const float a = std::max (95.0f * s, uikit::uiFont (15.0f).getStringWidthFloat ("Amount") + 10.0f * s);
    amountLabel.setBounds ((int) m, (int) y1, (int) a, (int) r);
    amountSlider.setBounds ((int) (a + m), (int) y1, (int) (W - 6.0f * s - 65.0f * s - a - 2.0f * m), (int) r);
    timeLabel.setBounds ((int) (W - 65.0f * s - m), (int) y1, (int) (65.0f * s), (int) r);
    separatorY[1] = (int) (y1 + r + 4.0f * s);
    chipsRect = { m, (float) separatorY[1] + 10.0f * s, W - 2.0f * m, r - 4.0f * s };
    separatorY[2] = (int) (chipsRect.getY() + r + 4.0f * s);
    const float y2 = (float) separatorY[2] + 10.0f * s;
    // Sized like the Amount caption, with a minimum of 100. The two mode segments start 8 after it
    // and touch each other.
    const float lw = std::max (uikit::uiFont (15.0f).getStringWidthFloat ("End Mode") + 10.0f * s, 100.0f * s);
    endModeLabelRect = { m, y2, lw, r };
    maintainRect = { lw + m + 8.0f * s, y2 + 3.0f * s, 84.0f * s, r - 6.0f * s };
    extendRect = { maintainRect.getRight(), maintainRect.getY(), 72.0f * s, maintainRect.getHeight() };
    const int by = (int) (y2 + r + 8.0f * s), bw = (int) (110.0f * s), bh = (int) (36.0f * s);
    applyButton.setBounds ((int) (W - 2.0f * 110.0f * s - 16.0f * s), by, bw, bh);
    cancelButton.setBounds ((int) (W - 6.0f * s - 110.0f * s), by, bw, bh);
}

// A press in the top 40 scaled pixels starts a drag and does nothing else. Below that, direction,
// length and end mode are tested in turn, and a hit on one of them ends the search.
void StrumDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (p.y < 40.0f * strumScale (preferences))
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    const juce::Rectangle<float> directions[] = { upRect, downRect, randomRect };
    for (int i = 0; i < 3; ++i)
        if (directions[i].contains (p))
        {
            // Stored as the index into upRect, downRect, randomRect; paint() uses the same order
            // for its labels. Clicking Random while it is already chosen still draws a new seed,
            // which gives another random result to try.
            direction = i;
            if (i == 2)
                randomSeed = juce::Random::getSystemRandom().nextInt();
            changed();
            repaint();
            return;
        }
    if (chipsRect.getWidth() > 0.0f && chipsRect.getHeight() > 0.0f && chipsRect.contains (p))
    {
        // The row is one rectangle divided by six. With a width of 276 each chip is 46 wide, so a
        // click 100 from the left gives 2.17, index 2, and thus 0.125 beats. The clamp covers
        // rounding at the right edge.
        const int i = juce::jlimit (0, 5, (int) ((p.x - chipsRect.getX()) / (chipsRect.getWidth() / 6.0f)));
        amountBeats = chipBeats()[(size_t) i];
        // Silent, because the slider's handler would mark the amount as custom and the chosen chip
        // would not light up. The label and listener are updated explicitly instead.
        amountSlider.setValue (amountBeats, juce::dontSendNotification);
        amountIsCustom = false;
        updateTimeLabel();
        changed();
        repaint();
        return;
    }
    if (maintainRect.contains (p) || extendRect.contains (p))
    {
        // 0 is Maintain and 1 is Extend, the order of the labels in paint().
        endMode = extendRect.contains (p) ? 1 : 0;
        changed();
        repaint();
    }
}

void StrumDialog::mouseDrag (const juce::MouseEvent& e)
{
    // Set only by a press in the top strip, so moving the mouse after pressing a chip leaves the
    // dialog where it is.
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void StrumDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

// Draws the background, the header and the three segment rows directly; the canvas, slider,
// buttons and labels paint themselves on top as child components. Nothing here changes the state.
void StrumDialog::paint (juce::Graphics& g)
{
    const float s = strumScale (preferences);
    const int W = getWidth();
    const auto accent = themes.accent();
    const auto b = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, 0.0f, juce::Colour (0xf2060a12), 0.0f, b.getBottom(), false));
    g.fillRoundedRectangle (b, 5.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (b.reduced (0.5f), 5.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (5.0f, 0.0f, (float) W - 10.0f, 1.0f);

    const auto titleFont = uikit::uiFontSemiBold (20.0f);
    g.setFont (titleFont);
    g.setColour (juce::Colours::white);
    g.drawText ("Strum Generator", 14, (int) (6.0f * s), W - 28, (int) (26.0f * s), juce::Justification::centredLeft, true);
    const auto key = shortcuts.keyLetter ((int) prefs::ShortcutAction::strum).toUpperCase();
    // The hint follows the title: the left margin of 14, the measured title width and a gap of 12.
    // If the rest of the line is too short, the hint ends in an ellipsis.
    const int hx = (int) (titleFont.getStringWidthFloat ("Strum Generator") + 26.0f);
    g.setFont (uikit::uiFont (11.0f));
    g.setColour (juce::Colour (0xff64748b));
    g.drawText ("Quick Apply: " + key + "   Settings: Ctrl+" + key, hx, (int) (15.0f * s), W - 14 - hx, (int) (14.0f * s),
                juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0x40ffffff));
    for (const float x : { 44.0f, 34.0f, 24.0f })
        for (const float y : { 14.0f, 22.0f })
            g.fillEllipse ((float) W - x * s, y * s, 4.0f * s, 4.0f * s);
    g.setColour (accent);
    g.setFont (uikit::uiFont (13.0f));
    g.drawText ("Click: add  |  Right: del  |  Mid: bezier  |  Shift: snap", 14, (int) (36.0f * s), W - 28, (int) (18.0f * s),
                juce::Justification::centredLeft, true);
    const int m = (int) (12.0f * s);
    g.setColour (accent.withAlpha ((juce::uint8) 0x33));
    // Each separator is a pair of one pixel lines with a one pixel gap between them.
    for (const int y : separatorY)
    {
        g.fillRect (m, y, W - 2 * m, 1);
        g.fillRect (m, y + 2, W - 2 * m, 1);
    }
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFont (15.0f));
    g.drawText ("Direction", m, directionRowY, (int) (86.0f * s), (int) (32.0f * s), juce::Justification::centredLeft, true);
    static const char* const directions[] = { "Up", "Down", "Random" };
    const juce::Rectangle<float> directionRects[] = { upRect, downRect, randomRect };
    drawSegments (g, directionRects, 3, directions, direction, 15.0f, false);

    static const char* const chipLabels[] = { "1/32", "1/16", "1/8", "1/4", "1/2", "1" };
    juce::Rectangle<float> chips[6];
    // -1 matches no index in drawSegments(), so no chip is highlighted when the amount is custom
    // or fits none of the lengths.
    int lit = -1;
    for (int i = 0; i < 6; ++i)
    {
        // The same division into sixths as in mouseDown(); the two must agree, or a click would
        // select a different chip from the one under the mouse.
        chips[i] = { chipsRect.getX() + (float) i * chipsRect.getWidth() / 6.0f, chipsRect.getY(), chipsRect.getWidth() / 6.0f,
                     chipsRect.getHeight() };
        if (! amountIsCustom && std::abs (amountBeats - chipBeats()[(size_t) i]) < 0.001)
            lit = i;
    }
    if (chipsRect.getWidth() > 0.0f)
        drawSegments (g, chips, 6, chipLabels, lit, 14.0f, false);

    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (15.0f));
    g.drawText ("End Mode", endModeLabelRect, juce::Justification::centredLeft, true);
    static const char* const modes[] = { "Maintain", "Extend" };
    const juce::Rectangle<float> modeRects[] = { maintainRect, extendRect };
    // The last argument gives this row its own look: the selected part is filled with darkened
    // accent colours instead of a see-through accent.
    drawSegments (g, modeRects, 2, modes, endMode, 14.0f, true);
}

// Expects the rectangles from left to right, each touching the next, and at least count labels.
// The shadow is drawn once, from the left of the first to the right of the last, before the
// segments that cover it.
void StrumDialog::drawSegments (juce::Graphics& g, const juce::Rectangle<float>* seg, int count, const char* const* labels, int selected,
                                float fontSize, bool endModeLook) const
{
    // An empty first rectangle means that the row has not been laid out yet.
    if (count <= 0 || seg[0].isEmpty())
        return;
    const auto accent = themes.accent();
    g.setColour (juce::Colour (0x40000000));
    g.fillRoundedRectangle (seg[0].getX() + 0.5f, seg[0].getY() + 2.0f, seg[count - 1].getRight() - seg[0].getX() - 1.0f,
                            seg[0].getHeight(), 4.0f);
    for (int i = 0; i < count; ++i)
    {
        const auto& r = seg[i];
        const bool left = i == 0, right = i == count - 1, on = i == selected;
        juce::Path path;
        // The flags stand for top left, top right, bottom left and bottom right, so only the outer
        // corners of the row are round.
        path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 3.0f, 3.0f, left, right, left, right);
        // Keeps the thin line along the top clear of the rounded corners; inner segments need no
        // inset.
        const float inL = left ? 3.0f : 0.0f, inR = right ? 3.0f : 0.0f;
        if (on)
        {
            const auto top = endModeLook ? scaledBy (accent, 0.9090909f) : accent.withAlpha (0.1f);
            const auto bottom = endModeLook ? scaledBy (accent, 0.71428573f) : accent.withAlpha (0.4f);
            g.setGradientFill (juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false));
            g.fillPath (path);
            g.setColour (juce::Colours::white.withAlpha (0.18f));
            g.fillRect (r.getX() + inL, r.getY(), r.getWidth() - inL - inR, 1.2f);
            // The last colour set in either branch is the one strokePath() uses for the outline.
            g.setColour (endModeLook ? scaledBy (accent, 2.0f / 3.0f) : accent.withAlpha (0.5f));
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, r.getY(), juce::Colour (0xf0040810), 0.0f, r.getBottom(), false));
            g.fillPath (path);
            g.setColour (juce::Colour (0x15ffffff));
            g.fillRect (r.getX() + inL, r.getY(), r.getWidth() - inL - inR, 1.0f);
            g.setColour (juce::Colour (0xff475569));
        }
        g.strokePath (path, juce::PathStrokeType (0.8f));
        if (! right)
        {
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillRect (r.getRight(), r.getY() + 2.0f, 1.0f, r.getHeight() - 4.0f);
        }
        // The selected label is semibold. A dark copy one pixel lower is drawn first, so the real
        // text lies over it.
        g.setFont (on ? uikit::uiFontSemiBold (fontSize) : uikit::uiFont (fontSize));
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawText (labels[i], r.translated (0.0f, 1.0f), juce::Justification::centred, true);
        g.setColour (on ? juce::Colours::white : juce::Colour (0xff94a3b8));
        g.drawText (labels[i], r, juce::Justification::centred, true);
    }
}
} // namespace glimmerkey::dialogs
