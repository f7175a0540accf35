/*
 * Runs the detuned-unison panel: changes from the sliders, the typed readouts, the unit toggle and
 * the envelope canvas end in notifyChanged, which builds voices from the current widget values and
 * hands them to onChange. The sliders hold the values; a readout writes into its slider, whose
 * handler writes the text back without a notification, so the two don't trigger each other in a
 * loop. The detune slider counts semitones or cents depending on centsMode, so voice building and
 * the preview read it through detuneSemitones. resized works out the positions that painting and
 * mouse presses use afterwards.
 */
#include "dialogs/unison/UnisonDialog.h"

#include "engines/UnisonVoices.h"
#include "platform/CheckedNumbers.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>
#include <cstdlib>

namespace glimmerkey::dialogs
{
namespace
{
float unisonScale (const prefs::Preferences& preferences)
{
    return preferences.uiScaleFactor();
}

// Cuts off the fraction instead of rounding: at a scale of 1.25, 3.0 becomes 3.75 and then 3. Sums
// of scaled parts can therefore be a pixel or so smaller than the scaled sum, which is why resized
// builds each position from the pieces already placed.
int unisonScaled (const prefs::Preferences& preferences, float v)
{
    return (int) (v * unisonScale (preferences));
}

void styleReadout (juce::Label& label, juce::Colour colour)
{
    label.setFont (uikit::uiFont (11.0f));
    label.setJustificationType (juce::Justification::centredRight);
    // One click starts editing, and losing the focus keeps the typed text (the last argument), so
    // clicking elsewhere commits it through onTextChange.
    label.setEditable (true, true, false);
    label.setColour (juce::Label::textColourId, colour);
    label.setColour (juce::Label::outlineWhenEditingColourId, colour);
    label.setColour (juce::TextEditor::textColourId, colour);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff1e293b));
}

constexpr juce::uint32 amber = 0xfff59e0b;
} // namespace

// Pulls a dragged value to the nearest multiple of detentInterval when it lies within detentWidth
// of it. In cents mode (100 and 10), 195 is 5 away from 200 and becomes 200, while 185 is 15 away
// and stays. Values set from code or typed in arrive as notDragging and pass through unchanged.
double UnisonDialog::SemitoneDetentSlider::snapValue (double v, juce::Slider::DragMode dragMode)
{
    if (dragMode == juce::Slider::notDragging || detentInterval <= 0.0 || juce::ModifierKeys::currentModifiers.isAltDown())
        return v;
    const double r = std::round (v / detentInterval) * detentInterval;
    return std::abs (v - r) <= detentWidth ? juce::jlimit (getMinimum(), getMaximum(), r) : v;
}

