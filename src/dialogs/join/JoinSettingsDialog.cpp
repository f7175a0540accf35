/*
 * Lets the user choose how quickly joined notes slide into one another, as one fixed length or a
 * random range, and how voices are treated. resized() works out the row positions and click boxes
 * for the current mode. mouseDown() tests clicks against them and paint() draws from them, so a
 * layout must have run before either is useful. Switching Randomize changes which rows exist, and
 * the panel then resizes itself. Edits take effect in the dialog's state at once and are reported
 * through onChange, while Apply and Cancel only call the owner's callbacks.
 */
#include "dialogs/join/JoinSettingsDialog.h"

#include "dialogs/tidy/TidyDialogKit.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <array>
#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
// Ascending order matters: the range code compares indices in place of lengths. The position in
// this table is also the chip number used by layout, hit testing and drawing, and the loops below
// assume exactly eight entries.
constexpr std::array<double, 8> lengths { 0.01, 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 4.0 };
// Runs parallel to lengths, so index 3 is both 0.25 beats and "1/4". A new entry has to go into
// both tables, and the literal 8s and 7s below must change with it.
const char* const lengthLabels[] = { "Inst", "1/16", "1/8", "1/4", "1/2", "1", "2", "4" };

// Layout, hit tests and painting each ask for the scale themselves. Rectangles stored by resized()
// therefore agree with the drawing only if a layout has run since the scale last changed.
float joinScale (const prefs::Preferences& preferences)
{
    return preferences.uiScaleFactor();
}

// Scales red, green and blue but keeps alpha, so a translucent colour stays as translucent as
// before. The clamp comes before the cast because a factor above 1 could exceed what a byte holds.
// Fractions are dropped: 200 at 2/3 becomes 133.
juce::Colour rgbScaled (juce::Colour c, float k)
{
    return juce::Colour ((juce::uint8) juce::jlimit (0.0f, 255.0f, c.getRed() * k), (juce::uint8) juce::jlimit (0.0f, 255.0f, c.getGreen() * k),
                         (juce::uint8) juce::jlimit (0.0f, 255.0f, c.getBlue() * k), c.getAlpha());
}

// Multiplies the existing alpha instead of replacing it, so layers keep their relative strength:
// an alpha of 0.5 dims to 0.15.
juce::Colour dimmed (juce::Colour c, bool dim)
{
    return dim ? c.withMultipliedAlpha (0.3f) : c;
}

// Each flag rounds both the top and the bottom corner on its side. Inner segments pass false for
// both, which lets neighbours meet edge to edge as one bar.
juce::Path segmentShape (juce::Rectangle<float> r, bool roundLeft, bool roundRight)
{
    juce::Path path;
    path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 3.0f, 3.0f, roundLeft, roundRight, roundLeft, roundRight);
    return path;
}

// Draws the shadow first, one pixel lower, so the real text covers it. It uses whatever font the
// graphics context holds, so callers set the font beforehand.
void shadowedLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, juce::Colour colour, juce::Colour shadow)
{
    g.setColour (shadow);
    g.drawText (text, r.translated (0.0f, 1.0f), juce::Justification::centred, false);
    g.setColour (colour);
    g.drawText (text, r, juce::Justification::centred, false);
}
} // namespace

JoinSettingsDialog::JoinSettingsDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse, const prefs::ShortcutRegistry& shortcutsToUse)
    : preferences (preferencesToUse), themes (themesToUse), shortcuts (shortcutsToUse)
{
    applyButton.setLabel ("Apply");
    applyButton.setAccentColour (juce::Colour (0xff22c55e));
    cancelButton.setLabel ("Cancel");
    cancelButton.setAccentColour (juce::Colour (0xff64748b));
    // The callback is looked up at click time, so the owner may assign onApply after construction
    // or leave it empty. Cancel works the same way.
    applyButton.onClick = [this] {
        if (onApply)
            onApply();
    };
    cancelButton.onClick = [this] {
        if (onCancel)
            onCancel();
    };
    addAndMakeVisible (applyButton);
    addAndMakeVisible (cancelButton);
    // Without this the component could not take keyboard focus itself, and keyPressed() relies on
    // focus to receive its keys.
    setWantsKeyboardFocus (true);
}

