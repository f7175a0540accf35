/*
 * Edits one pitch ramp and hands the resulting pitch points to a listener. Slider moves, clicks
 * and curve edits update the public fields or the canvas and then reach notifyChanged(), which
 * gathers settings(), has the engine build points for the reference note and passes them to
 * onChange. The segments, chips and check boxes are not child components: resized() computes their
 * rectangles, paint() draws them from the state fields and mouseDown() hit-tests the same
 * rectangles, so a change to one usually needs the other two. The dialog's height is worked out in
 * resized() from width, scale and fonts.
 */
#include "dialogs/ramp/RampDialog.h"

#include "dialogs/widgets/BeatTimeText.h"
#include "platform/CheckedNumbers.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
float rampScale (const prefs::Preferences& preferences)
{
    return preferences.uiScaleFactor();
}

// Preset points are normalised: t runs from 0 to 1, and v starts at -1 or 1 and ends at 0. The
// real depth and time travel separately in RampSettings. Handles left out stay at zero.
model::PitchPoint rampPoint (double t, double v, double inX = 0, double inY = 0, double outX = 0, double outY = 0)
{
    return { t, v, inX, inY, outX, outY, false, false };
}

// The table is built on the first call and handed out by reference afterwards. An index outside 0
// to 4 is clamped, so it yields the first or last shape. The shapes are written for the start
// side; the shape buttons reverse the canvas when the ramp sits at the end.
const std::vector<model::PitchPoint>& shapePreset (int i)
{
    static const std::vector<model::PitchPoint> presets[] = {
        { rampPoint (0, -1), rampPoint (1, 0) },
        { rampPoint (0, 1), rampPoint (1, 0) },
        { rampPoint (0, -1, 0, 0, 0.3, 0), rampPoint (1, 0, -0.3, 0) },
        { rampPoint (0, -1), rampPoint (0.5, -0.75), rampPoint (0.8, -0.35), rampPoint (1, 0) },
        { rampPoint (0, -1), rampPoint (0.2, -0.35), rampPoint (0.5, -0.1), rampPoint (1, 0) },
    };
    return presets[juce::jlimit (0, 4, i)];
}

// Must keep the order of shapePreset(), because button i takes its curve from one table and its
// picture from the other. Icons are plain point lists without handles, so preset 2, two points
// with handles, is sketched here by five points passing through -0.5 halfway.
const std::vector<juce::Point<float>>& shapeIcon (int i)
{
    static const std::vector<juce::Point<float>> icons[] = {
        { { 0, -1 }, { 1, 0 } },
        { { 0, 1 }, { 1, 0 } },
        { { 0, -1 }, { 0.25f, -0.95f }, { 0.5f, -0.5f }, { 0.75f, -0.05f }, { 1, 0 } },
        { { 0, -1 }, { 0.25f, -0.9f }, { 0.5f, -0.7f }, { 0.75f, -0.3f }, { 1, 0 } },
        { { 0, -1 }, { 0.25f, -0.3f }, { 0.5f, -0.1f }, { 0.75f, -0.02f }, { 1, 0 } },
    };
    return icons[juce::jlimit (0, 4, i)];
}

// Shows half the depth to one decimal: a depth of 7 gives 3.5 after the prefix. The prefix is
// written as UTF-8 bytes and so needs the CharPointer_UTF8 wrapper.
juce::String halfDepthText (double depth)
{
    return juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")) + juce::String (depth / 2.0, 1);
}
} // namespace

// Chip lengths in beats, in the order of the labels in paint(): "1/16" is 0.0625. Entry 0 only
// holds the place of FREE; mouseDown() and paint() both handle index 0 before they would look up a
// length.
const std::array<double, 7>& RampDialog::chipBeats()
{
    static const std::array<double, 7> beats { 0.0, 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0 };
    return beats;
}