UnisonDialog::UnisonDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse, const prefs::ShortcutRegistry& shortcutsToUse)
    : preferences (preferencesToUse), themes (themesToUse), shortcuts (shortcutsToUse)
{
    const auto accent = themes.accent();
    // The two sliders have different types, so the casts give the list one common element type.
    for (juce::Slider* s : { (juce::Slider*) &voicesSlider, (juce::Slider*) &detuneSlider })
    {
        s->setLookAndFeel (&sliderLookAndFeel);
        s->setSliderStyle (juce::Slider::LinearHorizontal);
        s->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        addAndMakeVisible (s);
    }
    // The check in voicesValueLabel.onTextChange repeats these limits; change both together.
    voicesSlider.setRange (2.0, 9.0, 1.0);
    detuneSlider.setRange (0.0, 12.0, 0.01);
    // Quietly: the owner previews the first voices itself once it has wired the dialog.
    voicesSlider.setValue (3.0, juce::dontSendNotification);
    detuneSlider.setValue (2.0, juce::dontSendNotification);
    voicesSlider.onValueChange = [this] {
        // Without a notification, or the label's own onTextChange would run and set the slider
        // again.
        voicesValueLabel.setText (juce::String (voices()), juce::dontSendNotification);
        notifyChanged();
    };
    detuneSlider.onValueChange = [this] {
        updateDetuneLabel();
        notifyChanged();
    };
    for (auto* l : { &voicesLabel, &detuneLabel })
    {
        l->setFont (uikit::uiFont (12.0f));
        l->setColour (juce::Label::textColourId, juce::Colours::white);
        addAndMakeVisible (l);
    }
    styleReadout (voicesValueLabel, accent);
    styleReadout (detuneValueLabel, juce::Colour (amber));
    voicesValueLabel.onTextChange = [this] {
        // atoi gives 0 for text that doesn't start with a number, which the range check then turns
        // down along with anything outside 2 to 9, leaving the slider as it was.
        const int n = std::atoi (voicesValueLabel.getText().trim().toRawUTF8());
        if (n >= 2 && n <= 9)
            voicesSlider.setValue (n, juce::sendNotificationSync);
    };
    detuneValueLabel.onTextChange = [this] {
        auto text = detuneValueLabel.getText();
        // Strips a trailing unit, so "2.50 st" leaves "2.50" and "150 c" leaves "150". The full
        // stop is kept as part of a number, and text without any digit is ignored below.
        while (text.isNotEmpty() && ! juce::CharacterFunctions::isDigit (text.getLastCharacter()) && text.getLastCharacter() != '.')
            text = text.dropLastCharacters (1);
        if (text.containsAnyOf ("0123456789"))
        {
            // The typed number is read in the unit shown: 20 means 20 cents in cents mode, but is
            // limited to 12 in semitone mode.
            const double v = juce::jlimit (0.0, centsMode ? 1200.0 : 12.0, platform::CheckedNumbers::doubleValue (text));
            detuneSlider.setValue (v, juce::sendNotificationSync);
        }
        // Needed even after setValue: when the slider's value doesn't change, its handler doesn't
        // run, and the typed text would stay in place of the formatted one.
        updateDetuneLabel();
    };
    addAndMakeVisible (voicesValueLabel);
    addAndMakeVisible (detuneValueLabel);
    depthLabel.setFont (uikit::uiFont (11.0f));
    depthLabel.setColour (juce::Label::textColourId, juce::Colour (amber));
    addAndMakeVisible (depthLabel);
    curveCanvas.rangeMin = 0.0;
    curveCanvas.rangeMax = 1.0;
    curveCanvas.curveColour = juce::Colour (amber);
    // Two points at height 1.0 give a flat envelope across the whole 0 to 1 range.
    curveCanvas.setPoints ({ { 0.0, 1.0 }, { 1.0, 1.0 } });
    curveCanvas.onChange = [this] { notifyChanged(); };
    addAndMakeVisible (curveCanvas);
    applyButton.setLabel ("Apply");
    applyButton.setAccentColour (juce::Colour (0xff22c55e));
    cancelButton.setLabel ("Cancel");
    cancelButton.setAccentColour (juce::Colour (0xffef4444));
    // Calling an empty std::function throws, so the owner may leave either callback unset.
    applyButton.onClick = [this] { if (onApply) onApply(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
    addAndMakeVisible (applyButton);
    addAndMakeVisible (cancelButton);
    // Comes last because it uses the widgets set up above: it sets the detents, writes the readout
    // and calls notifyChanged. onChange is still empty during construction, so those first voices
    // reach nobody.
    setCentsMode (false);
}

// The sliders only point at sliderLookAndFeel, so they let go of it before the members are
// destroyed.
UnisonDialog::~UnisonDialog()
{
    voicesSlider.setLookAndFeel (nullptr);
    detuneSlider.setLookAndFeel (nullptr);
}

// Reads the widgets afresh on each call, so callers must have updated the slider and centsMode
// first. The repaint is for the voice picture, which paintPreview derives from the same values.
void UnisonDialog::notifyChanged()
{
    auto voicesBuilt = engines::buildUnisonVoices (note, voices(), detuneSemitones(), curveCanvas.points);
    if (onChange)
        onChange (std::move (voicesBuilt));
    repaint();
}

// Switches the unit while keeping the detune: 2.37 semitones become 237 cents. Choosing the unit
// already in use leaves the value alone, but still refreshes the readout and notifies.
void UnisonDialog::setCentsMode (bool cents)
{
    // Read before setRange, which forces the current value into the new range and step. Read
    // afterwards, 250 cents would already be cut to 12 and convert to 0.12 semitones instead of
    // 2.5.
    const double value = detuneSlider.getValue();
    const bool changes = cents != centsMode;
    centsMode = cents;
    if (cents)
    {
        detuneSlider.setRange (0.0, 1200.0, 1.0);
        detuneSlider.detentInterval = 100.0;
        detuneSlider.detentWidth = 10.0;
    }
    else
    {
        detuneSlider.setRange (0.0, 12.0, 0.01);
        detuneSlider.detentInterval = 1.0;
        detuneSlider.detentWidth = 0.1;
    }
    const double converted = changes ? (cents ? value * 100.0 : value / 100.0) : value;
    // Quiet, because notifyChanged below reports the switch once, after value, range and centsMode
    // agree.
    detuneSlider.setValue (juce::jlimit (detuneSlider.getMinimum(), detuneSlider.getMaximum(), converted), juce::dontSendNotification);
    updateDetuneLabel();
    repaint();
    notifyChanged();
}

void UnisonDialog::updateDetuneLabel()
{
    const double v = detuneSlider.getValue();
    // The cents slider moves in steps of 1, so the cast to int loses nothing.
    detuneValueLabel.setText (centsMode ? juce::String ((int) v) + " c" : juce::String (v, 2) + " st", juce::dontSendNotification);
}

// Stacks the rows from the top, each placed from the one before, and derives the panel's height
// from the result; the incoming height has no influence. At scale 1 the detune row starts at 79,
// the toggles at 110, the separators at 136 and 227, the preview at 235 and the buttons at 305,
// giving a height of 349.
void UnisonDialog::resized()
{
    const int W = getWidth();
    const int a = unisonScaled (preferences, 12.0f), b = unisonScaled (preferences, 48.0f), c = unisonScaled (preferences, 72.0f), d = unisonScaled (preferences, 28.0f);
    const int f = unisonScaled (preferences, 3.0f), g = unisonScaled (preferences, 58.0f);
    const int sliderWidth = W - f - g - (a + c) - a;
    voicesLabel.setBounds (a, b, c, d);
    voicesSlider.setBounds (a + c, b, sliderWidth, d);
    voicesValueLabel.setBounds (W - g - a, b, g, d);
    const int r2 = b + d + f;
    detuneLabel.setBounds (a, r2, c, d);
    detuneSlider.setBounds (a + c, r2, sliderWidth, d);
    detuneValueLabel.setBounds (W - g - a, r2, g, d);
    toggleTop = b + 2 * f + 2 * d;
    separatorY[0] = toggleTop + unisonScaled (preferences, 26.0f);
    const int y1 = separatorY[0];
    depthLabel.setBounds (a, y1 + unisonScaled (preferences, 8.0f), W - 2 * a, unisonScaled (preferences, 14.0f));
    const int canvasTop = y1 + unisonScaled (preferences, 8.0f) + unisonScaled (preferences, 16.0f);
    curveCanvas.setBounds (a, canvasTop, W - 2 * a, unisonScaled (preferences, 64.0f));
    separatorY[1] = canvasTop + unisonScaled (preferences, 64.0f) + f;
    previewTop = separatorY[1] + unisonScaled (preferences, 8.0f);
    previewHeight = unisonScaled (preferences, 64.0f);
    const int by = previewTop + unisonScaled (preferences, 64.0f) + unisonScaled (preferences, 6.0f);
    const int bw = unisonScaled (preferences, 110.0f), bh = unisonScaled (preferences, 34.0f);
    applyButton.setBounds (W - 2 * bw - unisonScaled (preferences, 6.0f) - a, by, bw, bh);
    cancelButton.setBounds (W - a - bw, by, bw, bh);
    // Must follow the assignment of toggleTop, which it reads.
    layoutToggles();
    const int H = by + bh + unisonScaled (preferences, 10.0f);
    // Changing the height calls resized again. That second pass computes the same H from the same
    // width and stops here, so the recursion ends.
    if (getHeight() != H)
        setBounds (getX(), getY(), W, H);
}

void UnisonDialog::layoutToggles()
{
    // Laid out with the rest (not only when painted), so a press finds them at once.
    const float s = unisonScale (preferences);
    const auto font = uikit::uiFontSemiBold (10.0f);
    // Both halves take the width of the longer word plus padding, so they match whatever the font.
    // The pair is centred: with a width of 400 and m at 80, the halves run from 120 to 200 and
    // from 200 to 280.
    const float m = 24.0f * s + std::max (font.getStringWidthFloat ("Cents"), font.getStringWidthFloat ("Semitones"));
    semitonesToggleBounds = { ((float) getWidth() - 2.0f * m) / 2.0f, (float) toggleTop, m, 20.0f * s };
    centsToggleBounds = semitonesToggleBounds.translated (m, 0.0f);
}

void UnisonDialog::mouseDown (const juce::MouseEvent& e)
{
    // The title strip is the handle for moving the panel. It ends above the first row of controls,
    // which starts at 48 scaled pixels.
    if ((float) e.y < 44.0f * unisonScale (preferences))
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    if (semitonesToggleBounds.contains (e.position))
        setCentsMode (false);
    else if (centsToggleBounds.contains (e.position))
        setCentsMode (true);
}

void UnisonDialog::mouseDrag (const juce::MouseEvent& e)
{
    // A press outside the title strip never started the dragger, so such a drag must not move the
    // panel.
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void UnisonDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void UnisonDialog::paint (juce::Graphics& g)
{
    const float s = unisonScale (preferences), W = (float) getWidth(), H = (float) getHeight();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e1220), 0.0f, 0.0f, juce::Colour (0xff060a12), 0.0f, H, false));
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, 5.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, W - 1.0f), std::max (0.0f, H - 1.0f), 5.0f, 1.0f);
    const auto titleFont = uikit::uiFontSemiBold (13.0f);
    g.setFont (titleFont);
    g.setColour (juce::Colours::white);
    g.drawText ("Detuned Unison", juce::Rectangle<float> (12.0f * s, 8.0f * s, W - 24.0f * s, 20.0f * s), juce::Justification::centredLeft, true);
    const auto key = shortcuts.keyLetter ((int) prefs::ShortcutAction::unison).toUpperCase();
    const float hx = 12.0f * s + titleFont.getStringWidthFloat ("Detuned Unison") + 10.0f * s;
    g.setFont (uikit::uiFont (10.0f));
    g.setColour (juce::Colour (0xff64748b));
    g.drawText ("Apply: " + key, juce::Rectangle<float> (hx, 16.0f * s, W - 12.0f * s - hx, 12.0f * s), juce::Justification::centredLeft, true);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            g.fillEllipse (W - 36.0f * s + 8.0f * s * (float) i, 12.0f * s + 6.0f * s * (float) j, 3.0f * s, 3.0f * s);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x66));
    g.drawText ("Click: add  |  Right: del  |  Shift: snap", juce::Rectangle<float> (12.0f * s, 30.0f * s, W - 24.0f * s, 14.0f * s),
                juce::Justification::centredLeft, true);
    const int p = (int) (12.0f * s);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0f));
    // The positions are 0 until the first layout, and those lines are skipped.
    for (const int y : separatorY)
        if (y > 0 && getWidth() - p > p)
            g.fillRect (p, y, getWidth() - 2 * p, 1);
    paintToggle (g, semitonesToggleBounds, true, ! centsMode, "Semitones");
    paintToggle (g, centsToggleBounds, false, centsMode, "Cents");
    paintPreview (g);
}

