/*
 * Draws a dialog over the whole component with two cards side by side, and reports the one pressed
 * through onChoose. layoutCards turns the bounds and the UI scale into two card rectangles, which
 * paintCard draws into and both mouse handlers test, so what shows and what reacts stay the same
 * area. mouseMove keeps the two hover flags that pick a card's colours. A press only calls
 * onChoose: nothing here hides the dialog or remembers the choice.
 */
#include "views/routing/ModeOnboardingDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace
{
// The words of one card. They are plain ASCII, which is what a juce::String made from a const
// char* expects; paintCard adds the one other sign by its code point.
struct CardText
{
    const char* title;
    const char* features[4];
    const char* examples;
    // Starts with two spaces because paintCard puts the warning sign directly in front of it.
    const char* note;
    const char* button;
};

const CardText mpeText { "MPE (Polyphonic)",
                         { "Each note bends independently", "Pressure, slide & pan per note", "Chords with different bends",
                           "Full Glimmerkey expression" },
                         "Vital, Serum 2, Pigments, Surge XT, Phase Plant",
                         "  Some synths need their own MPE switch on (e.g. Serum 2) - the synth panel shows where",
                         "Select MPE" };
const CardText pitchWheelText { "Pitch Wheel",
                                { "Notes + pitch wheel on ch 1", "One shared bend for all notes", "Best for leads & bass lines",
                                  "Works with any synth" },
                                "Kontakt, Massive, Sylenth1, Diva - any synth",
                                "  Match your synth's pitch bend range",
                                "Select Pitch Wheel" };

// Darkens a colour by scaling red, green and blue and keeping alpha. `f` has to stay within 0..1,
// since a larger product may not fit the 8-bit channel. Fractions are cut off: 0xff4a5a70 times
// 0.69 turns 74, 90, 112 into 51, 62, 77.
juce::Colour times (juce::Colour c, float f)
{
    return juce::Colour::fromRGBA ((juce::uint8) (c.getRed() * f), (juce::uint8) (c.getGreen() * f), (juce::uint8) (c.getBlue() * f), c.getAlpha());
}
} // namespace