JoinSettingsDialog::~JoinSettingsDialog() = default;

// Out-of-range indices are clamped to the ends: -1 gives 0.01 and 99 gives 4.0.
double JoinSettingsDialog::transitionValue (int index) noexcept
{
    return lengths[(size_t) juce::jlimit (0, 7, index)];
}

// Unlike transitionValue(), a bad index is not clamped here but shown as "?".
juce::String JoinSettingsDialog::transitionLabel (int index)
{
    return index >= 0 && index < 8 ? juce::String (lengthLabels[index]) : juce::String ("?");
}

// Linear search in which the strict comparison keeps the earlier entry on a tie. For 0.75 beats,
// 0.5 and 1.0 are equally far away, so the result is index 4, the shorter length. Values beyond
// either end give the first or last index.
int JoinSettingsDialog::nearestTransitionIndex (double beats) noexcept
{
    int best = 0;
    for (int i = 1; i < 8; ++i)
        if (std::abs (lengths[(size_t) i] - beats) < std::abs (lengths[(size_t) best] - beats))
            best = i;
    return best;
}

// Called last in each edit, after the new state is stored, so the owner's callback reads finished
// values.
void JoinSettingsDialog::changed()
{
    if (onChange)
        onChange();
}

// Uses the same callbacks as the two buttons, cancel first and apply second. The result tells JUCE
// whether the key was consumed; false lets it travel on to the parent.
bool JoinSettingsDialog::keyPressed (const juce::KeyPress& key)
{
    return tidykit::escapeOrReturn (key, onCancel, onApply);
}

// Stacks the rows downwards, each placed from the one above. At scale 1 with Randomize on, the
// rows start at 74 (Randomize), 108 (Voices), 156 (Min) and 190 (Max), the footnote at 224 and the
// buttons at 248, for a height of 296. With it off, the height is 300. The closing setSize() may
// call this method again; that ends because JUCE does not call resized() for an unchanged size.
void JoinSettingsDialog::resized()
{
    const float s = joinScale (preferences), m = 14.0f * s;
    // On a first pass this can still be the old width. The nested pass started by setSize() then
    // places Cancel again using the final width.
    const float W = (float) getWidth();
    transitionRowY = (int) (46.0f * s);
    // The fixed-length grid needs two chip rows of 34 units, from 74 to 142, so Randomize starts
    // at 146. Without the grid it moves up into that space.
    if (randomize)
        randomizeRowY = (int) (74.0f * s);
    else
    {
        lengthChipsY = (int) (74.0f * s);
        randomizeRowY = (int) (146.0f * s);
    }
    // On, Off and Seed must touch, because drawSegments() paints them as one bar. At scale 1 they
    // span x 130 to 180, 180 to 230 and 230 to 285. The Seed box is set even when Randomize is
    // off, so its users check the mode themselves.
    onRect = { m + 116.0f * s, (float) randomizeRowY + 1.0f, 50.0f * s, 28.0f * s };
    offRect = onRect.translated (50.0f * s, 0.0f);
    seedRect = { onRect.getX() + 100.0f * s, onRect.getY(), 55.0f * s, 28.0f * s };
    voicesRowY = randomizeRowY + (int) (34.0f * s);
    smartRect = { m + 116.0f * s, (float) voicesRowY + 1.0f, 65.0f * s, 28.0f * s };
    plainRect = smartRect.translated (65.0f * s, 0.0f);
    if (randomize)
    {
        minRowY = voicesRowY + (int) (48.0f * s);
        maxRowY = minRowY + (int) (34.0f * s);
        footnoteY = (float) maxRowY + 34.0f * s;
    }
    else
        footnoteY = (float) voicesRowY + 48.0f * s;

    const int by = (int) (footnoteY + 24.0f * s), bw = (int) (110.0f * s), bh = (int) (36.0f * s);
    applyButton.setBounds ((int) m, by, bw, bh);
    cancelButton.setBounds ((int) (W - 110.0f * s - m), by, bw, bh);
    // Layout is also where canApply reaches the button, so run resized() after changing it.
    applyButton.setEnabled (canApply);
    contentHeight = by + bh + (int) (12.0f * s);
    // Randomize changes the rows: the panel follows with its height (this runs again, unchanged).
    setSize ((int) (420.0f * s), contentHeight);
}