void UnisonDialog::paintToggle (juce::Graphics& g, juce::Rectangle<float> r, bool left, bool selected, const char* text) const
{
    if (r.isEmpty())
        return;
    const auto accent = themes.accent();
    // Limited to half the width and height, so the curves still fit in a very small toggle.
    const float corner = std::min ({ 2.5f * unisonScale (preferences), r.getWidth() / 2.0f, r.getHeight() / 2.0f });
    juce::Path path;
    // Only the outer corners are rounded, on the left for the left half and on the right for the
    // other, so the two read as one control.
    path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, left, ! left, left, ! left);
    if (selected)
    {
        g.setGradientFill (juce::ColourGradient (accent.darker (0.1f), 0.0f, r.getY(), accent.darker (0.4f), 0.0f, r.getBottom(), false));
        g.fillPath (path);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
        // The highlight leaves out the rounded corner: the left half starts after its curve, the
        // right half ends before its own.
        g.fillRect (left ? r.getX() + corner : r.getX(), r.getY(), r.getWidth() - corner, 1.5f * unisonScale (preferences));
        g.setColour (accent.darker (0.5f));
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, r.getY(), juce::Colour (0xf0040810), 0.0f, r.getBottom(), false));
        g.fillPath (path);
        g.setColour (juce::Colour (0xff475569));
    }
    g.strokePath (path, juce::PathStrokeType (0.8f));
    if (left && r.getHeight() > 4.0f)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x66));
        g.fillRect ((float) (int) r.getRight(), r.getY() + 2.0f, 1.0f, r.getHeight() - 4.0f);
    }
    g.setFont (uikit::uiFontSemiBold (10.0f));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
    g.drawText (text, r.toNearestInt().translated (0, 1), juce::Justification::centred, true);
    g.setColour (selected ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.drawText (text, r.toNearestInt(), juce::Justification::centred, true);
}

