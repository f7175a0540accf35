/*
 * Draws a modal panel with three ways to open a sketch, two toggles and Cancel, and reports one
 * answer through onChoice. Painting and hit testing take their rectangles from the same bounds
 * methods, worked out from the current size. itemAt numbers the items 0 to 2 for the options, 3
 * for Cancel and 4 to 5 for the toggles, and hoverIndex uses the same numbers. Mouse and keyboard
 * both end in choose, where 0 means cancel and 1 to 3 are the options. The toggles just change
 * addToRoll and keepLook and are not part of the reported number.
 */
#include "editor/files/SketchOpenDialog.h"

#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
namespace
{
struct ItemText
{
    const char* title;
    const char* description;
};

// The dashes are U+2014.
const ItemText optionTexts[] = {
    { "Everything", "Notes, expression, and the sketch's synth" },
    { "MIDI only", "Notes and expression \xe2\x80\x94 keeps your current synth" },
    { "Synth only", "Synth and its settings \xe2\x80\x94 keeps your current notes" },
};
// These are drawn without utf8(), so they must stay plain ASCII; a dash like the ones above would
// need the conversion.
const ItemText toggleTexts[] = {
    { "Add to what's on the roll", "your notes and tempo stay; the sketch's notes land on top" },
    { "Keep my colours & theme", "ignore the sketch's theme, designs, note colours and look" },
};

/** Inclusive left and top, exclusive right and bottom. */
bool holds (juce::Rectangle<float> r, juce::Point<float> p)
{
    return p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getBottom();
}

// juce::String built straight from a char pointer expects ASCII, so the dash bytes would come out
// wrong without naming the encoding.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}
} // namespace

SketchOpenDialog::SketchOpenDialog (juce::String name, const prefs::ThemeStore& themesToUse, float scale)
    : themes (themesToUse), sketchName (std::move (name)), s (scale)
{
    // Without this the dialog could not take the focus in visibilityChanged, and Escape and Return
    // would not reach it.
    setWantsKeyboardFocus (true);
}

SketchOpenDialog::~SketchOpenDialog() = default;

juce::Rectangle<float> SketchOpenDialog::panelBounds() const
{
    const float w = 390.0f * s, h = 367.0f * s;
    // Centred across, but a little above the middle: 45% of the spare height goes on top. At scale
    // 1 in an 800 by 767 window, x is (800 - 390) / 2 = 205 and y is (767 - 367) * 0.45 = 180.
    return { ((float) getWidth() - w) / 2.0f, ((float) getHeight() - h) * 0.45f, w, h };
}

juce::Rectangle<float> SketchOpenDialog::optionBounds (int index) const
{
    const auto p = panelBounds();
    // Rows are 48 high at steps of 56, which leaves gaps of 8. At scale 1 they start 65, 121 and
    // 177 below the panel's top, and the last ends at 225, 12 above the first toggle.
    return { p.getX() + 18.0f * s, p.getY() + 65.0f * s + 56.0f * s * (float) index, p.getWidth() - 36.0f * s, 48.0f * s };
}

juce::Rectangle<float> SketchOpenDialog::toggleBounds (int index) const
{
    const auto p = panelBounds();
    // Rows start at 237 and 273 and end at 305, which leaves 12 before Cancel at 317. A third
    // toggle would run into Cancel unless the panel grew.
    return { p.getX() + 18.0f * s, p.getY() + 237.0f * s + 36.0f * s * (float) index, p.getWidth() - 36.0f * s, 32.0f * s };
}

juce::Rectangle<float> SketchOpenDialog::cancelBounds() const
{
    const auto p = panelBounds();
    return { p.getX() + (p.getWidth() - 90.0f * s) / 2.0f, p.getY() + 317.0f * s, 90.0f * s, 30.0f * s };
}

// Returns -1 for the gaps and for points outside the panel; mouseDown tells these two apart
// itself. The rectangles don't overlap, so the order of the tests doesn't matter.
int SketchOpenDialog::itemAt (juce::Point<float> point) const
{
    for (int i = 0; i < 3; ++i)
        if (holds (optionBounds (i), point))
            return i;
    if (holds (cancelBounds(), point))
        return 3;
    for (int t = 0; t < 2; ++t)
        if (holds (toggleBounds (t), point))
            return 4 + t;
    return -1;
}