// Start values are set without telling anyone, except the depth, whose delayed notification leads
// to the first onChange. The seed is drawn here, which overrides the 0 given in the class.
RampDialog::RampDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse, const prefs::ShortcutRegistry& shortcutsToUse)
    : preferences (preferencesToUse), themes (themesToUse), shortcuts (shortcutsToUse), randomSeed (juce::Random::getSystemRandom().nextInt())
{
    curveCanvas.linkEnds = false;
    curveCanvas.gridColumns = 8;
    curveCanvas.gridRows = 4;
    curveCanvas.curveColour = themes.accent();
    curveCanvas.points = shapePreset (0);
    // Hooked up after the first points are in, so that filling the canvas can't reach
    // notifyChanged() while the dialog is half built.
    curveCanvas.onChange = [this] { notifyChanged(); };
    addAndMakeVisible (curveCanvas);
    for (int i = 0; i < 5; ++i)
    {
        auto& b = shapeButtons[(size_t) i];
        b.selected = i == 0;
        // The preset is for the start side, so at the end side it has to be reversed before the
        // change is announced. Announcing last means the listener gets points from the finished
        // curve.
        b.onClick = [this, i] {
            curveCanvas.setPoints (shapePreset (i));
            if (atEnd)
                curveCanvas.reverse();
            for (int k = 0; k < 5; ++k)
            {
                shapeButtons[(size_t) k].selected = k == i;
                shapeButtons[(size_t) k].repaint();
            }
            notifyChanged();
        };
        addAndMakeVisible (b);
    }
    refreshShapeIcons();
    for (auto* s : { &depthSlider, &timeSlider })
    {
        s->setLookAndFeel (&sliderLookAndFeel);
        s->setSliderStyle (juce::Slider::LinearHorizontal);
        s->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        addAndMakeVisible (s);
    }
    // Full depth in semitones, in half steps. The label beside it shows half of this value.
    depthSlider.setRange (1.0, 48.0, 0.5);
    depthSlider.onValueChange = [this] {
        // Two grid rows per semitone of rounded depth, kept between 2 and 24: a depth of 7 gives
        // 14 rows, and from 11.5 upwards the grid stays at 24.
        curveCanvas.gridRows = juce::jlimit (2, 24, 2 * (int) std::round (depth()));
        curveCanvas.repaint();
        // Sent without notification, otherwise the label's own onTextChange would run and parse
        // the text just written.
        depthValueLabel.setText (halfDepthText (depth()), juce::dontSendNotification);
        notifyChanged();
    };
    // Announced once the owner has wired the dialog: its first preview.
    depthSlider.setValue (7.0, juce::sendNotificationAsync);
    timeSlider.setRange (0.0625, 4.0, 0.0625);
    // Matches the initial timeBeats and comes before the handler below is attached, so timeIsFree
    // stays false and the 1/4 chip is lit at first.
    timeSlider.setValue (0.25, juce::dontSendNotification);
    timeSlider.setScrollWheelEnabled (false);
    // Moving the slider switches to FREE even when it lands on a chip's length. Chip clicks get
    // round this handler by setting the slider silently.
    timeSlider.onValueChange = [this] {
        timeIsFree = true;
        timeBeats = timeSlider.getValue();
        updateTimeLabel();
        notifyChanged();
    };
    for (auto* l : { &depthLabel, &timeLabel })
    {
        l->setFont (uikit::uiFontSemiBold (13.0f));
        l->setColour (juce::Label::textColourId, juce::Colour (0xff94a3b8));
        addAndMakeVisible (l);
    }
    for (auto* l : { &depthValueLabel, &timeValueLabel })
    {
        l->setFont (uikit::uiFont (14.0f));
        l->setColour (juce::Label::textColourId, juce::Colour (0xffe2e8f0));
        l->setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (l);
    }
    depthValueLabel.setText (halfDepthText (7.0), juce::dontSendNotification);
    // One click or a double click opens the editor. The last argument means that losing focus
    // keeps the typed text instead of discarding it.
    depthValueLabel.setEditable (true, true, false);
    depthValueLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0xff3a3a48));
    depthValueLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff0f0f14));
    depthValueLabel.setColour (juce::TextEditor::textColourId, juce::Colour (0xffa0aec0));
    // The label holds half the depth, so the number is doubled again: 3.5 becomes 7. The filter
    // keeps digits and dots, which strips the prefix and also a minus sign. Empty text, or a
    // number outside 0.5 to 24 (1 to 48 once doubled), leaves the slider as it was.
    depthValueLabel.onTextChange = [this] {
        const auto kept = depthValueLabel.getText().retainCharacters ("0123456789.");
        const double c = std::abs (platform::CheckedNumbers::doubleValue (kept)) * 2.0;
        if (kept.isNotEmpty() && c >= 1.0 && c <= 48.0)
            depthSlider.setValue (c, juce::sendNotificationSync);
    };
    applyButton.setLabel ("Apply");
    applyButton.setAccentColour (juce::Colour (0xff22c55e));
    cancelButton.setLabel ("Cancel");
    cancelButton.setAccentColour (juce::Colour (0xffef4444));
    applyButton.onClick = [this] { if (onApply) onApply(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
    addAndMakeVisible (applyButton);
    addAndMakeVisible (cancelButton);
    updateTimeLabel();
}

// The sliders hold a pointer to sliderLookAndFeel, which is declared after them and is therefore
// destroyed first. Detaching it here keeps them from pointing at a dead object during their own
// destruction.
RampDialog::~RampDialog()
{
    depthSlider.setLookAndFeel (nullptr);
    timeSlider.setLookAndFeel (nullptr);
}

// A snapshot of the fields the engine works from. extendMidi, randomDepth and randomSeed are not
// carried in it; a listener that needs them has to read them from the dialog.
engines::RampSettings RampDialog::settings() const
{
    engines::RampSettings r;
    r.curve = curveCanvas.points;
    r.depthSemitones = depth();
    r.timeBeats = timeBeats;
    r.atEnd = atEnd;
    return r;
}

// Length and base pitch are arguments rather than fields, so the same ramp can be built for any
// note without altering the dialog's state.
std::vector<model::PitchPoint> RampDialog::buildRampPoints (double L, double base) const
{
    return engines::buildRampPoints (settings(), L, base);
}

// Builds the points for noteLength and basePitch, the reference note. With no listener set, the
// build is skipped altogether.
void RampDialog::notifyChanged()
{
    if (onChange)
        onChange (buildRampPoints (noteLength, basePitch));
}

juce::String RampDialog::timeText (double beats, double bpm)
{
    return beatTimeText (beats, bpm);
}

// Has to be called after timeBeats or tempoBpm is changed from outside, since neither field
// updates the label by itself. The repaint is for the time chips, whose lit state is worked out in
// paint().
void RampDialog::updateTimeLabel()
{
    timeValueLabel.setText (timeText (timeBeats, tempoBpm), juce::dontSendNotification);
    repaint();
}

// Each icon is copied first, because the table is shared and must stay in its start-side form. For
// the end side x is mirrored, so a point at 0.25 moves to 0.75.
void RampDialog::refreshShapeIcons()
{
    for (int i = 0; i < 5; ++i)
    {
        auto icon = shapeIcon (i);
        if (atEnd)
            for (auto& p : icon)
                p.x = 1.0f - p.x;
        shapeButtons[(size_t) i].iconPoints = icon;
        shapeButtons[(size_t) i].repaint();
    }
}

// Call only when the side really changes: the curve is reversed each time, so a call with the
// current side would flip the curve while atEnd stayed the same. mouseDown() checks this before
// calling.
void RampDialog::setSide (bool end)
{
    atEnd = end;
    curveCanvas.reverse();
    refreshShapeIcons();
    notifyChanged();
    repaint();
}

// Lays out from top to bottom, each row starting from the one above. At scale 1, with T as the
// bottom of the header, the canvas starts at T + 34, the depth row at T + 244, the time chips' row
// at T + 278, the time slider at T + 308 and the buttons at T + 352, giving a height of T + 392.
void RampDialog::resized()
{
    const float s = rampScale (preferences);
    const float W = std::max (2.0f, (float) getWidth());
    // Header: the title line, the hint beside it when it fits, then the subtitle.
    const auto titleFont = uikit::uiFontSemiBold (20.0f), hintFont = uikit::uiFont (11.0f);
    const float p = 14.0f * s, th = titleFont.getHeight(), hh = hintFont.getHeight();
    // Where the hint would start if it followed the title: left margin, title width and a gap of
    // 12.
    const float u = titleFont.getStringWidthFloat ("Ramp Generator") + p + 12.0f * s;
    // The 44 kept free at the right is where paint() puts the grip dots.
    const float room = W - u - 44.0f * s;
    const auto key = shortcuts.keyLetter ((int) prefs::ShortcutAction::quickRamp).toUpperCase();
    const float hint = hintFont.getStringWidthFloat ("Quick Apply: " + key + "   Settings: Ctrl+" + key);
    const bool hintOnTitleLine = hint <= room && room > 0.0f;
    const float v = hintOnTitleLine ? th + 8.0f * s : th + 12.0f * s + hh;
    // A hint too wide for the title line gets a line of its own rather than being cut.
    hintBox = hintOnTitleLine ? juce::Rectangle<float> (u, (th - hh) / 2.0f + 8.0f * s, room, hh)
                              : juce::Rectangle<float> (p, th + 12.0f * s, std::max (W - 2.0f * p, 1.0f), hh);
    // The header down to just below the subtitle. mouseDown() treats this strip as the drag
    // handle, and paint() places the subtitle by counting back from it.
    titleStripHeight = v + 4.0f * s + hh + 2.0f * s;
    const int T = (int) std::ceil (v + 4.0f * s + hh + 8.0f * s);

    const int c = (int) (12.0f * s), e = (int) (28.0f * s), u2 = (int) (200.0f * s), g = (int) (6.0f * s), G = (int) (60.0f * s);
    const int d = (int) W - 2 * c;
    const auto segFont = uikit::uiFontSemiBold (13.0f);
    // Measured with the same 13 point semibold font that paintSegment() uses for this pair. The
    // minimum widths keep short texts from making a cramped segment.
    const float ws = std::max (segFont.getStringWidthFloat ("Start") + 22.0f * s, 55.0f * s);
    const float we = std::max (segFont.getStringWidthFloat ("End") + 22.0f * s, 48.0f * s);
    startBounds = { (float) c, (float) T + s, ws, (float) e - 2.0f * s };
    endBounds = { (float) c + ws, (float) T + s, we, (float) e - 2.0f * s };
    const int A = (int) std::ceil (ws + (float) c + we) + (int) (12.0f * s);
    // Splits what is left between the Start/End pair and the right margin into five buttons with
    // four gaps. P is the step from one button to the next.
    const int B = (c + d - 4 * (int) (4.0f * s) - A) / 5, P = (int) (4.0f * s) + B;
    for (int i = 0; i < 5; ++i)
        shapeButtons[(size_t) i].setBounds (A + P * i, T, B, e);
    curveCanvas.setBounds (c, T + e + g, d, u2);
    const int y1 = T + e + g + u2 + (int) (10.0f * s);
    // Both captions get the width of the wider one, so the depth and time sliders start at the
    // same x.
    const int E = (int) std::ceil (10.0f * s + std::max (segFont.getStringWidthFloat ("TIME"), segFont.getStringWidthFloat ("DEPTH")));
    const int S = d - (int) (8.0f * s) - G - E;
    depthLabel.setBounds (c, y1, E, e);
    depthSlider.setBounds (c + E, y1, S, e);
    depthValueLabel.setBounds (c + d - G, y1, G, e);
    const int y2 = y1 + e + g;
    timeLabel.setBounds (c, y2, E, e);
    timeValueLabel.setBounds (c + d - G, y2, G, e);
    // FREE takes 19 percent of the slider width and the six lengths share the rest equally. With S
    // at 300, FREE is 57 wide and each of the others 40.5, so the row ends level with the slider.
    const float free = 0.19f * (float) S, M = ((float) S - free) / 6.0f;
    timeChipBounds[0] = { (float) (c + E), (float) y2 + 2.0f * s, free, (float) e - 4.0f * s };
    for (int j = 1; j < 7; ++j)
        timeChipBounds[(size_t) j] = { (float) (c + E) + free + M * (float) (j - 1), (float) y2 + 2.0f * s, M, (float) e - 4.0f * s };
    const int y3 = y2 + e + (int) (2.0f * s);
    timeSlider.setBounds (c + E, y3, S, e);
    // Only the last of the three entries is set; the other two stay 0 and paint() skips them.
    separatorY[2] = y3 + e + g;
    const int yb = separatorY[2] + (int) (10.0f * s), bw = (int) (80.0f * s), bh = (int) (30.0f * s);
    applyButton.setBounds ((int) W - c - bw, yb, bw, bh);
    cancelButton.setBounds ((int) W - c - 2 * bw - g, yb, bw, bh);
    const auto checkFont = uikit::uiFont (12.0f);
    const float hc = 30.0f * s - 6.0f * s, cy = (float) yb + 3.0f * s;
    // The extra 31 is 24 for the box and its margins before the text plus 7 after it, matching the
    // offsets in paintCheck().
    extendMidiBounds = { (float) c, cy, checkFont.getStringWidthFloat ("Extend MIDI") + 31.0f * s, hc };
    randomDepthBounds = { extendMidiBounds.getRight() + 6.0f * s, cy, checkFont.getStringWidthFloat ("Rand. depth") + 31.0f * s, hc };
    const juce::Rectangle<float> reseed { randomDepthBounds.getRight() + 6.0f * s, cy, checkFont.getStringWidthFloat ("Reseed") + 14.0f * s, hc };
    // Reseed appears only with random depth on and with at least 6 scaled pixels left before
    // Cancel. An empty rectangle marks it as absent for both drawing and clicks.
    reseedBounds = randomDepth && (float) cancelButton.getX() - 6.0f * s >= reseed.getRight() ? reseed : juce::Rectangle<float>();
    const int H = yb + bh + (int) (10.0f * s);
    // Setting the height calls resized() again. H does not depend on the current height, so the
    // second pass finds it already right and the recursion ends there.
    if (getHeight() != H)
        setBounds (getX(), getY(), getWidth(), H);
}

// The title strip is tested first and starts a drag; elsewhere the first rectangle hit wins. Each
// change to the state ends in notifyChanged() and a repaint.
void RampDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (p.y < titleStripHeight)
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    if (! timeChipBounds[0].isEmpty())
        for (int j = 0; j < 7; ++j)
            if (timeChipBounds[(size_t) j].contains (p))
            {
                // FREE only changes the mode; the current length is kept.
                if (j == 0)
                    timeIsFree = true;
                else
                {
                    timeBeats = chipBeats()[(size_t) j];
                    timeIsFree = false;
                }
                // Silent on purpose: the slider's handler would set timeIsFree and undo the choice
                // of chip. The label and the listener are therefore updated by hand below.
                timeSlider.setValue (timeBeats, juce::dontSendNotification);
                updateTimeLabel();
                notifyChanged();
                repaint();
                return;
            }
    if (extendMidiBounds.contains (p))
    {
        extendMidi = ! extendMidi;
        notifyChanged();
        repaint();
    }
    else if (randomDepthBounds.contains (p))
    {
        randomDepth = ! randomDepth;
        // A new layout is needed before painting, because reseedBounds exists only while
        // randomDepth is on.
        resized();
        notifyChanged();
        repaint();
    }
    else if (randomDepth && reseedBounds.contains (p))
    {
        randomSeed = juce::Random::getSystemRandom().nextInt();
        notifyChanged();
        repaint();
    }
    else if (startBounds.contains (p) && atEnd)
        setSide (false);
    else if (endBounds.contains (p) && ! atEnd)
        setSide (true);
}