// Draws one bar per voice, placed sideways by its offset, over a base line with a centre mark.
// Offsets are in semitones in both units; only the texts are converted.
void UnisonDialog::paintPreview (juce::Graphics& g) const
{
    const float s = unisonScale (preferences);
    const float px = 12.0f * s, py = (float) previewTop, pw = (float) getWidth() - 24.0f * s, ph = (float) previewHeight;
    if (pw <= 0.0f || ph <= 0.0f)
        return;
    const auto accent = themes.accent();
    g.setColour (juce::Colour (0xff0d1119));
    g.fillRoundedRectangle (px, py, pw, ph, 3.0f * s);
    g.setColour (juce::Colour (0xff252535));
    g.drawRoundedRectangle (px, py, pw, ph, 3.0f * s, 0.8f);
    const double B = detuneSemitones();
    const auto offsets = engines::unisonVoiceOffsets (voices(), B);
    const float cx = px + pw / 2.0f, yb = py + ph - 20.0f * s, hw = 0.42f * pw;
    // G is the offset that would land hw from the centre. From 0.1 semitones up, the scale follows
    // the detune, so a voice at full detune sits at 1 / 1.08, about 0.93, of hw. Below that G
    // stays at 0.108 and the bars draw together: 0.05 gives about 0.46. The lower bound also keeps
    // the divisions by G defined at zero detune.
    const double G = std::max (0.1, B) * 1.08, ratio = B / G;
    // The spread's glow: brightest at the centre, fading out past the outermost voices.
    if (B > 0.000001)
    {
        const float q = (float) ratio * hw + 10.0f * s;
        juce::ColourGradient glow (accent.withAlpha ((juce::uint8) 0), cx - q, 0.0f, accent.withAlpha ((juce::uint8) 0), cx + q, 0.0f, false);
        glow.addColour (0.5, accent.withAlpha ((juce::uint8) 0x1a));
        g.setGradientFill (glow);
        g.fillRect (juce::Rectangle<float> (cx - q, py + 6.0f * s, 2.0f * q, yb - py - 6.0f * s));
    }
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x18));
    g.fillRect (px + 8.0f * s, yb, pw - 16.0f * s, 1.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x30));
    g.fillRect (juce::Rectangle<float> (cx - 0.5f, yb - 3.0f * s, 1.0f, 6.0f * s));
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiCondensedFontSemiBold (9.0f));
    // Rounded, not cut: 29 cents are held as 0.29 semitones, and 0.29 * 100.0 falls just under 29
    // in a double.
    const auto width = centsMode ? juce::String ((int) std::round (B * 100.0)) + " C" : juce::String (B, 2) + " ST";
    g.drawText (juce::String ((int) offsets.size()) + " VOICES   " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")) + width,
                juce::Rectangle<float> (px + 10.0f * s, py + 5.0f * s, pw - 20.0f * s, 12.0f * s), juce::Justification::centredLeft, true);
    const auto labelFont = uikit::uiFontSemiBold (9.0f);
    g.setFont (labelFont);
    // Every voice is labelled when the closest two stand a label's width apart.
    const float labelWidth = labelFont.getStringWidthFloat ("+00.00st") + 4.0f * s;
    // The loop relies on offsets in ascending order; a negative difference would count as the
    // smallest gap and turn the extra labels off. With a single voice the whole width remains.
    float spacing = pw;
    for (size_t i = 1; i < offsets.size(); ++i)
        spacing = juce::jmin (spacing, (float) ((offsets[i] - offsets[i - 1]) / G) * hw);
    const bool allLabels = spacing >= labelWidth;
    for (size_t i = 0; i < offsets.size(); ++i)
    {
        const double o = offsets[i];
        const float nx = (float) (o / G) * hw + cx;
        // The voice's share of the detune, 0 at the centre and 1 at full detune. With B at 2, an
        // offset of 1 gives 0.5: a colour halfway to amber and a bar at 0.875 of full height.
        const float t = ratio > 0.000001 ? (float) (std::abs (o / G) / ratio) : 0.0f;
        const auto colour = accent.interpolatedWith (juce::Colour (amber), juce::jlimit (0.0f, 1.0f, t));
        const float bh = ((yb - py) - 22.0f * s) * (1.0f - 0.25f * t), top = yb - bh;
        g.setColour (colour.withAlpha ((juce::uint8) 0x2e));
        g.fillRoundedRectangle (nx - 4.0f * s, top - 2.0f * s, 8.0f * s, bh + 2.0f * s, 4.0f * s);
        g.setGradientFill (juce::ColourGradient (colour, 0.0f, top, colour.darker (0.55f), 0.0f, yb, false));
        g.fillRoundedRectangle (nx - 2.0f * s, top, 4.0f * s, bh, 2.0f * s);
        g.setColour (colour.brighter (0.35f));
        g.fillEllipse (juce::Rectangle<float> (4.8f * s, 4.8f * s).withCentre ({ nx, top }));
        // When labels would collide, only a voice at zero and the two outermost keep theirs.
        if (std::abs (o) < 1e-9 || allLabels || i == 0 || i + 1 == offsets.size())
        {
            const auto value = centsMode ? juce::String ((int) std::round (o * 100.0)) + "c" : juce::String (o, 2) + "st";
            g.setColour ((std::abs (o) < 1e-9 ? juce::Colours::white : colour).withAlpha ((juce::uint8) 0xd9));
            // Negative numbers bring their own minus sign, so only the plus is added.
            g.drawText ((o >= 0.0 ? "+" : "") + value, juce::Rectangle<float> (nx - 30.0f * s, yb + 5.0f * s, 60.0f * s, 12.0f * s),
                        juce::Justification::centred, true);
        }
    }
}
} // namespace glimmerkey::dialogs