ModeOnboardingDialog::ModeOnboardingDialog (const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : preferences (preferenceStore), themes (themeStore)
{
    setWantsKeyboardFocus (false);
}

float ModeOnboardingDialog::scale() const
{
    return preferences.uiScaleFactor();
}

// The panel wants 720 x 520 scaled units but leaves at least 16 unscaled pixels free on each side.
// A 1000 x 600 window at scale 1 gives 720 x 520 at (140, 40); at scale 1.5 the window limits it
// to 968 x 568. A window under 32 pixels gives a zero size, never a negative one.
juce::Rectangle<float> ModeOnboardingDialog::panelFor (juce::Rectangle<int> window, float u)
{
    const float w = juce::jmax (0.0f, juce::jmin ((float) window.getWidth() - 32.0f, 720.0f * u));
    const float h = juce::jmax (0.0f, juce::jmin ((float) window.getHeight() - 32.0f, 520.0f * u));
    return window.toFloat().withSizeKeepingCentre (w, h);
}

void ModeOnboardingDialog::layoutCards()
{
    const float u = scale();
    const auto panel = panelFor (getLocalBounds(), u);
    // The heading's last line ends 114 units below the panel's top (98 + 16), so the cards start
    // 10 units under it. Moving a heading line in paint means checking this number too.
    const float top = panel.getY() + 124.0f * u;
    const float height = juce::jmax (0.0f, panel.getBottom() - 20.0f * u - top);
    // Takes off two 30 unit margins and the 16 unit gap, then halves the rest. A 720 wide panel at
    // scale 1 gives 322 per card: 30 to 352 and 368 to 690, which leaves 30 on the right.
    const float width = juce::jmax (0.0f, (panel.getWidth() - 60.0f * u - 16.0f * u) / 2.0f);
    mpeCard = { panel.getX() + 30.0f * u, top, width, height };
    pitchWheelCard = mpeCard.translated (width + 16.0f * u, 0.0f);
}

void ModeOnboardingDialog::mouseMove (const juce::MouseEvent& e)
{
    const bool overMpe = mpeCard.contains (e.position), overWheel = pitchWheelCard.contains (e.position);
    // Most mouse moves change neither flag; returning here spares a repaint of the whole dialog
    // for each of them.
    if (overMpe == mpeHovered && overWheel == pitchWheelHovered)
        return;
    mpeHovered = overMpe;
    pitchWheelHovered = overWheel;
    setMouseCursor (overMpe || overWheel ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void ModeOnboardingDialog::mouseDown (const juce::MouseEvent& e)
{
    // Calling an empty std::function throws, so without a callback a press does nothing.
    if (! onChoose)
        return;
    // Either call is the last step, so no member is read after the owner has acted on the choice.
    // A press in the gap or outside the cards falls through both tests.
    if (mpeCard.contains (e.position))
        onChoose (0);
    else if (pitchWheelCard.contains (e.position))
        onChoose (1);
}

void ModeOnboardingDialog::paint (juce::Graphics& g)
{
    // The scale is read afresh here, so the cards also follow a change of it that comes without a
    // resize. It has to come before paintCard, which reads the two rectangles.
    layoutCards();
    const float u = scale();
    const auto accent = themes.accent();
    // Partly transparent (alpha 0xb8 of 0xff), so the window behind stays dimly visible.
    g.fillAll (juce::Colour (0xb8060a12));
    const auto panel = panelFor (getLocalBounds(), u);
    juce::Path shape;
    shape.addRoundedRectangle (panel, 12.0f);
    // The panel is filled opaque over its shadow: a repaint that lies inside it (clear of its
    // rounded corners and their smoothed edge) would blur a shadow that nothing shows. The window
    // under the dialog repaints small areas all the while (the roll, the header), each of which
    // paints the dialog there too.
    if (! panel.reduced (12.0f + 1.0f).contains (g.getClipBounds().toFloat()))
        panelShadow.draw (g, shape, juce::Colour (0xa0000000), (int) (22.0f * u), { 0, (int) (8.0f * u) });
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff161d2b), 0.0f, panel.getY(), juce::Colour (0xff0a0e18), 0.0f, panel.getBottom(), false));
    g.fillPath (shape);
    g.setColour (juce::Colour (0xff334155));
    // A 1 pixel line is drawn centred on its edge; moving it in by half a pixel keeps all of it
    // inside the panel.
    g.drawRoundedRectangle (panel.reduced (0.5f), 12.0f, 1.0f);
    g.setColour (juce::Colour (0x14ffffff));
    // The highlight starts 14 pixels in from each side, past the 12 pixel corners, so it does not
    // stick out where the panel curves away.
    g.fillRect (panel.getX() + 14.0f, panel.getY() + 1.0f, panel.getWidth() - 28.0f, 1.0f);

    const auto inner = panel.reduced (30.0f * u, 0.0f);
    g.setColour (juce::Colours::white);
    g.setFont (glimmerkey::uikit::uiFontBold (26.0f));
    g.drawText ("Output Mode", inner.withY (panel.getY() + 24.0f * u).withHeight (32.0f * u), juce::Justification::centred, true);
    g.setColour (accent.withAlpha ((juce::uint8) 0x8c));
    g.fillRect (panel.getCentreX() - 28.0f * u, panel.getY() + 62.0f * u, 56.0f * u, 2.0f);
    g.setFont (glimmerkey::uikit::uiFont (13.5f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
    g.drawText ("Choose how Glimmerkey sends MIDI to your synth.", panel.withY (panel.getY() + 76.0f * u).withHeight (20.0f * u),
                juce::Justification::centred, true);
    g.setFont (glimmerkey::uikit::uiFont (11.5f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x59));
    g.drawText ("You can change this anytime from the header mode pill.", panel.withY (panel.getY() + 98.0f * u).withHeight (16.0f * u),
                juce::Justification::centred, true);
    paintCard (g, true);
    paintCard (g, false);
}

// Draws one card into the rectangle layoutCards gave it. The text runs down from the card's top
// while the button hangs from its bottom, so a lower window shrinks the gap between them. At scale
// 1 and full height (376) the note's box ends at 214 and the button starts at 328.
void ModeOnboardingDialog::paintCard (juce::Graphics& g, bool mpe)
{
    const float u = scale();
    const auto accent = themes.accent();
    const auto& text = mpe ? mpeText : pitchWheelText;
    const auto card = mpe ? mpeCard : pitchWheelCard;
    const bool hovered = mpe ? mpeHovered : pitchWheelHovered;
    const auto titleColour = mpe ? accent : juce::Colour (0xffb9c6d8);
    const auto bulletColour = mpe ? accent : juce::Colour (0xff64748b);

    // Both fills are black; the hovered one is more transparent, which makes the card look
    // lighter.
    g.setColour (juce::Colour (hovered ? 0x30000000 : 0x46000000));
    g.fillRoundedRectangle (card, 8.0f);
    g.setColour (hovered ? (mpe ? accent.withAlpha ((juce::uint8) 0x8c) : juce::Colour (0xff4a5a70)) : juce::Colour (0x22ffffff));
    g.drawRoundedRectangle (card.reduced (0.5f), 8.0f, 1.0f);

    g.setColour (titleColour);
    g.setFont (glimmerkey::uikit::uiFontSemiBold (18.0f));
    g.drawText (text.title, card.withY (card.getY() + 18.0f * u).withHeight (24.0f * u), juce::Justification::centred, true);

    // `y` is the running top of the next text: four features of 24 units take it from 48 to 144,
    // and the 8 added after them put the examples at 152.
    float y = card.getY() + 48.0f * u;
    g.setFont (glimmerkey::uikit::uiFont (13.5f));
    for (const char* feature : text.features)
    {
        g.setColour (bulletColour);
        g.fillEllipse (card.getX() + 22.0f * u, y + 6.5f * u, 6.0f * u, 6.0f * u);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xbd));
        const juce::Rectangle<float> line (card.getX() + 36.0f * u, y, juce::jmax (0.0f, card.getWidth() - 56.0f * u), 20.0f * u);
        // Keeps to one line: a long feature is squeezed to no less than 82% of its width before it
        // is cut short.
        g.drawFittedText (feature, line.toNearestInt(), juce::Justification::centredLeft, 1, 0.82f);
        y += 24.0f * u;
    }
    y += 8.0f * u;
    // Captures `y` by reference, so each call gives a box at the current height; `y` must be moved
    // on before the next box is asked for.
    const auto box = [&] (float height) { return juce::Rectangle<float> (card.getX() + 20.0f * u, y, juce::jmax (0.0f, card.getWidth() - 40.0f * u), height).toNearestInt(); };
    g.setFont (glimmerkey::uikit::uiFont (11.5f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x61));
    g.drawFittedText (text.examples, box (30.0f * u), juce::Justification::topLeft, 2, 0.85f);
    y += 34.0f * u;
    g.setFont (glimmerkey::uikit::uiFont (11.0f));
    g.setColour (juce::Colour (0x99fbbf24));
    g.drawFittedText (juce::String::charToString ((juce::juce_wchar) 0x26A0) + text.note, box (28.0f * u), juce::Justification::topLeft, 2, 0.85f);

    // Only a picture of a button: mouseDown tests the whole card, so a press on the text chooses
    // as well. That is also why it lights up with the card's hover flag.
    const juce::Rectangle<float> button (card.getX() + 20.0f * u, card.getBottom() - 14.0f * u - 34.0f * u, juce::jmax (0.0f, card.getWidth() - 40.0f * u), 34.0f * u);
    const auto colour = mpe ? accent : juce::Colour (0xff4a5a70);
    if (hovered)
    {
        // The fill runs down to 69% of the colour and the outline uses 62.5%, so the edge stays
        // darker than the fill at its bottom.
        g.setGradientFill (juce::ColourGradient (colour, 0.0f, button.getY(), times (colour, 0.69f), 0.0f, button.getBottom(), false));
        g.fillRoundedRectangle (button, 6.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
        g.fillRect (button.getX() + 6.0f, button.getY(), button.getWidth() - 12.0f, 1.0f);
        g.setColour (times (colour, 0.625f));
        g.drawRoundedRectangle (button, 6.0f, 1.0f);
        g.setColour (juce::Colours::white);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1b2438), 0.0f, button.getY(), juce::Colour (0xff121a2b), 0.0f, button.getBottom(), false));
        g.fillRoundedRectangle (button, 6.0f);
        g.setColour (mpe ? accent.withAlpha ((juce::uint8) 0x73) : juce::Colour (0xff3a465c));
        g.drawRoundedRectangle (button, 6.0f, 1.0f);
        g.setColour (mpe ? accent : juce::Colour (0xffb9c6d8));
    }
    g.setFont (glimmerkey::uikit::uiCondensedFontSemiBold (13.5f));
    g.drawText (text.button, button, juce::Justification::centred, true);
}