// Shared by hit testing and painting, so a chip is clickable exactly where it is drawn. At scale 1
// and width 420, fixed mode has four columns of 98, putting chip 5 at x 112 in the second row.
// Random mode has one row of eight, each 43.75 wide, after 42 units kept for the Min or Max label,
// putting chip 5 at x 274.75.
juce::Rectangle<float> JoinSettingsDialog::chipBox (int i, float rowY) const
{
    const float s = joinScale (preferences), m = 14.0f * s, W = (float) getWidth();
    if (! randomize)
    {
        const float w = (W - 2.0f * m) / 4.0f;
        return { m + (float) (i % 4) * w, rowY + (float) (i / 4) * 34.0f * s, w, 30.0f * s };
    }
    const float w = (W - 2.0f * m - 42.0f * s) / 8.0f;
    return { m + 42.0f * s + (float) i * w, rowY, w, 26.0f * s };
}

// Returns -1 when the point is on no chip, including the 4-unit gap between the two rows of the
// fixed grid.
int JoinSettingsDialog::lengthChipAt (juce::Point<float> p, float rowY) const
{
    for (int i = 0; i < 8; ++i)
        if (chipBox (i, rowY).contains (p))
            return i;
    return -1;
}

// Tries the regions in turn and stops at the first hit. The strip above 44 units is the drag
// handle and never edits anything.
void JoinSettingsDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const float s = joinScale (preferences);
    if (p.y < 44.0f * s)
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    if (! randomize)
        if (const int chip = lengthChipAt (p, (float) lengthChipsY); chip >= 0)
        {
            // The fixed length lives outside the dialog and is written through this pointer. When
            // it is null nothing is stored, and painting falls back to 0.5.
            if (transitionLength != nullptr)
                *transitionLength = lengths[(size_t) chip];
            repaint();
            changed();
            return;
        }
    if (onRect.contains (p) || offRect.contains (p))
    {
        randomize = onRect.contains (p);
        // Derives the lengths from the chip indices again, so that the range handed on matches the
        // chips shown.
        minLength = lengths[(size_t) minIndex];
        maxLength = lengths[(size_t) maxIndex];
        // Called directly because the rows move with the mode. It must precede changed(), so the
        // owner's callback already sees the new height.
        resized();
        repaint();
        changed();
        return;
    }
    if (smartRect.contains (p) || plainRect.contains (p))
    {
        smartVoices = smartRect.contains (p);
        repaint();
        changed();
        return;
    }
    // Everything below belongs to random mode. The Seed, Min and Max positions still hold values
    // in fixed mode, so without this guard clicks could hit controls that are not drawn.
    if (! randomize)
        return;
    if (seedRect.contains (p))
    {
        if (onReseed)
            onReseed();
        repaint();
        changed();
        return;
    }
    const int minChip = lengthChipAt (p, (float) minRowY), maxChip = lengthChipAt (p, (float) maxRowY);
    if (minChip < 0 && maxChip < 0)
        return;
    // Keeps minIndex <= maxIndex by letting the clicked end push the other. With a range of 2 to
    // 4, clicking Min chip 6 makes both 6, a range of 2 to 2 beats. With 3 to 5, clicking Max chip
    // 1 makes both 1. The two rows do not overlap, so one click hits at most one of them.
    if (minChip >= 0)
    {
        minIndex = minChip;
        maxIndex = std::max (maxIndex, minChip);
    }
    else
    {
        maxIndex = maxChip;
        minIndex = std::min (minIndex, maxChip);
    }
    // Both lengths are refreshed because one click may have moved both indices.
    minLength = lengths[(size_t) minIndex];
    maxLength = lengths[(size_t) maxIndex];
    repaint();
    changed();
}

