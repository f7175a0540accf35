/*
 * Draws the synth panel as a settled layer with a live layer on top. The settled layer has two
 * passes: chrome, which holds cards, display boxes and resting knob bodies, and values, which
 * holds what the settings change. The same section code runs in both passes and picks its share
 * from the Parts argument. While drawing, it records hit rectangles and other geometry in
 * SynthPanelState, which mouse handling later tests, so whatever moves here moves its hit area
 * too.
 */
#include "views/instruments/synth/SynthPanelPainter.h"

#include "instruments/BuiltInSynthControls.h"
#include "uikit/UiFonts.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/synth/SynthDisplays.h"
#include "views/instruments/synth/SynthKnobPainter.h"
#include "views/instruments/synth/SynthModulationPainter.h"
#include "views/instruments/synth/SynthPaintKit.h"

namespace glimmerkey::views
{
namespace
{
using Rect = juce::Rectangle<float>;
// Two columns of 469 with a margin of 8 and a gap of 6 end at 952, leaving 8 free in the 960 wide
// panel. The upper cards start at 44 and end at 308, so the lower row begins at 314. The knob row
// lies 12 below the 146 high display.
constexpr float displayHeight = 146.0f, knobRowOffset = 158.0f, sectionHeight = 264.0f, columnWidth = 469.0f;


// The title's text selects the colour, and a title not listed, such as FILTER, gets the last one.
// Changing a title therefore changes its colour as well.
juce::Colour sectionColour (const juce::String& title)
{
    if (title == "OSCILLATOR")
        return juce::Colour (0xff22c55e);
    if (title == "UNISON")
        return juce::Colour (0xff22d3ee);
    if (title == "ENVELOPE")
        return juce::Colour (0xfffbbf24);
    return juce::Colour (0xff38bdf8);
}

/** The box a display is drawn in: in the card at (left, top) of the column's width. */
Rect synthDisplayBox (float left, float top, float height)
{
    // The box is inset by 14 on both sides: the left column's runs from 22 to 463.
    return { left + 14.0f, top, columnWidth - 28.0f, height };
}

// The envelope and filter displays, where the live layer draws over them.
constexpr float synthLowerContentTop = 314.0f + 28.0f, synthFilterHeight = displayHeight - 30.0f > 44.0f ? displayHeight - 30.0f : 44.0f;
// The settled and live layers both ask this function for the box, so the play position lines up
// with the graph beneath it.
Rect synthEnvelopeBox() { return synthDisplayBox (8.0f, synthLowerContentTop, displayHeight); }
// At 116 high this box is 30 lower than the envelope's, which makes room for the type selector:
// the box ends at 458, the selector spans 470 to 490, and the knobs start at 500.
Rect synthFilterBox() { return synthDisplayBox (8.0f + columnWidth + 6.0f, synthLowerContentTop, synthFilterHeight); }

/** The dark box a display is drawn in; returns the box. */
Rect drawDisplayBox (juce::Graphics& g, Rect box)
{
    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (juce::Colour (0xff27324a));
    // Moved in by half a unit, so the 1 wide outline lies inside the box and not across its edge.
    g.drawRoundedRectangle (box.reduced (0.5f), 6.0f, 1.0f);
    return box;
}

// Centres a row of consecutive knob numbers, spaced to fit the width but no wider than maxSpacing.
// For six knobs in 469 the fit would be 74.8, so 66 is used; the row spans 330 and its first
// centre is 69.5 from the left edge. The numbers are the same ones the mouse code uses.
void drawKnobRow (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, float left, float width, float rowTop, int first, int count,
                  float maxSpacing)
{
    const float s = juce::jmin ((width - 20.0f) / (float) count, maxSpacing);
    const float x0 = left + (width - (float) (count - 1) * s) / 2.0f;
    for (int i = 0; i < count; ++i)
        SynthKnobPainter::drawIndexed (g, synth, state, x0 + s * (float) i, rowTop, first + i);
}

void drawFilterTypeSelector (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, float left, float width, float sy)
{
    // The selector is at most 124 wide and centred in its column. The name is inset by 20 on each
    // side to keep clear of the arrows.
    const float sw = juce::jmin (width - 20.0f, 124.0f), sx = left + (width - sw) / 2.0f;
    const Rect r (sx, sy, sw, 20.0f);
    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (juce::Colour (0xff2c3750));
    g.drawRoundedRectangle (r.reduced (0.5f), 6.0f, 1.0f);
    // The arrows are drawn: the UI fonts have no glyphs for them.
    juce::Path arrows;
    arrows.addTriangle (sx + 7.0f, sy + 10.0f, sx + 12.5f, sy + 6.5f, sx + 12.5f, sy + 13.5f);
    arrows.addTriangle (sx + sw - 7.0f, sy + 10.0f, sx + sw - 12.5f, sy + 6.5f, sx + sw - 12.5f, sy + 13.5f);
    g.setColour (juce::Colour (0xff8fa0b5));
    g.fillPath (arrows);
    g.setFont (synthpaint::condensed (11.0f));
    g.setColour (juce::Colour (0xffe2e8f0));
    g.drawText (SynthPanelPainter::filterTypeName (synth.settings().filterType.load()), Rect (sx + 20.0f, sy, sw - 40.0f, 20.0f),
                juce::Justification::centred, true);
    // The whole selector is one hit area. SynthPanelInput splits it in the middle, so each arrow's
    // half steps the type its way.
    state.filterTypeRect = r;
}

void drawFilterToggle (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, Rect card, float titleWidth)
{
    const bool on = synth.settings().filterOn.load();
    // Placed 10 after the title, which starts 22 into the card, so titleWidth has to be measured
    // in the font the title was drawn with.
    const Rect box (card.getX() + 22.0f + titleWidth + 10.0f, card.getY() + 4.5f, 13.0f, 13.0f);
    g.setColour (juce::Colour (on ? 0xff22c55e : 0xff2d3a4f));
    g.fillRoundedRectangle (box, 2.5f);
    g.setColour (juce::Colour (0xff475569));
    g.drawRoundedRectangle (box, 2.5f, 1.0f);
    if (on)
    {
        juce::Path tick;
        tick.startNewSubPath (box.getX() + 2.5f, box.getY() + 6.5f);
        tick.lineTo (box.getX() + 5.2f, box.getY() + 10.0f);
        tick.lineTo (box.getX() + 10.5f, box.getY() + 2.5f);
        g.setColour (juce::Colours::white);
        g.strokePath (tick, juce::PathStrokeType (1.5f));
    }
    // The hit area reaches 4 units past the 13 unit box on each side, giving 21 by 21.
    state.filterToggleRect = { box.getX() - 4.0f, box.getY() - 4.0f, 21.0f, 21.0f };
}

void drawHoverHelp (juce::Graphics& g, const SynthPanelState& state)
{
    // Help waits until the pointer has been on one item for 450 ms and stays hidden while a knob
    // is dragged.
    if (state.hoverItem < 0 || state.draggedKnob >= 0 || state.paintTimeMs - state.hoverSince < 450u)
        return;
    const auto [title, text] = SynthKnobs::help (state.hoverItem);
    if (title.isEmpty())
        return;
    const auto font = scaleFontForUi (uikit::uiFont (10.5f));
    // The text has 212 units, the 232 wide box less 10 on each side. Wider text gets a second
    // line, raising the height from 45 to 58.
    const int lines = font.getStringWidthFloat (text) > 212.0f ? 2 : 1;
    const float bh = 13.0f * (float) lines + 32.0f;
    // Stopping at 724 keeps the right edge at 956, within the 960 wide panel.
    const float left = juce::jlimit (4.0f, 724.0f, state.mousePos.x + 14.0f);
    float top = state.mousePos.y - bh - 10.0f;
    // The box normally sits 10 above the pointer. Where there is no room it is held 4 from the top
    // edge, and it likewise ends at least 4 above the bottom at 756.
    top = top < 4.0f ? 4.0f : juce::jmin (756.0f - bh - 4.0f, top);
    g.setColour (juce::Colour (0xf20d1322u));
    g.fillRoundedRectangle (left, top, 232.0f, bh, 6.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (left + 0.5f, top + 0.5f, 231.0f, bh - 1.0f, 6.0f, 1.0f);
    g.setFont (synthpaint::condensed (10.5f));
    g.setColour (juce::Colour (0xffc4d0e2));
    g.drawText (title, juce::Rectangle<int> ((int) left + 10, (int) top + 5, 212, 13), juce::Justification::centredLeft, true);
    g.setFont (font);
    g.setColour (juce::Colour (0xff9fb0c8));
    g.drawFittedText (text, juce::Rectangle<int> ((int) left + 10, (int) top + 20, 212, lines == 2 ? 26 : 13), juce::Justification::topLeft, lines, 0.9f);
}
} // namespace

// The position in the list is the filter type, so the ten names must match the 0 to 9 range that a
// press on the selector cycles through. Other numbers give a question mark.
juce::String SynthPanelPainter::filterTypeName (int type)
{
    static const char* const names[] { "LP 12", "LP 24", "HP 12", "BP 12", "Notch", "HP 24", "BP 24", "Peak", "Comb +", "Comb -" };
    return type >= 0 && type < 10 ? juce::String (names[type]) : juce::String ("?");
}

// Draws a card and runs its content 28 below the top, under the title. The content runs in both
// passes, so it must sort out itself what belongs to which. A minHeight of 1 or less stands for
// 184.
float SynthPanelPainter::drawSection (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, const juce::String& title, float top,
                                      float left, float width, const std::function<float (float)>& content, float minHeight, Parts parts)
{
    const float h = minHeight <= 1.0f ? 184.0f : minHeight;
    const Rect card (left, top, width, h);
    // The section's title stays readable however small the canvas is drawn.
    const auto titleFont = readableOnCanvas (g, uikit::uiCondensedFontSemiBold (11.5f));
    if (parts != Parts::values)
    {
        fillRoundedVerticalBands (g, card, 8.0f, juce::Colour (0xff0d1322), juce::Colour (0xff0a0e18));
        g.setColour (juce::Colour (0xff242f47));
        g.drawRoundedRectangle (left + 0.5f, top + 0.5f, width - 1.0f, h - 1.0f, 8.0f, 1.0f);
        g.setColour (sectionColour (title));
        g.fillRoundedRectangle (left + 12.0f, top + 7.0f, 3.0f, 10.0f, 1.5f);
        g.setFont (titleFont);
        g.setColour (juce::Colour (0xffa8b8ce));
        g.drawText (title, juce::Rectangle<int> ((int) left + 22, (int) top + 2, (int) width - 30, 20), juce::Justification::centredLeft, true);
        // The outline goes over the card once more, as deep as the content reaches (its whole
        // height for every section): the content keeps clear of it.
        g.setColour (juce::Colour (0xff242f47));
        g.drawRoundedRectangle (left + 0.5f, top + 0.5f, width - 1.0f, h - 1.0f, 8.0f, 1.0f);
    }
    if (parts == Parts::chrome)
    {
        // The content's chrome: its knobs' resting bodies (what else it draws is values).
        content (top + 28.0f);
        return h;
    }
    // The toggle is drawn with the values, since it shows a setting and records its hit area. Its
    // place depends on the title's width, which is why the font is prepared in both passes.
    if (title == "FILTER")
        drawFilterToggle (g, synth, state, card, titleFont.getStringWidthFloat (title));
    // Adds the 28 above the content and 6 below it: a content height of 230 gives 264, the height
    // of the section.
    return content (top + 28.0f) + 34.0f;
}

void SynthPanelPainter::paint (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state)
{
    // The live layer comes second, because its marks and the help box lie over the settled
    // drawing.
    paintSettled (g, synth, state);
    paintLive (g, synth, state);
}

void SynthPanelPainter::paintSettled (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state, Parts parts)
{
    // Drawn whole, the layer is its chrome and then the values, as the kept layer draws them
    // over its kept chrome: both give the same pixels.
    if (parts == Parts::all)
    {
        paintSettled (g, synth, state, Parts::chrome);
        paintSettled (g, synth, state, Parts::values);
        return;
    }
    const bool chrome = parts == Parts::chrome, values = parts == Parts::values;
    // Tells the knob drawing which pass is running, as it receives the state but no Parts
    // argument. It is set back to false after the last card.
    state.paintingChrome = chrome;
    // A display's dark box is chrome, what it shows a value.
    const auto displayBox = [&] (Rect box) {
        // The box is returned in both passes: the values pass skips the background but still needs
        // to know where to draw.
        if (chrome)
            drawDisplayBox (g, box);
        return box;
    };
    const auto display = [&] (const std::function<void()>& draw) {
        if (values)
            draw();
    };
    // Emptied before the sections run. Without this, handles and rings from earlier paints would
    // pile up and could still be hit. The gear belongs to this pass because it lights up under the
    // pointer.
    if (values)
    {
        state.knobCount = 0;
        state.routeHandles.clear();
        state.liveRings.clear();
        drawInstrumentTabs (g, 646.0f, 9.0f, 0, synthpaint::condensed (11.0f), state.tabRects);
        state.gearRect = { 924.0f, 10.0f, 22.0f, 22.0f };
        drawGearButton (g, state.gearRect, state.gearRect.contains (state.mousePos));
    }

    const float rightColumn = 8.0f + columnWidth + 6.0f;
    drawSection (g, synth, state, "OSCILLATOR", 44.0f, 8.0f, columnWidth, [&] (float top) {
        // Set at the start of each section's content, ahead of its knobs, because the state
        // carries a single accent colour for the section being drawn.
        state.accentColour = sectionColour ("OSCILLATOR");
        const auto box = displayBox (synthDisplayBox (8.0f, top, displayHeight));
        display ([&] { SynthDisplays::drawWaveform (g, synth, box); });
        drawKnobRow (g, synth, state, 8.0f, columnWidth, top + knobRowOffset, 0, 6, 66.0f);
        return 230.0f;
    }, sectionHeight, parts);
    drawSection (g, synth, state, "UNISON", 44.0f, rightColumn, columnWidth, [&] (float top) {
        state.accentColour = sectionColour ("UNISON");
        const auto box = displayBox (synthDisplayBox (rightColumn, top, displayHeight));
        display ([&] { SynthDisplays::drawUnison (g, synth, box); });
        drawKnobRow (g, synth, state, rightColumn, columnWidth, top + knobRowOffset, 6, 4, 70.0f);
        return 230.0f;
    }, sectionHeight, parts);
    drawSection (g, synth, state, "ENVELOPE", 314.0f, 8.0f, columnWidth, [&] (float top) {
        state.accentColour = sectionColour ("ENVELOPE");
        // The live layer places its box from this constant and not from the section, so the check
        // catches a section that was moved without it.
        jassert (top == synthLowerContentTop);
        const auto box = displayBox (synthEnvelopeBox());
        display ([&] { SynthDisplays::drawEnvelopeGraph (g, synth, box, state); });
        drawKnobRow (g, synth, state, 8.0f, columnWidth, top + knobRowOffset, 10, 5, 62.0f);
        return 230.0f;
    }, sectionHeight, parts);
    drawSection (g, synth, state, "FILTER", 314.0f, rightColumn, columnWidth, [&] (float top) {
        state.accentColour = sectionColour ("FILTER");
        jassert (top == synthLowerContentTop);
        const auto box = displayBox (synthFilterBox());
        const float sy = top + synthFilterHeight + 12.0f;
        display ([&] {
            SynthDisplays::drawFilterResponse (g, synth, box);
            drawFilterTypeSelector (g, synth, state, rightColumn, columnWidth, sy);
        });
        // The row starts 158 below the content top, or 28 below the selector if that is lower;
        // here 500 beats 498. The knobs stand 62 apart in the order 16, 15, 17, 18, which is why
        // drawKnobRow, with its rising numbers, is not used.
        const float rowTop = juce::jmax (sy + 28.0f, top + knobRowOffset), c = rightColumn + columnWidth / 2.0f;
        SynthKnobPainter::drawIndexed (g, synth, state, c - 31.0f, rowTop, 15);
        SynthKnobPainter::drawIndexed (g, synth, state, c - 93.0f, rowTop, 16);
        SynthKnobPainter::drawIndexed (g, synth, state, c + 31.0f, rowTop, 17);
        SynthKnobPainter::drawIndexed (g, synth, state, c + 93.0f, rowTop, 18);
        // The content height follows from where the row ended up: 500 + 72 - 342 gives 230, like
        // the fixed value of the other sections.
        return rowTop + 72.0f - top;
    }, sectionHeight, parts);
    SynthModulationPainter::drawCard (g, synth, state, parts);
    state.paintingChrome = false;

    if (values)
    {
        // Readable however small the canvas is drawn (it was 4 px tall at 1000 x 650).
        g.setFont (readableOnCanvas (g, uikit::uiCondensedFontSemiBold (8.5f)));
        g.setColour (juce::Colour (0xff54627a));
        g.drawText ("Pitch bend: +/-" + juce::String (juce::roundToInt (synth.memberBendRange())) + "st  |  Drag knobs  |  Fully MPE compatible",
                    Rect (0.0f, 738.0f, 960.0f, 18.0f), juce::Justification::centred, true);
    }
}

// Draws what changes while notes sound, using the same boxes as the settled displays. Hover help
// comes last so that nothing covers it.
void SynthPanelPainter::paintLive (juce::Graphics& g, const instruments::BuiltInSynthControls& synth, SynthPanelState& state)
{
    SynthDisplays::drawEnvelopePlayPosition (g, synth, synthEnvelopeBox());
    SynthDisplays::drawFilterVoiceCurves (g, synth, synthFilterBox(), state.filterCurves);
    SynthKnobPainter::drawLiveRingDots (g, synth, state);
    SynthModulationPainter::drawLiveDots (g, synth);
    SynthModulationPainter::drawOverlays (g, synth, state);
    drawHoverHelp (g, state);
}
} // namespace glimmerkey::views
