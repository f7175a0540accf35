// The Export popup's card: its chrome on every tab, the MIDI tab's options, the Audio and Sketch
// tabs' texts and the buttons. Input lives in ExportPopup.cpp; both read the same layout.
#include "pianoroll/panels/ExportPopup.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/panels/ExportMidiChoices.h"
#include "prefs/Preferences.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll::exportpopup
{
namespace
{
using R = juce::Rectangle<float>;

// The theme's colours for one paint, gathered once so that the helpers below need not ask the
// theme store again.
struct Ink
{
    juce::Colour accent, surface, surfaceRaised, dimmed, textPrimary, textSecondary, background;
    bool light = false;
    // Text colours that follow the light flag alone: near black on a light theme and near white on
    // a dark one, with soft as the greyer pair for secondary text.
    juce::Colour strong() const { return juce::Colour (light ? 0xff111111 : 0xfff1f5f9); }
    juce::Colour soft() const { return juce::Colour (light ? 0xff555555 : 0xffb0bec5); }
};

Ink inkOf (const prefs::ThemeStore& themes)
{
    // The fields are filled by position, so this order must follow the declaration in Ink; two
    // colours swapped would still compile.
    return { themes.accent(), themes.surface(), themes.surfaceRaised(), themes.dimmedBackground(), themes.textPrimary(),
             themes.textSecondary(), themes.background(), themes.isLight() };
}

// Only the regular weight switches to the Jura face; semi-bold text keeps the interface font.
juce::Font jura (float size, bool semiBold)
{
    auto font = semiBold ? uikit::uiFontSemiBold (size) : uikit::uiFont (size);
    // Without a Jura typeface the interface font stays. With one, its height is copied from the
    // interface font, so that a given size looks equally tall in both.
    if (! semiBold)
        if (auto face = uikit::juraTypeface())
            font = juce::Font (face).withHeight (uikit::uiFont (size).getHeight());
    return font.withExtraKerningFactor (0.01f);
}

void heading (juce::Graphics& g, const Ink& ink, const juce::String& text, R box)
{
    g.setColour (ink.textSecondary);
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.drawText (text, box, juce::Justification::centredLeft, false);
}

// Draws what all three tabs share, from back to front: card, header band, title, close sign and
// tabs. It has to run before a tab's own content, which the card's fill would otherwise cover.
void drawChrome (juce::Graphics& g, const Ink& ink, const prefs::ThemeStore& themes, const ExportPopupLayout& l, int tab)
{
    const auto card = l.card;
    const float s = l.scale;
    g.setColour (themes.panelShade());
    g.fillRoundedRectangle (card, 8.0f * s);
    g.setColour (ink.surfaceRaised);
    g.drawRoundedRectangle (card, 8.0f * s, 1.5f);
    g.setColour (juce::Colour (themes.currentTheme().headerBg));
    g.fillRoundedRectangle (card.withHeight (36.0f * s), 8.0f * s);
    // The header is rounded on all four corners, so this strip from 28 to 36 units down squares
    // off the lower two, whose radius is 8.
    g.fillRect (card.getX(), card.getY() + 28.0f * s, card.getWidth(), 8.0f * s);
    g.setColour (ink.surfaceRaised);
    g.fillRect (card.getX(), card.getY() + 36.0f * s, card.getWidth(), 1.0f);
    g.setColour (ink.textPrimary);
    g.setFont (uikit::uiFontSemiBold (14.0f));
    g.drawText ("Export", R (card.getX() + 16.0f * s, card.getY(), 470.0f * s, 36.0f * s), juce::Justification::centredLeft, false);
    g.setColour (ink.textSecondary);
    // The sign is not ASCII, so it has to go through fromUTF8; a plain literal would be read byte
    // by byte.
    g.drawText (juce::String::fromUTF8 ("\xc3\x97"), l.close, juce::Justification::centred, false);
    const char* const names[3] = { "MIDI", "Audio", "Sketch" };
    for (size_t i = 0; i < 3; ++i)
    {
        // The active tab differs in fill, outline colour, outline width and text, all taken from
        // this one test.
        const bool active = (int) i == tab;
        const auto box = l.tabs[i];
        g.setColour (active ? ink.accent.withAlpha (0.25f) : ink.surface);
        g.fillRoundedRectangle (box, 4.0f * s);
        g.setColour (active ? ink.accent : ink.dimmed);
        g.drawRoundedRectangle (box, 4.0f * s, active ? 1.2f : 1.0f);
        g.setColour (active ? ink.textPrimary : ink.textSecondary);
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.drawText (names[i], box, juce::Justification::centred, false);
    }
}

// A primary button that is not enabled gets the plain fill, keeps its thicker outline and shows
// its label at 40 percent alpha. This is looks only: the press handler decides for itself whether
// the button acts.
void drawButton (juce::Graphics& g, const Ink& ink, R box, const juce::String& label, float s, bool primary, bool enabled = true)
{
    const bool filled = primary && enabled;
    g.setColour (filled ? ink.accent.withAlpha (0.85f) : ink.surface);
    g.fillRoundedRectangle (box, 5.0f * s);
    g.setColour (filled ? ink.accent : ink.dimmed);
    g.drawRoundedRectangle (box, 5.0f * s, primary ? 1.2f : 1.0f);
    g.setColour (filled ? juce::Colours::white : primary ? ink.textSecondary.withAlpha (0.4f) : ink.textSecondary);
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.drawText (label, box, juce::Justification::centred, false);
}

void drawCheck (juce::Graphics& g, const Ink& ink, R hit, const juce::String& label, bool on, float s, float labelWidth)
{
    // The layout puts the hit box 6 units in from the content's left edge; taking them off again
    // gives the edge that the tick and the label are measured from.
    const float left = hit.getX() - 6.0f * s, top = hit.getY();
    const R box { hit.getX(), top + s, 14.0f * s, 14.0f * s };
    g.setColour (on ? ink.accent.withAlpha ((juce::uint8) 76) : ink.surface);
    g.fillRoundedRectangle (box, 3.0f * s);
    g.setColour (on ? ink.accent : ink.dimmed);
    g.drawRoundedRectangle (box, 3.0f * s, 1.0f);
    if (on)
    {
        juce::Path tick;
        // With the square spanning 6 to 20 units across and 1 to 15 down, the tick runs from 9 to
        // 17 and from 4.5 to 11, inside it on every side.
        tick.startNewSubPath (left + 9.0f * s, top + 8.0f * s);
        tick.lineTo (left + 12.0f * s, top + 11.0f * s);
        tick.lineTo (left + 17.0f * s, top + 4.5f * s);
        g.setColour (ink.accent);
        g.strokePath (tick, juce::PathStrokeType (1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    // The label's colour follows the brightness of the background itself, not the theme's light
    // flag.
    g.setColour (ink.background.getBrightness() > 0.5f ? juce::Colour (0xff111111) : juce::Colour (0xfff1f5f9));
    g.setFont (uikit::uiFont (11.0f));
    g.drawText (label, R (left + 26.0f * s, top, labelWidth, 16.0f * s), juce::Justification::centredLeft, true);
}

// Draws the options from top to bottom, then the strip and the buttons. The layout has already
// settled which sections the format shows, so each optional part is drawn only if its box is not
// empty, and the format numbers are not tested again here.
void drawMidiTab (const RollPaintContext& c, const Ink& ink, const ExportPopupLayout& l, const ExportPopupState& st, int range)
{
    auto& g = c.g;
    const float s = l.scale;
    const float left = l.card.getX() + 20.0f * s;
    heading (g, ink, "Format", R (left, l.card.getY() + 84.0f * s, 200.0f * s, 18.0f * s));
    for (size_t j = 0; j < 5; ++j)
    {
        const auto row = l.formats[j];
        // l.format is the format in force, so a row is marked even while the stored choice is
        // automatic.
        const bool chosen = (int) j == l.format;
        g.setColour (chosen ? ink.accent : ink.dimmed);
        // The ring is 12 across at an offset of 6 and the dot 6 across at an offset of 9, so both
        // are centred 12 units into the 24 unit row.
        g.drawEllipse (R (left + 6.0f * s, row.getY() + 6.0f * s, 12.0f * s, 12.0f * s), 1.5f);
        if (chosen)
        {
            g.setColour (ink.accent);
            g.fillEllipse (R (left + 9.0f * s, row.getY() + 9.0f * s, 6.0f * s, 6.0f * s));
        }
        g.setColour (ink.strong());
        g.setFont (uikit::uiFontSemiBold (11.5f));
        // The name takes 26 to 126 units and the description 128 to 480, which ends level with the
        // row's box.
        g.drawText (formatNames[j], R (left + 26.0f * s, row.getY(), 100.0f * s, 24.0f * s), juce::Justification::centredLeft, false);
        g.setColour (ink.soft());
        g.setFont (jura (9.5f, false));
        g.drawText (formatDescriptions[j], R (left + 128.0f * s, row.getY(), 352.0f * s, 24.0f * s), juce::Justification::centredLeft, true);
    }
    heading (g, ink, "Range", l.rangeHeading);
    if (st.hint.isNotEmpty())
    {
        g.setColour (juce::Colour (0xfff59e0b));
        g.setFont (uikit::uiFont (10.0f));
        // The heading's box covers the first 200 of the 480 units, so the hint gets the other 280
        // and is aligned right, away from the word Range.
        g.drawText (st.hint, l.rangeHeading.withX (left + 200.0f * s).withWidth (280.0f * s), juce::Justification::centredRight, true);
    }
    // The chips are set off from the background in the direction that shows: darker on a light
    // theme, brighter on a dark one, with the edge a step further than the fill.
    const auto chipFill = ink.light ? ink.background.darker (0.08f) : ink.background.brighter (0.08f);
    const auto chipEdge = ink.light ? ink.background.darker (0.18f) : ink.background.brighter (0.18f);
    for (size_t k = 0; k < 4; ++k)
    {
        const auto chip = l.ranges[k];
        // This is the range in force, so when a stored Loop has no loop to export, All is lit.
        const bool chosen = (int) k == range;
        g.setColour (chosen ? ink.accent.withAlpha (0.25f) : chipFill);
        g.fillRoundedRectangle (chip, 4.0f * s);
        g.setColour (chosen ? ink.accent : chipEdge);
        g.drawRoundedRectangle (chip, 4.0f * s, 1.0f);
        auto text = chosen ? ink.strong() : ink.soft();
        // Fades a range that has nothing to export. The chip can still be pressed, which brings up
        // the hint with the reason.
        if (! chosen && ! st.rangeAvailable[k])
            text = ink.soft().withMultipliedAlpha (0.45f);
        g.setColour (text);
        g.setFont (jura (10.5f, true));
        g.drawText (rangeNames[k], chip, juce::Justification::centred, false);
    }
    // The layout fills the separator, the label, the value and both step buttons together, so one
    // box answers for the whole section.
    if (! l.minus.isEmpty())
    {
        g.setColour (ink.surfaceRaised.withAlpha (0.4f));
        g.fillRect (l.separator);
        g.setColour (ink.textPrimary);
        g.setFont (uikit::uiFont (11.0f));
        g.drawText ("Pitch bend range", l.bendLabel, juce::Justification::centredLeft, false);
        g.setColour (ink.surface);
        g.fillRoundedRectangle (l.bendValue, 4.0f * s);
        g.setColour (ink.dimmed);
        g.drawRoundedRectangle (l.bendValue, 4.0f * s, 1.0f);
        g.setColour (ink.textPrimary);
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.drawText (juce::String (c.preferences.exportBendRange) + " st", l.bendValue, juce::Justification::centred, false);
        for (const auto* button : { &l.minus, &l.plus })
        {
            g.setColour (ink.surface);
            g.fillRoundedRectangle (*button, 3.0f * s);
            g.setColour (ink.textSecondary);
            g.setFont (uikit::uiFontSemiBold (12.0f));
            // The loop runs over the addresses of the layout's own boxes, so comparing pointers
            // tells the minus from the plus.
            g.drawText (button == &l.minus ? juce::String::fromUTF8 ("\xe2\x88\x92") : juce::String ("+"), *button,
                        juce::Justification::centred, false);
        }
        g.setFont (uikit::uiFont (9.5f));
        g.drawText ("written as RPN 0 so the DAW decodes the bends", l.bendHint, juce::Justification::centredLeft, true);
    }
    // The four check boxes are laid out all together or not at all, so the first one stands for
    // the rest.
    if (! l.checks[0].isEmpty())
    {
        const auto& p = c.preferences;
        // The order must match checkLabels and the rows of flipCheck, or a press would flip
        // another option than the one shown.
        const bool on[4] = { p.exportIncludePressure, p.exportIncludeSlide, p.exportIncludePan, p.exportOneTrackPerChannel };
        // The label starts 20 units right of the hit box and may run to the card's right margin:
        // with the box at 26 it starts at 46 and ends at 500, so it gets 454 units.
        for (size_t i = 0; i < 4; ++i)
            drawCheck (g, ink, l.checks[i], checkLabels[i], on[i], s, l.card.getRight() - 20.0f * s - (l.checks[i].getX() + 20.0f * s));
    }
    // The layout leaves this box empty without a processor; the pointer is tested as well because
    // the facet is dereferenced next.
    if (! l.rotationNote.isEmpty() && c.processor != nullptr)
    {
        // The channel limits are loaded at each paint, so the note shows the range as it is set at
        // that moment.
        const auto& settings = processor::settingsFacet (c.processor)->processorSettings();
        g.setColour (ink.textSecondary);
        g.setFont (uikit::uiFont (9.5f));
        g.drawText ("Notes on Auto rotate over channels " + juce::String (settings.multiChLo.load()) + "-"
                        + juce::String (settings.multiChHi.load()) + " (the Multi-channel range); pinned notes keep theirs.",
                    l.rotationNote, juce::Justification::centredLeft, true);
    }
    const bool hover = st.stripHovered;
    // stripHovered comes from the hover handler, which repaints when it changes; fill, outline and
    // text all turn to the accent with it.
    g.setColour (hover ? ink.accent.withAlpha ((juce::uint8) 38) : ink.surface);
    g.fillRoundedRectangle (l.strip, 6.0f * s);
    juce::Path outline;
    outline.addRoundedRectangle (l.strip, 6.0f * s);
    g.setColour (hover ? ink.accent : ink.dimmed);
    g.strokePath (outline, juce::PathStrokeType (1.2f));
    g.setColour (hover ? ink.accent : ink.textSecondary);
    g.setFont (uikit::uiFontSemiBold (13.0f));
    g.drawText (juce::String::fromUTF8 ("\xe2\x99\xab") + "   Drag to your DAW", l.strip, juce::Justification::centred, false);
    drawButton (g, ink, l.cancel, "Cancel", s, false);
    drawButton (g, ink, l.action, "Export to File...", s, true);
}

// The warning takes room only when it is needed, so the lines below it hang from a running y and
// not from a fixed place.
void drawAudioTab (juce::Graphics& g, const Ink& ink, const ExportPopupLayout& l, bool canRender)
{
    const float s = l.scale;
    const float left = l.card.getX() + 20.0f * s, top = l.card.getY() + 84.0f * s;
    heading (g, ink, "Audio Export", R (left, top, 200.0f * s, 18.0f * s));
    g.setColour (ink.textPrimary);
    g.setFont (uikit::uiFont (12.0f));
    g.drawText ("Renders your full chain - synth, effects and master level.", R (left + 8.0f * s, top + 28.0f * s, 472.0f * s, 18.0f * s),
                juce::Justification::centredLeft, true);
    float y = top + 56.0f * s;
    if (! canRender)
    {
        const R warning { left, y, 480.0f * s, 44.0f * s };
        const juce::Colour amber (0xfff59e0b);
        g.setColour (amber.withAlpha (0.2f));
        g.fillRoundedRectangle (warning, 6.0f * s);
        g.setColour (amber);
        g.drawRoundedRectangle (warning, 6.0f * s, 1.0f);
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.drawText (juce::String::fromUTF8 ("\xe2\x9a\xa0") + "  Load a synth to enable audio export", warning.withTrimmedLeft (12.0f * s),
                    juce::Justification::centredLeft, false);
        // The box is 44 high with a gap of 8 below. The last line therefore sits at 148 units down
        // the card without the warning and at 200 with it.
        y += 52.0f * s;
    }
    g.setColour (ink.textSecondary);
    g.setFont (uikit::uiFont (10.0f));
    g.drawText ("Format, bit depth and sample rate are chosen after Export Audio.", R (left + 8.0f * s, y + 8.0f * s, 472.0f * s, 16.0f * s),
                juce::Justification::centredLeft, true);
    drawButton (g, ink, l.cancel, "Cancel", s, false);
    // The button is greyed on the same canRenderAudio answer that makes the press handler ignore
    // it, so the look and the behaviour agree.
    drawButton (g, ink, l.action, "Export Audio...", s, true, canRender);
}

// Only fixed text and the two buttons; nothing here depends on the sketch or the preferences.
void drawSketchTab (juce::Graphics& g, const Ink& ink, const ExportPopupLayout& l)
{
    const float s = l.scale;
    const float left = l.card.getX() + 20.0f * s, top = l.card.getY() + 84.0f * s;
    heading (g, ink, "Sketch Export", R (left, top, 200.0f * s, 18.0f * s));
    g.setColour (ink.textPrimary);
    g.setFont (uikit::uiFont (12.0f));
    g.drawText ("Save as .gk (native Glimmerkey format)", R (left + 8.0f * s, top + 28.0f * s, 472.0f * s, 18.0f * s),
                juce::Justification::centredLeft, true);
    g.setColour (ink.textSecondary);
    g.setFont (uikit::uiFont (10.5f));
    // drawText keeps to a single line, so the sentence is split by hand over two rows 16 units
    // apart.
    g.drawText ("Preserves all notes, pitch curves, expression data,", R (left + 8.0f * s, top + 52.0f * s, 472.0f * s, 14.0f * s),
                juce::Justification::centredLeft, true);
    g.drawText ("colors, gradients, chop settings, and CC automation.", R (left + 8.0f * s, top + 68.0f * s, 472.0f * s, 14.0f * s),
                juce::Justification::centredLeft, true);
    drawButton (g, ink, l.cancel, "Cancel", s, false);
    drawButton (g, ink, l.action, "Save Sketch...", s, true);
}
} // namespace

juce::Rectangle<int> paint (const RollPaintContext& c, const ExportPopupState& st)
{
    auto& g = c.g;
    g.setColour (juce::Colour (0xbb0a0a14));
    // The veil is filled before the transform is added, so it covers the whole roll even when the
    // card is shrunk.
    g.fillRect (0, 0, c.geometry.width(), c.geometry.height());
    const int format = exportchoices::effectiveFormat (&c.preferences, c.processor);
    // The full-size layout is needed here because the transform goes onto the Graphics below;
    // boxes from layOut would be shrunk twice.
    const auto l = designLayout (c.geometry, st.tab, format, c.processor != nullptr);
    const auto ink = inkOf (c.themes);
    // Restores the Graphics on leaving, so that the card's transform does not reach whatever is
    // painted after it.
    const juce::Graphics::ScopedSaveState shown (g);
    g.addTransform (l.fit);
    drawChrome (g, ink, c.themes, l, st.tab);
    if (st.tab == 0)
        drawMidiTab (c, ink, l, st, st.rangeInForce);
    else if (st.tab == 1)
        drawAudioTab (g, ink, l, canRenderAudio (c.processor));
    else
        drawSketchTab (g, ink, l);
    // The painted area is the whole roll and not just the card, since the veil reaches every edge.
    return { 0, 0, c.geometry.width(), c.geometry.height() };
}
} // namespace glimmerkey::pianoroll::exportpopup
