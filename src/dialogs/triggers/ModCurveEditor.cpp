/*
 * Edits the curve of one modulation route on a canvas whose points run from 0 to 1, together with
 * the output range that those fractions are mapped onto. setRoute loads a route silently, whereas
 * edits on the canvas or in the range labels are passed on through onChange, and points() converts
 * the canvas back into curve points. resized() works out the rectangles that paint draws and
 * mouseDown tests, and it depends on the range texts, so it runs again whenever they change. When
 * currentInput is set, a timer keeps repainting so that a marker can follow the live input.
 */
#include "dialogs/triggers/ModCurveEditor.h"

#include "engines/ModCurvePresets.h"
#include "platform/CheckedNumbers.h"
#include "prefs/Preferences.h"
#include "processor/triggers/CurveEvaluation.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
// The position of a name is cast to engines::ModCurvePreset when its button is pressed, so this
// order must match the enumerators.
const char* const curvePresetNames[] = { "Linear", "Invert", "S-Curve", "Steps" };

float curveTextWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat (text);
}

juce::Colour lightenedLabel (juce::Colour c)
{
    // Each channel keeps about five sixths of its distance to white: 34 becomes 255 - 221 *
    // 0.8333, rounded to 71. Alpha is left alone.
    const auto up = [] (juce::uint8 v) { return (juce::uint8) juce::roundToInt (255.0 - (255.0 - v) * 0.8333); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}
} // namespace

ModCurveEditor::ModCurveEditor (const prefs::Preferences& preferences, const prefs::ThemeStore& themes) : canvas (preferences, themes)
{
    s = preferences.uiScaleFactor();
    // The canvas holds fractions only; outMin and outMax are applied when a value is read out, so
    // changing the range does not touch the points.
    canvas.rangeMin = 0.0;
    canvas.rangeMax = 1.0;
    canvas.linkEnds = false;
    canvas.gridColumns = 8;
    canvas.gridRows = 8;
    canvas.onChange = [this] {
        if (onChange)
            onChange();
        repaint();
    };
    addAndMakeVisible (canvas);
    for (auto* label : { &minLabel, &maxLabel })
    {
        label->setFont (uikit::uiFont (13.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (0xffa0aec0));
        label->setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0xff3a3a48));
        label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff0f0f14));
        label->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xffa0aec0));
        label->setJustificationType (juce::Justification::centred);
        // A single or a double click opens the label, and losing the focus keeps the typed text
        // rather than discarding it.
        label->setEditable (true, true, false);
        label->onTextChange = [this] { rangeEdited(); };
        addAndMakeVisible (*label);
    }
    // About 30 ticks a second.
    startTimer (33);
}

ModCurveEditor::~ModCurveEditor()
{
    stopTimer();
}

void ModCurveEditor::setRoute (const processor::TriggerModRoute& route, int target)
{
    // The target and the range come first, because the grid, the axis texts and the layout below
    // are all derived from them.
    targetKind = target;
    outMin = route.outMin;
    outMax = route.outMax;
    // Loading is no edit: the owner hears only of the user's changes.
    const auto keep = std::move (canvas.onChange);
    canvas.onChange = nullptr;
    // A route without points is shown as the straight curve.
    showCurve (route.curve.empty() ? processor::TriggerModRoute::straightCurve() : route.curve);
    canvas.onChange = keep;
    // A notification here would run rangeEdited and report the load as an edit.
    minLabel.setText (formatAxisNumber (outMin), juce::dontSendNotification);
    maxLabel.setText (formatAxisNumber (outMax), juce::dontSendNotification);
    updateCanvasGrid();
    resized();
}

void ModCurveEditor::rangeEdited()
{
    // Not validated: text that is no number reads as 0, and a falling range is allowed.
    outMin = platform::CheckedNumbers::doubleValue (minLabel.getText());
    outMax = platform::CheckedNumbers::doubleValue (maxLabel.getText());
    updateCanvasGrid();
    if (onChange)
        onChange();
    // The axis texts may have become wider or narrower, which moves the gutter and with it the
    // canvas and everything placed below.
    resized();
    repaint();
}

void ModCurveEditor::updateCanvasGrid()
{
    canvas.gridRows = engines::modCurveValueDivisions (targetKind == 1, outMin, outMax);
    canvas.repaint();
}