// Only a press that began in the title strip moves the panel. The null constrainer means no limits
// are applied to where it goes.
void JoinSettingsDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void JoinSettingsDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

// Paints back to front: panel, title, value, then the rows. Vertical positions come from
// resized(), while the mode decides which rows appear.
void JoinSettingsDialog::paint (juce::Graphics& g)
{
    const float s = joinScale (preferences), m = 14.0f * s;
    const float W = (float) getWidth();
    const auto& theme = themes;
    const auto accent = theme.accent(), accent2 = theme.accent2();
    const auto b = getLocalBounds().toFloat();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, 0.0f, juce::Colour (0xf2060a12), 0.0f, b.getBottom(), false));
    g.fillRoundedRectangle (b, 5.0f * s);
    g.setColour (juce::Colour (0xff334155));
    // The half-pixel inset keeps the one-pixel outline wholly inside the component, where its
    // outer half would otherwise be clipped.
    g.drawRoundedRectangle (b.reduced (0.5f), 5.0f * s, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (5.0f * s, 0.0f, W - 10.0f * s, 1.0f);

    const auto titleFont = uikit::uiFontSemiBold (20.0f);
    g.setFont (titleFont);
    g.setColour (juce::Colours::white);
    g.drawText ("Join Settings", juce::Rectangle<float> (16.0f * s, 10.0f * s, W - 32.0f * s, 28.0f * s), juce::Justification::centredLeft, true);
    const auto key = shortcuts.keyLetter ((int) prefs::ShortcutAction::quickJoin).toUpperCase();
    // The hint starts after the measured title text. Its width is held at zero or more below, in
    // case the title leaves no room.
    const float hintX = 16.0f * s + titleFont.getStringWidthFloat ("Join Settings") + 12.0f * s;
    g.setFont (uikit::uiFont (11.0f));
    g.setColour (juce::Colour (0xff64748b));
    g.drawText ("Quick Apply: " + key + "   Settings: Ctrl+" + key,
                juce::Rectangle<float> (hintX, 24.0f * s, std::max (0.0f, W - 16.0f * s - hintX), 14.0f * s), juce::Justification::centredLeft,
                true);
    g.setColour (juce::Colour (0x40ffffff));
    // Six dots, three across and two down, placed from the right edge.
    for (const float x : { 44.0f, 34.0f, 24.0f })
        for (const float y : { 14.0f, 22.0f })
            g.fillEllipse (W - x * s, y * s, 4.0f * s, 4.0f * s);

    const juce::Rectangle<float> transitionRow (m, (float) transitionRowY, W - 2.0f * m, 24.0f * s);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFont (15.0f));
    g.drawText ("Transition Length", transitionRow, juce::Justification::centredLeft, true);
    juce::String value;
    if (randomize)
        value = transitionLabel (minIndex) + juce::String::fromUTF8 (" \xe2\x80\x93 ") + transitionLabel (maxIndex);
    else
    {
        // The same fallback as in drawLengthChips(), so without a stored length the text reads
        // "0.500 beats" and the 1/2 chip is lit.
        const double fixed = transitionLength != nullptr ? *transitionLength : 0.5;
        // The threshold lies between the two shortest lengths: 0.01 reads "Instant", 0.0625 is
        // shown as a number.
        value = fixed < 0.05 ? juce::String ("Instant") : juce::String (fixed, 3) + " beats";
    }
    g.setFont (uikit::uiFontSemiBold (15.0f));
    g.setColour (randomize ? accent2 : accent);
    g.drawText (value, transitionRow, juce::Justification::centredRight, true);

    if (! randomize)
        drawLengthChips (g, (float) lengthChipsY, -1, -1);

    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (16.0f));
    g.drawText ("Voices", juce::Rectangle<float> (m, (float) voicesRowY, 110.0f * s, 28.0f * s), juce::Justification::centredLeft, true);
    static const char* const voiceLabels[] = { "Smart", "Plain" };
    static const float voiceFonts[] = { 15.0f, 15.0f };
    const juce::Rectangle<float> voiceRects[] = { smartRect, plainRect };
    drawSegments (g, voiceRects, 2, voiceLabels, voiceFonts, smartVoices ? 0 : 1, false);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (10.5f));
    g.drawText (smartVoices ? "Pairs notes by voice and joins each voice on its own (random per voice)" : "Folds the whole selection into one note",
                juce::Rectangle<float> (m, (float) voicesRowY + 30.0f * s, W - 2.0f * m, 14.0f * s), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (16.0f));
    g.drawText ("Randomize",
                juce::Rectangle<float> (m, (float) randomizeRowY, uikit::uiFont (16.0f).getStringWidthFloat ("Randomize") + 8.0f * s, 28.0f * s),
                juce::Justification::centredLeft, false);
    static const char* const randomLabels[] = { "On", "Off", "Seed" };
    static const float randomFonts[] = { 15.0f, 15.0f, 13.0f };
    const juce::Rectangle<float> randomRects[] = { onRect, offRect, seedRect };
    // With Randomize off only two segments are passed, so Seed disappears and Off gets the rounded
    // right end.
    drawSegments (g, randomRects, randomize ? 3 : 2, randomLabels, randomFonts, randomize ? 0 : 1, true);

    if (randomize)
    {
        g.setColour (juce::Colour (0xff94a3b8));
        g.setFont (uikit::uiFont (14.0f));
        g.drawText ("Min", juce::Rectangle<float> (m, (float) minRowY, 36.0f * s, 26.0f * s), juce::Justification::centredLeft, false);
        drawLengthChips (g, (float) minRowY, minIndex, -1);
        g.setColour (juce::Colour (0xff94a3b8));
        g.setFont (uikit::uiFont (14.0f));
        g.drawText ("Max", juce::Rectangle<float> (m, (float) maxRowY, 36.0f * s, 26.0f * s), juce::Justification::centredLeft, false);
        drawLengthChips (g, (float) maxRowY, -1, maxIndex);
    }

    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (12.0f));
    g.drawText ("Controls pitch slide speed between joined notes", juce::Rectangle<float> (m, footnoteY, W - 2.0f * m, 20.0f * s),
                juce::Justification::centredLeft, true);
}