void RampDialog::mouseDrag (const juce::MouseEvent& e)
{
    // The flag is set only by a press in the title strip, so dragging from a chip or check box
    // does not move the panel.
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void RampDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

// One shape spans the whole row, shifted down by 3 scaled pixels. It must be drawn before the
// segments, which then cover all but its lower edge.
void RampDialog::paintSegmentShadow (juce::Graphics& g, juce::Rectangle<float> first, juce::Rectangle<float> last) const
{
    if (first.isEmpty() || last.isEmpty())
        return;
    const float s = rampScale (preferences);
    // The cast selects the overload of withAlpha that takes 0 to 255, so 0x55 is one third opaque.
    // The float overload takes 0 to 1.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x55));
    g.fillRoundedRectangle (first.getX() + 0.5f * s, first.getY() + 3.0f * s, last.getRight() - first.getX() - s, first.getHeight(), 3.5f * s);
}

// left and right mark the ends of a row: they decide which corners are rounded and whether a
// divider follows. startEnd selects the larger font and the extra edge lines of the Start/End
// pair.
void RampDialog::paintSegment (juce::Graphics& g, juce::Rectangle<float> r, bool left, bool right, bool lit, const juce::String& text,
                               bool startEnd) const
{
    const float s = rampScale (preferences);
    const auto accent = themes.accent();
    // Capped at half the width and height, so a very small segment still gets a valid outline.
    const float corner = std::min ({ 2.5f * s, r.getWidth() / 2.0f, r.getHeight() / 2.0f });
    juce::Path path;
    path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, left, right, left, right);
    // The Start/End pair trims its top line on both segments; the chip row only at its two ends.
    const float lineX = r.getX() + (left ? corner : 0.0f);
    const float lineW = startEnd || left || right ? r.getWidth() - corner : r.getWidth();
    if (lit)
    {
        g.setGradientFill (juce::ColourGradient (accent.darker (0.1f), 0.0f, r.getY(), accent.darker (0.4f), 0.0f, r.getBottom(), false));
        g.fillPath (path);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.fillRect (lineX, r.getY(), lineW, 1.5f * s);
        if (startEnd)
        {
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillRect (lineX, r.getBottom() - 1.5f * s, lineW, 1.5f * s);
        }
        // Each branch ends by choosing the outline colour, which strokePath() uses after the if. A
        // setColour() in between would change the border.
        g.setColour (accent.darker (0.5f));
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, r.getY(), juce::Colour (0xf0040810), 0.0f, r.getBottom(), false));
        g.fillPath (path);
        if (startEnd)
        {
            g.setColour (juce::Colour (0x15ffffff));
            g.fillRect (lineX, r.getY(), lineW, s);
        }
        g.setColour (juce::Colour (0xff475569));
    }
    g.strokePath (path, juce::PathStrokeType (0.8f * s));
    // The last segment has no divider, and a row of 4 scaled pixels or less has no height left for
    // one.
    if (! right && r.getHeight() > 4.0f * s)
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRect ((float) (int) r.getRight(), r.getY() + 2.0f * s, 1.0f, r.getHeight() - 4.0f * s);
    }
    g.setFont (uikit::uiFontSemiBold (startEnd ? 13.0f : 12.0f));
    // A dark copy a pixel lower lifts the label off the segment.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x66));
    g.drawText (text, r.translated (0.0f, (float) std::max (1, juce::roundToInt (s))), juce::Justification::centred, true);
    g.setColour (lit ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.drawText (text, r, juce::Justification::centred, true);
}