juce::String ModCurveEditor::formatAxisNumber (double value)
{
    // Whole numbers lose their decimals, so 12 reads "12" and 0.5 reads "0.5". The finite test
    // guards the cast: infinity equals its own floor, and converting it to an integer is
    // undefined.
    if (std::isfinite (value) && value == std::floor (value))
        return juce::String ((juce::int64) value);
    return juce::String (value, 1);
}

std::vector<model::AutomationPoint> ModCurveEditor::points() const
{
    std::vector<model::AutomationPoint> curve;
    curve.reserve (canvas.points.size());
    for (const auto& p : canvas.points)
        curve.push_back ({ p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken });
    return curve;
}

// The reverse of points(): a curve's value travels in the pitch member of the canvas's points. A
// field carried by one of the two conversions must be carried by the other, or it is lost on the
// way through the editor.
void ModCurveEditor::showCurve (const std::vector<model::AutomationPoint>& curve)
{
    std::vector<model::PitchPoint> shown;
    shown.reserve (curve.size());
    for (const auto& p : curve)
    {
        model::PitchPoint q;
        q.time = p.time;
        q.pitch = p.value;
        q.handleInX = p.handleInX;
        q.handleInY = p.handleInY;
        q.handleOutX = p.handleOutX;
        q.handleOutY = p.handleOutY;
        q.broken = p.broken;
        shown.push_back (q);
    }
    canvas.setPoints (std::move (shown));
}

double ModCurveEditor::curveAt (double x) const
{
    const auto p = points();
    // A curve needs two points to span anything; with fewer, the result is 0, which reads as
    // outMin.
    if (p.size() < 2)
        return 0.0;
    // The clamp keeps the mapped output between outMin and outMax even if the evaluated curve
    // leaves 0 to 1.
    return juce::jlimit (0.0, 1.0, processor::evaluateCurve (p, x));
}

juce::String ModCurveEditor::readout (double input) const
{
    const double c = juce::jlimit (0.0, 1.0, input);
    const double v = curveAt (c);
    const double out = outMin + (outMax - outMin) * v;
    if (overrideMode)
        return "In: " + juce::String (c, 2) + "  Out: " + juce::String (out, 1) + unitSuffix();
    // Outside override mode the figure is the distance from the output at the anchor. With a range
    // of -12 to 12, a straight curve and an anchor of 0.5, an input of 0.75 gives 6 - 0, shown as
    // "+6.0". Negative numbers bring their own sign.
    const double a = curveAt (anchor);
    const double offset = out - (outMin + (outMax - outMin) * a);
    return "In: " + juce::String (c, 2) + "  Offset: " + (offset >= 0.0 ? "+" : "") + juce::String (offset, 1) + unitSuffix();
}

void ModCurveEditor::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    headerHeight = (int) (42 * s);
    rangeLabelWidth = (int) std::ceil (curveTextWidth (uikit::uiFont (12.0f), "Output Range:") + 2 * s);
    const auto axisFont = uikit::uiFontSemiBold (9.0f);
    axisTextWidth = (int) std::ceil (juce::jmax (curveTextWidth (axisFont, formatAxisNumber (outMax) + unitSuffix()),
                                                 curveTextWidth (axisFont, formatAxisNumber (outMin) + unitSuffix())));
    // The gutter grows with the wider axis text: at scale 1 a text of 40 needs 44, while short
    // texts leave it at 28.
    gutterWidth = juce::jmax ((int) (28 * s), axisTextWidth + (int) (4 * s));
    const int w = (int) (W - 28 * s) - gutterWidth;
    // The height is what remains after 210 scaled units for the other rows, but never more than
    // the width. Both are held at 0 or above for a very small window.
    canvas.setBounds (gutterWidth + (int) (14 * s), (int) (42 * s), juce::jmax (0, w), juce::jmax (0, juce::jmin ((int) (H - 210 * s), w)));
    // Everything from here on hangs from the canvas's bottom edge, so its bounds must be set
    // first. The gap holds the input name and, under it, the live readout.
    rangeRowY = canvas.getBottom() + (int) (28 * s);
    minLabel.setBounds ((int) (14 * s) + rangeLabelWidth + (int) (16 * s), rangeRowY, (int) (55 * s), (int) (24 * s));
    maxLabel.setBounds (minLabel.getRight() + (int) (40 * s), rangeRowY, (int) (55 * s), (int) (24 * s));
    // Two margins of 14 and three gaps of 4 are taken off before dividing: a width of 400 at scale
    // 1 gives four buttons of 90, the last ending at 386.
    const int F = (int) ((W - 12 * s - 28 * s) / 4);
    for (int i = 0; i < 4; ++i)
        presetRects[(std::size_t) i] = { 14 * s + (float) i * ((float) F + 4 * s), (float) rangeRowY + 32 * s, (float) F, 26 * s };
    applyRect = { W - 202 * s, (float) rangeRowY + 66 * s, 90 * s, 30 * s };
    cancelRect = { W - 104 * s, (float) rangeRowY + 66 * s, 90 * s, 30 * s };
}