// In fixed mode the lit arguments are ignored and the current length decides. In random mode the
// caller passes a valid index for the row being drawn and -1 for the other, which is how the row
// is recognised.
void JoinSettingsDialog::drawLengthChips (juce::Graphics& g, float rowY, int litMin, int litMax) const
{
    const float s = joinScale (preferences), m = 14.0f * s, W = (float) getWidth();
    const auto& theme = themes;
    if (! randomize)
    {
        // The fixed-length grid: two rows of four, the chip of the current length lit.
        const auto accent = theme.accent();
        const double fixed = transitionLength != nullptr ? *transitionLength : 0.5;
        for (int row = 0; row < 2; ++row)
        {
            const float y = rowY + (float) row * 34.0f * s;
            g.setColour (juce::Colour (0x40000000));
            g.fillRoundedRectangle (m + 0.5f, y + 2.0f * s, W - 2.0f * m - 1.0f, 30.0f * s, 4.0f * s);
            for (int col = 0; col < 4; ++col)
            {
                const int i = row * 4 + col;
                const auto r = chipBox (i, rowY);
                // Compares with a tolerance well below the spacing of the table, so at most one
                // chip lights. A length not in the table, such as 0.3, lights none.
                const bool on = std::abs (fixed - lengths[(size_t) i]) < 0.001;
                const auto shape = segmentShape (r, col == 0, col == 3);
                if (on)
                {
                    g.setGradientFill (juce::ColourGradient (rgbScaled (accent, 0.9090909f), 0.0f, r.getY(), accent.withAlpha (0.4f), 0.0f, r.getBottom(), false));
                    g.fillPath (shape);
                    g.setColour (juce::Colour (0x2effffff));
                    // The highlight is shortened at the outer ends so that it does not stick out
                    // past the rounded corners.
                    g.fillRect (r.getX() + (col == 0 ? 3.0f : 0.0f), r.getY(), r.getWidth() - (col == 0 ? 3.0f : 0.0f) - (col == 3 ? 3.0f : 0.0f), 1.2f);
                    g.setColour (rgbScaled (accent, 2.0f / 3.0f));
                }
                else
                {
                    g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, r.getY(), juce::Colour (0xf0040810), 0.0f, r.getBottom(), false));
                    g.fillPath (shape);
                    g.setColour (juce::Colour (0x15ffffff));
                    g.fillRect (r.getX(), r.getY(), r.getWidth(), 1.0f);
                    g.setColour (juce::Colour (0xff475569));
                }
                g.strokePath (shape, juce::PathStrokeType (0.8f));
                if (col < 3)
                {
                    g.setColour (juce::Colour (0x80000000));
                    g.fillRect (r.getRight(), r.getY() + 2.0f * s, 1.0f, r.getHeight() - 4.0f * s);
                }
                g.setFont (on ? uikit::uiFontSemiBold (15.0f) : uikit::uiFont (15.0f));
                shadowedLabel (g, lengthLabels[i], r, on ? juce::Colours::white : juce::Colour (0xff94a3b8), juce::Colour (0x59000000));
            }
        }
        return;
    }

    // A Min or Max row: the chosen chip lit, the chips past the other end dimmed.
    const auto accent2 = theme.accent2();
    const auto first = chipBox (0, rowY), last = chipBox (7, rowY);
    g.setColour (juce::Colour (0x40000000));
    g.fillRoundedRectangle (first.getX(), first.getY() + 2.0f * s, last.getRight() - first.getX(), first.getHeight(), 4.0f * s);
    const bool isMinRow = litMin >= 0;
    for (int i = 0; i < 8; ++i)
    {
        const auto r = chipBox (i, rowY);
        const bool on = i == (isMinRow ? litMin : litMax);
        // With a range of 2 to 5, the Min row dims chips 6 and 7 and the Max row dims 0 and 1.
        // Dimming is only visual: clicking such a chip still works and pushes the other end along.
        const bool dim = isMinRow ? i > maxIndex : i < minIndex;
        const auto shape = segmentShape (r, i == 0, i == 7);
        if (on)
        {
            g.setGradientFill (juce::ColourGradient (dimmed (accent2.withAlpha (0.1f), dim), 0.0f, r.getY(), dimmed (accent2.withAlpha (0.4f), dim),
                                                     0.0f, r.getBottom(), false));
            g.fillPath (shape);
            g.setColour (dimmed (juce::Colours::white.withAlpha (0.18f), dim));
            g.fillRect (r.getX(), r.getY(), r.getWidth(), 1.2f);
            g.setColour (dimmed (accent2.withAlpha (0.5f), dim));
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (dimmed (juce::Colour (0xe0080c14), dim), 0.0f, r.getY(), dimmed (juce::Colour (0xf0040810), dim),
                                                     0.0f, r.getBottom(), false));
            g.fillPath (shape);
            g.setColour (dimmed (juce::Colour (0x15ffffff), dim));
            g.fillRect (r.getX(), r.getY(), r.getWidth(), 1.0f);
            g.setColour (dimmed (juce::Colour (0xff475569), dim));
        }
        g.strokePath (shape, juce::PathStrokeType (0.8f));
        if (i < 7)
        {
            g.setColour (dimmed (juce::Colours::black.withAlpha (0.5f), dim));
            g.fillRect (r.getRight(), r.getY() + 2.0f * s, 1.0f, r.getHeight() - 4.0f * s);
        }
        g.setFont (on ? uikit::uiFontSemiBold (13.0f) : uikit::uiFont (13.0f));
        shadowedLabel (g, lengthLabels[i], r, dimmed (on ? juce::Colours::white : juce::Colour (0xff94a3b8), dim),
                       dimmed (juce::Colours::black.withAlpha (0.35f), dim));
    }
}

