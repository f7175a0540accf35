/*
 * Lets the user shape an arpeggio with four knobs and five rows of chips, and turns each change
 * into a new preview. A knob calls updatePreview() through onValueChange; a click on a chip stores
 * the choice in a field and then calls it too. There settings() gathers knobs and fields,
 * arpeggiate() applies them to the source notes, and onPreview receives the result. resized()
 * computes the chip rectangles that the mouse handlers test against, so chips react only after a
 * layout.
 */
#include "dialogs/arp/ArpDialog.h"

#include "prefs/Preferences.h"
#include "uikit/UiFonts.h"

#include <utility>

namespace glimmerkey::dialogs
{
namespace
{
float arpScale (const prefs::Preferences& preferences)
{
    return preferences.uiScaleFactor();
}

// Cuts off the fraction: 55 at a scale of 1.25 gives 68, not 68.75.
int arpScaled (const prefs::Preferences& preferences, float v)
{
    return (int) (v * arpScale (preferences));
}

/** A row of n chips from x0 to x1 after its caption. */
void layoutChipRow (float scale, float x0, float x1, float y, int n, float captionWidth, float rowHeight, juce::Rectangle<float>& caption,
                    std::vector<juce::Rectangle<float>>& chips)
{
    caption = { x0, y, captionWidth, rowHeight };
    const float cx = x0 + captionWidth + 4.0f * scale;
    // With x0 = 12, x1 = 195, a caption of 55 and scale 1, three chips start at 71 and are 41.3
    // wide. The floor of 10 keeps the width above zero in a narrow window, where the row then runs
    // past x1.
    const float w = std::max (10.0f, (x1 - cx) / (float) n);
    chips.clear();
    for (int k = 0; k < n; ++k)
        chips.emplace_back (cx + (float) k * w, y, w, rowHeight);
}

// Gives -1 outside the chips, and also before the first layout, when the lists are empty.
int chipAt (const std::vector<juce::Rectangle<float>>& chips, juce::Point<float> p)
{
    for (int i = 0; i < (int) chips.size(); ++i)
        if (chips[(size_t) i].contains (p))
            return i;
    return -1;
}
} // namespace

ArpDialog::ArpDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse)
    : preferences (preferencesToUse), themes (themesToUse)
{
    struct Knob
    {
        juce::Slider* slider;
        juce::Label *name, *value;
        double lo, hi, start;
    };
    // The last three columns are lowest, highest and start value. The rate knob holds a position
    // for rateBeatsFor(), the others percentages. A new start value must also go into the label
    // texts at the end of the constructor, as the quiet setValue() does not refresh them.
    const Knob knobs[] = { { &rateKnob, &rateLabel, &rateValueLabel, 0, 6, 3 },
                           { &gateKnob, &gateLabel, &gateValueLabel, 5, 100, 80 },
                           { &glideKnob, &glideLabel, &glideValueLabel, 0, 100, 35 },
                           { &swingKnob, &swingLabel, &swingValueLabel, 0, 66, 0 } };
    for (const auto& k : knobs)
    {
        k.slider->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        k.slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        k.slider->setLookAndFeel (&knobLookAndFeel);
        k.slider->setRange (k.lo, k.hi, 1.0);
        // Quietly: the owner previews the first settings once it has given the source notes.
        k.slider->setValue (k.start, juce::dontSendNotification);
        k.slider->onValueChange = [this] { updatePreview(); };
        addAndMakeVisible (k.slider);
        k.name->setFont (uikit::uiFont (13.0f));
        k.name->setColour (juce::Label::textColourId, juce::Colour (0xffcbd5e1));
        k.name->setJustificationType (juce::Justification::centred);
        k.value->setFont (uikit::uiFontSemiBold (13.0f));
        k.value->setColour (juce::Label::textColourId, juce::Colour (0xff94a3b8));
        k.value->setJustificationType (juce::Justification::centred);
        k.name->setInterceptsMouseClicks (false, false);
        k.value->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (k.name);
        addAndMakeVisible (k.value);
    }
    applyButton.setLabel ("Apply");
    applyButton.setAccentColour (juce::Colour (0xff22c55e));
    cancelButton.setLabel ("Cancel");
    cancelButton.setAccentColour (juce::Colour (0xffef4444));
    applyButton.onClick = [this] { if (onApply) onApply(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
    addAndMakeVisible (applyButton);
    addAndMakeVisible (cancelButton);
    rateValueLabel.setText (rateName (3), juce::dontSendNotification);
    gateValueLabel.setText ("80%", juce::dontSendNotification);
    glideValueLabel.setText ("35%", juce::dontSendNotification);
    swingValueLabel.setText ("0%", juce::dontSendNotification);
}

// The sliders hold a bare pointer to knobLookAndFeel, so it is taken away before the members are
// destroyed.
ArpDialog::~ArpDialog()
{
    for (auto* k : { &rateKnob, &gateKnob, &glideKnob, &swingKnob })
        k->setLookAndFeel (nullptr);
}

// Position 0 is a whole bar, whose length depends on the metre, so it comes from the caller and
// beats[0] is never used. The others count quarter notes: 3 gives 0.5, an eighth. Positions
// outside 0 to 6 are clamped, so 9 gives 0.0625.
double ArpDialog::rateBeatsFor (int position, double bar)
{
    static constexpr double beats[] = { 0.0, 2.0, 1.0, 0.5, 0.25, 0.125, 0.0625 };
    const int p = juce::jlimit (0, 6, position);
    return p == 0 ? bar : beats[p];
}

// The order must match the table in rateBeatsFor(), or the label would name another rate than the
// one played.
juce::String ArpDialog::rateName (int position)
{
    static const char* const names[] = { "1 Bar", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };
    return names[juce::jlimit (0, 6, position)];
}

engines::ArpSettings ArpDialog::settings() const
{
    engines::ArpSettings s;
    s.rateBeats = rateBeatsFor ((int) rateKnob.getValue(), barBeats);
    s.tuplet = tuplet;
    s.gate = gateKnob.getValue() / 100.0;
    s.pattern = pattern;
    s.octaves = octaves;
    s.expression = expression;
    s.glide = glideKnob.getValue() / 100.0;
    s.velocityMode = velocityMode;
    s.swing = swingKnob.getValue() / 100.0;
    // The cast wraps a negative seed to a large positive one, -1 to 4294967295. Reading the
    // settings does not draw a new seed, so repeated calls agree.
    s.seed = (std::uint32_t) seed;
    return s;
}

void ArpDialog::setSourceNotes (std::shared_ptr<const std::vector<model::NoteData>> notes)
{
    // A null list becomes an empty one because updatePreview() dereferences source. No preview
    // starts here.
    source = notes != nullptr ? std::move (notes) : std::make_shared<const std::vector<model::NoteData>>();
}

void ArpDialog::updatePreview()
{
    rateValueLabel.setText (rateName ((int) rateKnob.getValue()), juce::dontSendNotification);
    gateValueLabel.setText (juce::String ((int) gateKnob.getValue()) + "%", juce::dontSendNotification);
    glideValueLabel.setText (juce::String ((int) glideKnob.getValue()) + "%", juce::dontSendNotification);
    swingValueLabel.setText (juce::String ((int) swingKnob.getValue()) + "%", juce::dontSendNotification);
    // Always starts from the source notes, never from the last preview, so changes do not pile up.
    auto notes = arpeggiate (*source, settings());
    if (onPreview)
        onPreview (std::move (notes));
}

void ArpDialog::resized()
{
    const int W = getWidth();
    const int c = arpScaled (preferences, 68.0f), e = arpScaled (preferences, 54.0f);
    juce::Slider* knobs[] = { &rateKnob, &gateKnob, &glideKnob, &swingKnob };
    juce::Label* names[] = { &rateLabel, &gateLabel, &glideLabel, &swingLabel };
    juce::Label* values[] = { &rateValueLabel, &gateValueLabel, &glideValueLabel, &swingValueLabel };
    for (int i = 0; i < 4; ++i)
    {
        // Centres knob i in its quarter of the width: with W = 400 and c = 68, the knobs start at
        // 16, 116, 216 and 316.
        const int x = W / 8 + (W / 4) * i - c / 2;
        knobs[i]->setBounds (x, e, c, c);
        names[i]->setBounds (x - 10, e + c + 2, c + 20, arpScaled (preferences, 16.0f));
        values[i]->setBounds (x - 10, e + c + arpScaled (preferences, 16.0f), c + 20, arpScaled (preferences, 14.0f));
    }
    const float m = (float) arpScaled (preferences, 12.0f), lw = (float) arpScaled (preferences, 55.0f), rh = (float) arpScaled (preferences, 26.0f);
    const float g = (float) arpScaled (preferences, 10.0f) / 2.0f, half = (float) W / 2.0f, right = (float) W - m;
    ruleY1 = e + c + arpScaled (preferences, 36.0f);
    float y = (float) (ruleY1 + arpScaled (preferences, 8.0f));
    layoutChipRow (arpScale (preferences), m, half - g, y, 3, lw, rh, typeCaptionRect, typeChipRects);
    layoutChipRow (arpScale (preferences), half + g, right, y, 3, lw, rh, velCaptionRect, velChipRects);
    ruleY2 = (int) y + (int) rh + arpScaled (preferences, 8.0f);
    y = (float) (ruleY2 + arpScaled (preferences, 8.0f));
    layoutChipRow (arpScale (preferences), m, right, y, 6, lw, rh, patternCaptionRect, patternChipRects);
    ruleY3 = (int) y + (int) rh + arpScaled (preferences, 8.0f);
    y = (float) (ruleY3 + arpScaled (preferences, 8.0f));
    layoutChipRow (arpScale (preferences), m, half - g, y, 4, lw, rh, exprCaptionRect, exprChipRects);
    layoutChipRow (arpScale (preferences), half + g, right, y, 4, lw, rh, octCaptionRect, octChipRects);
    ruleY4 = (int) y + (int) rh + arpScaled (preferences, 10.0f);
    const int by = ruleY4 + arpScaled (preferences, 10.0f);
    const int bw = arpScaled (preferences, 100.0f), bh = arpScaled (preferences, 34.0f), mi = (int) m;
    applyButton.setBounds (W - arpScaled (preferences, 6.0f) - 2 * bw - mi, by, bw, bh);
    cancelButton.setBounds (W - bw - mi, by, bw, bh);
    const int H = by + bh + arpScaled (preferences, 12.0f);
    // setBounds() with a new height calls resized() again. H depends on the scale alone, so the
    // second pass finds the height right and stops; at scale 1 it is 342.
    if (getHeight() != H)
        setBounds (getX(), getY(), W, H);
}

void ArpDialog::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y <= 33 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
    const auto p = e.position;
    // hovers and fields must list the rows in the same order, as the loop pairs them by index.
    const int hovers[] = { chipAt (typeChipRects, p), chipAt (velChipRects, p), chipAt (patternChipRects, p), chipAt (exprChipRects, p),
                           chipAt (octChipRects, p) };
    int* fields[] = { &typeHover, &velHover, &patternHover, &exprHover, &octHover };
    bool changed = false;
    for (int i = 0; i < 5; ++i)
        if (*fields[i] != hovers[i])
        {
            *fields[i] = hovers[i];
            changed = true;
        }
    if (changed)
        repaint();
}

void ArpDialog::mouseDown (const juce::MouseEvent& e)
{
    if (e.y < 34)
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
    }
    const auto p = e.position;
    // The first row that is hit ends the chain. Chip 0 is a valid hit, hence the tests for >= 0.
    // The fields store the chip's index, except octaves, which stores 1 to 4.
    int hit = -1;
    if ((hit = chipAt (typeChipRects, p)) >= 0)
        tuplet = hit;
    else if ((hit = chipAt (patternChipRects, p)) >= 0)
    {
        pattern = hit;
        // The last of the six patterns gets a new seed with each click, also when it is already
        // chosen, so clicking again hands arpeggiate() another seed.
        if (hit == 5)
            seed = juce::Random::getSystemRandom().nextInt();
    }
    else if ((hit = chipAt (velChipRects, p)) >= 0)
        velocityMode = hit;
    else if ((hit = chipAt (exprChipRects, p)) >= 0)
        expression = hit;
    else if ((hit = chipAt (octChipRects, p)) >= 0)
        octaves = hit + 1;
    if (hit < 0)
        return;
    repaint();
    updatePreview();
}

void ArpDialog::mouseDrag (const juce::MouseEvent& e)
{
    // Only a press in the top strip sets dragging, so a drag that began below it does not move the
    // dialog.
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void ArpDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}
} // namespace glimmerkey::dialogs