void ModCurveEditor::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    // The header is tested first and returns, so a press there only moves the panel. mouseDrag
    // relies on the flag, which keeps drags begun elsewhere from moving it.
    if (p.y < (float) headerHeight)
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (presetRects[(std::size_t) i].contains (p))
        {
            showCurve (modCurvePresetPoints ((engines::ModCurvePreset) i, targetKind == 1, outMin, outMax));
            repaint();
            return;
        }
    }
    // Apply and Cancel change nothing in the editor; what they do is left to the callbacks.
    if (applyRect.contains (p))
    {
        if (onApply)
            onApply();
    }
    else if (cancelRect.contains (p))
    {
        if (onCancel)
            onCancel();
    }
}

void ModCurveEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void ModCurveEditor::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void ModCurveEditor::timerCallback()
{
    // Only the live marker moves by itself, so without an input source the tick does nothing.
    if (currentInput)
        repaint();
}

void ModCurveEditor::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf20e1220), 0.0f, juce::Colour (0xf2060a12), H));
    g.fillRoundedRectangle (bounds, 5 * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5 * s, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (14.0f));
    g.drawText (inputName + "  " + juce::String::charToString ((juce::juce_wchar) 0x2192) + "  " + outputName,
                juce::Rectangle<float> (14 * s, 8 * s, W - 28 * s, 20 * s), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0x40ffffff));
    for (float x : { W - 44 * s, W - 34 * s, W - 24 * s })
        for (float y : { 10 * s, 18 * s })
            g.fillEllipse (x, y, 4 * s, 4 * s);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (10.0f));
    g.drawText ("Click: add  |  Right: del  |  Mid: bezier  |  Shift: snap", juce::Rectangle<float> (14 * s, 26 * s, W - 28 * s, 14 * s),
                juce::Justification::centredLeft, true);

    const auto c = canvas.getBounds().toFloat();
    const auto axisFont = uikit::uiFontSemiBold (9.0f);
    g.setFont (axisFont);
    g.drawText (inputName, juce::Rectangle<float> (c.getX(), c.getBottom() + s, c.getWidth(), 12 * s), juce::Justification::centred, true);
    {
        // The quarter turn around the pivot makes the output name read upwards. The saved state
        // ends with this block, so the texts after it are drawn upright.
        juce::Graphics::ScopedSaveState turned (g);
        const juce::Point<float> pivot (c.getX() - 16 * s, c.getCentreY());
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, pivot.x, pivot.y));
        g.drawText (outputName, juce::Rectangle<float> (120 * s, 12 * s).withCentre (pivot), juce::Justification::centred, true);
    }
    const auto maxText = formatAxisNumber (outMax) + unitSuffix(), minText = formatAxisNumber (outMin) + unitSuffix();
    // The texts are measured again beside the stored width, so a suffix that became longer since
    // the last layout still fits.
    const float J = juce::jmax ((float) axisTextWidth, std::ceil (curveTextWidth (axisFont, maxText)), std::ceil (curveTextWidth (axisFont, minText)));
    g.setColour (juce::Colour (0xffa0aec0));
    g.drawText (maxText, juce::Rectangle<float> (c.getX() - 2 * s - J, c.getY(), J, 12 * s), juce::Justification::centredRight, true);
    g.drawText (minText, juce::Rectangle<float> (c.getX() - 2 * s - J, c.getBottom() - 12 * s, J, 12 * s), juce::Justification::centredRight, true);

    const float row = (float) rangeRowY;
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (12.0f));
    g.drawText ("Output Range:", juce::Rectangle<float> (14 * s, row, (float) rangeLabelWidth, 26 * s), juce::Justification::centredLeft, true);
    const bool pitch = targetKind == 1;
    if (pitch)
    {
        g.setColour (juce::Colour (0xff64748b));
        g.setFont (uikit::uiFont (11.0f));
        for (auto* label : { &minLabel, &maxLabel })
            g.drawText ("st", juce::Rectangle<float> ((float) label->getRight() + 2 * s, row, 20 * s, 26 * s), juce::Justification::centredLeft, true);
    }
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (12.0f));
    // For pitch the word moves from 4 to 22 units past the label, clearing the "st" that starts at
    // 2 and is 20 wide.
    g.drawText ("to", juce::Rectangle<float> ((float) minLabel.getRight() + (pitch ? 22 : 4) * s, row, 20 * s, 26 * s), juce::Justification::centred, true);

    const auto mouse = getMouseXYRelative().toFloat();
    for (int i = 0; i < 4; ++i)
    {
        const auto r = presetRects[(std::size_t) i];
        const bool hover = isMouseOver (true) && r.contains (mouse);
        g.setColour (juce::Colour (hover ? 0xff1e293b : 0xff141a26));
        g.fillRoundedRectangle (r, 3 * s);
        g.setColour (juce::Colour (0xff475569));
        g.drawRoundedRectangle (r, 3 * s, 0.6f);
        g.setColour (hover ? juce::Colours::white : juce::Colour (0xff94a3b8));
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.drawText (curvePresetNames[i], r, juce::Justification::centred, true);
    }
    const auto button = [&] (juce::Rectangle<float> r, juce::Colour base, const char* text) {
        const bool hover = isMouseOver (true) && r.contains (mouse);
        g.setColour (base.withAlpha (hover ? 0.3f : 0.15f));
        g.fillRoundedRectangle (r, 4 * s);
        // The cast picks the overload taking 0 to 255, where 0x99 is an opacity of 0.6; the float
        // overload used above takes 0 to 1.
        g.setColour (base.withAlpha ((juce::uint8) 0x99));
        g.drawRoundedRectangle (r, 4 * s, 1.0f);
        g.setColour (lightenedLabel (base));
        g.setFont (uikit::uiFontSemiBold (12.0f));
        g.drawText (text, r, juce::Justification::centred, true);
    };
    button (applyRect, juce::Colour (0xff22c55e), "Apply");
    button (cancelRect, juce::Colour (0xffef4444), "Cancel");
}