// Draws nothing for an empty rectangle, which is what the bounds hold before the first layout.
void RampDialog::paintCheck (juce::Graphics& g, juce::Rectangle<float> r, bool ticked, const juce::String& text) const
{
    if (r.isEmpty())
        return;
    const float s = rampScale (preferences);
    const auto accent = themes.accent();
    g.setColour (juce::Colour (ticked ? 0xff0f1a14 : 0xff0a0e16));
    g.fillRoundedRectangle (r, 3.0f * s);
    g.setColour (ticked ? accent.withAlpha ((juce::uint8) 0x8c) : juce::Colour (0xff334155));
    g.drawRoundedRectangle (r.reduced (0.4f * s), 3.0f * s, 0.8f * s);
    const float t = 11.0f * s;
    const juce::Rectangle<float> box (r.getX() + 7.0f * s, r.getCentreY() - t / 2.0f, t, t);
    g.setColour (ticked ? accent : juce::Colour (0xff334155));
    g.fillRoundedRectangle (box, 2.0f * s);
    if (ticked)
    {
        // The three tick points are fractions of the box side: with a side of 11 it goes from
        // (2.42, 5.72) down to (4.62, 7.92) and up to (8.58, 3.3).
        juce::Path tick;
        tick.startNewSubPath (box.getX() + 0.22f * t, box.getY() + 0.52f * t);
        tick.lineTo (box.getX() + 0.42f * t, box.getY() + 0.72f * t);
        tick.lineTo (box.getX() + 0.78f * t, box.getY() + 0.30f * t);
        // A bright accent fills the box, so the tick turns dark there to stay visible.
        g.setColour (accent.getPerceivedBrightness() > 0.6f ? juce::Colour (0xff0f172a) : juce::Colours::white);
        // At scale 1 the line is 1.54 wide; the floor of 1.4 takes over at smaller scales, for
        // example 0.8, where the fraction would give 1.23.
        g.strokePath (tick, juce::PathStrokeType (std::max (0.14f * t, 1.4f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    g.setFont (uikit::uiFont (12.0f));
    g.setColour (ticked ? juce::Colours::white : juce::Colour (0xffa0aec0));
    g.drawText (text, r.withTrimmedLeft (24.0f * s).toNearestInt(), juce::Justification::centredLeft, true);
}

void RampDialog::paint (juce::Graphics& g)
{
    const float s = rampScale (preferences), W = (float) getWidth();
    const auto accent = themes.accent();
    const auto b = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, 0.0f, juce::Colour (0xf2060a12), 0.0f, b.getBottom(), false));
    g.fillRoundedRectangle (b, 5.0f * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (b.reduced (0.5f * s), 5.0f * s, s);
    const auto titleFont = uikit::uiFontSemiBold (20.0f);
    const float p = 14.0f * s, m = std::max (W - 2.0f * p, 1.0f);
    g.setFont (titleFont);
    g.setColour (juce::Colours::white);
    g.drawText ("Ramp Generator", juce::Rectangle<float> (p, 8.0f * s, m, titleFont.getHeight()), juce::Justification::centredLeft, true);
    // The hint must be worded exactly as in resized(), which measured this text to choose hintBox.
    const auto key = shortcuts.keyLetter ((int) prefs::ShortcutAction::quickRamp).toUpperCase();
    const auto hintFont = uikit::uiFont (11.0f);
    g.setFont (hintFont);
    g.setColour (juce::Colour (0xff64748b));
    g.drawText ("Quick Apply: " + key + "   Settings: Ctrl+" + key, hintBox, juce::Justification::centredLeft, true);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
    // Six dots as a grip, three across and two down, starting at the 44 that resized() leaves free
    // beside the hint.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            g.fillEllipse (W - 44.0f * s + 10.0f * s * (float) i, 12.0f * s + 8.0f * s * (float) j, 4.0f * s, 4.0f * s);
    g.setColour (juce::Colour (0xff94a3b8));
    g.drawText ("Click: add  |  Right: del  |  Mid: bezier  |  Shift: snap",
                juce::Rectangle<float> (p, titleStripHeight - hintFont.getHeight() - 2.0f * s, m, hintFont.getHeight()),
                juce::Justification::centredLeft, true);
    paintSegmentShadow (g, startBounds, endBounds);
    paintSegment (g, startBounds, true, false, ! atEnd, "Start", true);
    paintSegment (g, endBounds, false, true, atEnd, "End", true);
    // Entries that were not laid out are 0 and are skipped, as is the line when the width leaves
    // nothing between the margins.
    for (const int y : separatorY)
        if (y >= 1 && W - 12.0f * s > 12.0f * s)
        {
            g.setColour (juce::Colour (0xff252530));
            g.fillRect (12.0f * s, (float) y, W - 24.0f * s, 1.0f);
        }
    static const char* const chipLabels[] = { "FREE", "1/16", "1/8", "1/4", "1/2", "1", "2" };
    paintSegmentShadow (g, timeChipBounds.front(), timeChipBounds.back());
    for (int j = 0; j < 7; ++j)
    {
        // FREE and the lengths exclude each other, so a free time of exactly 0.25 lights FREE and
        // not 1/4. The tolerance of 0.001 is far below the smallest gap between chips, 0.0625.
        const bool lit = j == 0 ? timeIsFree : (! timeIsFree && std::abs (timeBeats - chipBeats()[(size_t) j]) < 0.001);
        paintSegment (g, timeChipBounds[(size_t) j], j == 0, j == 6, lit, chipLabels[j], false);
    }
    paintCheck (g, extendMidiBounds, extendMidi, "Extend MIDI");
    paintCheck (g, randomDepthBounds, randomDepth, "Rand. depth");
    if (randomDepth && ! reseedBounds.isEmpty())
    {
        g.setColour (accent.withAlpha (0.12f));
        g.fillRoundedRectangle (reseedBounds, 3.0f * s);
        g.setColour (accent.withAlpha (0.6f));
        g.drawRoundedRectangle (reseedBounds.reduced (0.4f * s), 3.0f * s, 0.8f * s);
        g.setColour (accent.brighter (0.2f));
        g.setFont (uikit::uiFont (12.0f));
        g.drawText ("Reseed", reseedBounds.toNearestInt(), juce::Justification::centred, true);
    }
}
} // namespace glimmerkey::dialogs