// Draws touching segments as one bar. The boxes, labels and font sizes are parallel arrays with at
// least count entries, ordered left to right; selected is an index into them. randomizeLook picks
// between the two styles, adding highlights, separators and text shadows.
void JoinSettingsDialog::drawSegments (juce::Graphics& g, const juce::Rectangle<float>* seg, int count, const char* const* labels,
                                       const float* fontSizes, int selected, bool randomizeLook) const
{
    // An empty first box means layout has not placed the segments yet, so there is nothing to
    // draw.
    if (count <= 0 || seg[0].isEmpty())
        return;
    const float s = joinScale (preferences);
    const auto accent2 = themes.accent2();
    g.setColour (juce::Colour (0x40000000));
    // One backing spans from the first box to the last, which is why the boxes have to be
    // contiguous and share a height.
    g.fillRoundedRectangle (seg[0].getX(), seg[0].getY() + 2.0f * s, seg[count - 1].getRight() - seg[0].getX(), seg[0].getHeight(), 4.0f * s);
    for (int i = 0; i < count; ++i)
    {
        const auto& r = seg[i];
        const bool left = i == 0, right = i == count - 1, on = i == selected;
        const auto shape = segmentShape (r, left, right);
        const float inL = left ? 3.0f * s : 0.0f, inR = right ? 3.0f * s : 0.0f;
        if (on)
        {
            const auto top = randomizeLook ? rgbScaled (accent2, 0.9090909f) : accent2.withAlpha (0.1f);
            const auto bottom = randomizeLook ? rgbScaled (accent2, 0.71428573f) : accent2.withAlpha (0.4f);
            g.setGradientFill (juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false));
            g.fillPath (shape);
            if (randomizeLook)
            {
                g.setColour (juce::Colours::white.withAlpha (0.18f));
                g.fillRect (r.getX() + inL, r.getY(), r.getWidth() - inL - inR, 1.2f);
            }
            g.setColour (accent2.withAlpha (0.5f));
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, r.getY(), juce::Colour (0xf0040810), 0.0f, r.getBottom(), false));
            g.fillPath (shape);
            if (randomizeLook)
            {
                g.setColour (juce::Colour (0x15ffffff));
                g.fillRect (r.getX() + inL, r.getY(), r.getWidth() - inL - inR, 1.0f);
            }
            g.setColour (juce::Colour (0xff475569));
        }
        g.strokePath (shape, juce::PathStrokeType (0.8f));
        if (randomizeLook && ! right)
        {
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillRect (r.getRight(), r.getY() + 2.0f * s, 1.0f, r.getHeight() - 4.0f * s);
        }
        const auto textColour = on ? juce::Colours::white : (randomizeLook ? juce::Colour (0xff94a3b8) : juce::Colour (0xffb0bec5));
        // Only the plain style marks the selected segment with a heavier font; the other relies on
        // its fill and text colour.
        g.setFont (on && ! randomizeLook ? uikit::uiFontSemiBold (fontSizes[i]) : uikit::uiFont (fontSizes[i]));
        if (randomizeLook)
            shadowedLabel (g, labels[i], r, textColour, juce::Colour (0x59000000));
        else
        {
            g.setColour (textColour);
            g.drawText (labels[i], r, juce::Justification::centred, false);
        }
    }
}
} // namespace glimmerkey::dialogs