void SketchOpenDialog::choose (int choice)
{
    // The dialog answers once: a second click or key press that arrives before it is closed is
    // dropped.
    if (chosen)
        return;
    // Set before the callback, so a call back into choose from there does nothing.
    chosen = true;
    if (onChoice)
        onChoice (choice);
}

void SketchOpenDialog::mouseMove (const juce::MouseEvent& e)
{
    const int item = itemAt (e.position);
    // Moves within the same item end here, so the panel is repainted just when the highlight
    // changes.
    if (item == hoverIndex)
        return;
    hoverIndex = item;
    setMouseCursor (item >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void SketchOpenDialog::mouseExit (const juce::MouseEvent&)
{
    if (hoverIndex == -1)
        return;
    hoverIndex = -1;
    repaint();
}

void SketchOpenDialog::mouseDown (const juce::MouseEvent& e)
{
    const int item = itemAt (e.position);
    // Options 0 to 2 are reported as 1 to 3, because 0 is taken by cancel: a click on "MIDI only"
    // is item 1 and reports 2.
    if (item >= 0 && item <= 2)
        choose (item + 1);
    else if (item == 3)
        choose (0);
    else if (item == 4 || item == 5)
    {
        (item == 4 ? addToRoll : keepLook) = ! (item == 4 ? addToRoll : keepLook);
        // A toggle leaves the dialog open, so it can be changed again before an option is picked.
        // A click on an empty part of the panel does nothing, while one outside the panel cancels.
        repaint();
    }
    else if (! holds (panelBounds(), e.position))
        choose (0);
}

void SketchOpenDialog::visibilityChanged()
{
    // Only a card on screen can take the focus (a window built off screen shows none).
    if (isShowing())
        grabKeyboardFocus();
}

bool SketchOpenDialog::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // With a modifier held, Escape and Return choose nothing, yet the key is still consumed below
    // and doesn't reach the parent components.
    const bool plain = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
    if (plain && key.getKeyCode() == juce::KeyPress::escapeKey)
        choose (0);
    else if (plain && key.getKeyCode() == juce::KeyPress::returnKey)
        choose (1);
    return true; // every key stays with the dialog
}

void SketchOpenDialog::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();
    // Dims the whole component, not just the panel; the dimmed area belongs to the dialog, so
    // clicks there reach mouseDown and cancel.
    g.fillAll (juce::Colour (0xB8060A12));

    const auto p = panelBounds();
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xF2060A12), p.getY(), juce::Colour (0xF20E1220), p.getBottom()));
    g.fillRoundedRectangle (p, 6.0f);
    g.setColour (juce::Colour (0xFF334155));
    g.drawRoundedRectangle (p.reduced (0.5f), 6.0f, 1.0f);
    g.setColour (juce::Colour (0x12FFFFFF));
    g.drawHorizontalLine ((int) p.getY(), p.getX() + 6.0f, p.getRight() - 6.0f);

    // Takes a top and height in unscaled panel units and applies the scale itself. At scale 2,
    // inner (14, 24) starts 28 below the panel's top and is 48 high, so callers must not multiply
    // by s.
    const auto inner = [&] (float y, float h) { return juce::Rectangle<float> (p.getX() + 18.0f * s, p.getY() + y * s, p.getWidth() - 36.0f * s, h * s); };
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (19.0f));
    g.drawText ("Open Sketch", inner (14.0f, 24.0f), juce::Justification::centredLeft, true);
    g.setColour (accent);
    g.setFont (uikit::uiFont (12.5f));
    // The extension is added here, so sketchName is expected without it.
    g.drawText (sketchName + ".gk", inner (38.0f, 17.0f), juce::Justification::centredLeft, true);

    for (int i = 0; i < 3; ++i)
    {
        const auto r = optionBounds (i);
        const bool hot = hoverIndex == i;
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (hot ? 0xF00A1120 : 0xF0040810), r.getY(),
                                                           juce::Colour (hot ? 0xE8141C2C : 0xE0080C14), r.getBottom()));
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (hot ? accent.withAlpha (0.85f) : juce::Colour (0xFF475569));
        g.drawRoundedRectangle (r.reduced (0.5f), 5.0f, hot ? 1.2f : 0.8f);
        g.setColour (juce::Colour (hot ? 0x20FFFFFF : 0x12FFFFFF));
        g.drawHorizontalLine ((int) r.getY(), r.getX() + 5.0f, r.getRight() - 5.0f);

        g.setColour (hot ? juce::Colours::white : juce::Colour (0xFFE2E8F0));
        g.setFont (uikit::uiFontSemiBold (14.0f));
        g.drawText (optionTexts[i].title, juce::Rectangle<float> (r.getX() + 14.0f * s, r.getY() + 7.0f * s, r.getWidth() - 22.0f * s, 18.0f * s),
                    juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (hot ? 0xFFA8B6C8 : 0xFF7C8A9C));
        g.setFont (uikit::uiFont (11.0f));
        g.drawText (utf8 (optionTexts[i].description),
                    juce::Rectangle<float> (r.getX() + 14.0f * s, r.getY() + 25.0f * s, r.getWidth() - 22.0f * s, 15.0f * s),
                    juce::Justification::centredLeft, true);
        // The hint belongs to the first row because Return reports 1, the same as a click on that
        // row.
        if (i == 0)
        {
            g.setColour (juce::Colour (hot ? 0xFF94A3B8 : 0xFF64748B));
            g.setFont (uikit::uiFont (10.0f));
            // The row is cut short by 12 units on the right so the hint doesn't touch the border.
            g.drawText ("Enter", r.withWidth (r.getWidth() - 12.0f * s), juce::Justification::centredRight, false);
        }
    }

    for (int t = 0; t < 2; ++t)
    {
        const auto row = toggleBounds (t);
        // Toggles are items 4 and 5 in itemAt, hence the offset.
        const bool hot = hoverIndex == t + 4;
        const bool on = t == 0 ? addToRoll : keepLook;
        // A 16-unit box centred in the 32-unit row, with 8 units above and below it.
        const juce::Rectangle<float> box (row.getX(), row.getCentreY() - 8.0f * s, 16.0f * s, 16.0f * s);
        g.setColour (on ? accent.withAlpha (0.25f) : juce::Colour (0xFF0F1522));
        g.fillRoundedRectangle (box, 3.0f * s);
        g.setColour (on ? accent : juce::Colour (hot ? 0xFF94A3B8 : 0xFF475569));
        g.drawRoundedRectangle (box.reduced (0.5f), 3.0f * s, 1.0f);
        if (on)
        {
            juce::Path tick;
            // The tick follows the box: for one at the origin at scale 1 it runs from (4, 8) down
            // to (7, 11.5) and up to (12.5, 4).
            tick.startNewSubPath (box.getX() + 4.0f * s, box.getCentreY());
            tick.lineTo (box.getX() + 7.0f * s, box.getBottom() - 4.5f * s);
            tick.lineTo (box.getRight() - 3.5f * s, box.getY() + 4.0f * s);
            g.setColour (accent);
            g.strokePath (tick, juce::PathStrokeType (1.8f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        // The text takes what is left of the row after the box and a gap of 10; title and
        // description are 16 and 14 high, so both fit in the row's 32.
        const float textX = box.getRight() + 10.0f * s;
        g.setColour (hot || on ? juce::Colours::white : juce::Colour (0xFFCBD5E1));
        g.setFont (uikit::uiFontSemiBold (12.5f).withExtraKerningFactor (0.01f));
        g.drawText (toggleTexts[t].title, juce::Rectangle<float> (textX, row.getY(), row.getRight() - textX, 16.0f * s),
                    juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (0xFF64748B));
        g.setFont (uikit::uiFont (10.5f).withExtraKerningFactor (0.01f));
        g.drawText (toggleTexts[t].description, juce::Rectangle<float> (textX, row.getY() + 16.0f * s, row.getRight() - textX, 14.0f * s),
                    juce::Justification::centredLeft, true);
    }

    // Cancel has no frame, so the brighter text is what marks it as hovered; its clickable area is
    // the full 90 by 30 rectangle.
    g.setColour (hoverIndex == 3 ? juce::Colours::white : juce::Colour (0xFF64748B));
    g.setFont (uikit::uiFont (12.5f));
    g.drawText ("Cancel", cancelBounds(), juce::Justification::centred, false);
}
} // namespace glimmerkey::editor