// The marker is drawn here because the canvas is a child and would cover anything that paint puts
// in its area.
void ModCurveEditor::paintOverChildren (juce::Graphics& g)
{
    if (! currentInput)
        return;
    const auto c = canvas.getBounds().toFloat();
    const double input = juce::jlimit (0.0, 1.0, currentInput());
    const double v = curveAt (input);
    // The curve's 0 to 1 fills the middle 90 percent of the height: on a canvas 200 high, v = 1
    // lies 190 above the bottom and v = 0 lies 10 above it.
    const juce::Point<float> p (c.getX() + c.getWidth() * (float) input, c.getBottom() - c.getHeight() * (float) (0.05 + 0.9 * v));
    g.setColour (juce::Colour (0x5022c55e));
    g.fillRect (p.x - 0.5f, c.getY(), 1.0f, c.getHeight());
    g.fillRect (c.getX(), p.y - 0.5f, c.getWidth(), 1.0f);
    g.setColour (juce::Colour (0x3022c55e));
    g.fillEllipse (juce::Rectangle<float> (14 * s, 14 * s).withCentre (p));
    g.setColour (juce::Colour (0xff22c55e));
    g.fillEllipse (juce::Rectangle<float> (10 * s, 10 * s).withCentre (p));
    g.setColour (juce::Colours::white);
    g.drawEllipse (juce::Rectangle<float> (10 * s, 10 * s).withCentre (p), 1.2f * s);
    g.setColour (juce::Colour (0xff22c55e));
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.drawText (readout (input), juce::Rectangle<float> (c.getX(), c.getBottom() + 13 * s, c.getWidth(), 14 * s), juce::Justification::centred, true);
}
} // namespace glimmerkey::dialogs
