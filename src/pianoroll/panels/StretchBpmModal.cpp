/*
 * Shows a modal with two tempo fields and passes their values to an installed stretch function.
 * open raises the "stretchBpm" flag and creates the fields; paint draws the card and puts the
 * fields back in place each time; presses and Escape end in finish, which closes the modal and may
 * run the stretch. Drawing uses designLayout under the `fit` transform, while press tests use
 * layOut, whose rectangles already include it. The fields and the function live in one
 * StretchBpmState, shared through folderStates.
 */
#include "pianoroll/panels/StretchBpmModal.h"

#include "pianoroll/core/CardFit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/panels/DarkModalPaint.h"
#include "pianoroll/panels/RollNumberField.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll::stretchbpm
{
namespace
{
const char* const explanation =
    "For a take transcribed while the canvas sat at the wrong tempo. Changing the BPM alone moves the audio and leaves "
    "the MIDI on the same beats - this moves the MIDI instead. \"+ set BPM\" also drops the project to the performed "
    "tempo, which is usually what you want.";

StretchBpmState& stateOf (const RollContext& context)
{
    return context.registries.folderStates.get<StretchBpmState>();
}

/** Places the fields as laid out at full size, shown as the panel is (`l` from designLayout). */
void placeFields (StretchBpmState& st, const StretchBpmLayout& l)
{
    // A field is null until open has created it. Each gets its full-size bounds and then the same
    // transform the card is painted with, so it shrinks with the panel and stays over its place.
    for (auto* field : { st.recordedField.get(), st.performedField.get() })
        if (field != nullptr)
        {
            numberfield::place (field, (field == st.recordedField.get() ? l.recordedField : l.performedField).toNearestInt());
            field->setTransform (l.fit);
        }
}

/** Whether the pointer is over `box` of the panel at full size (shown through `fit`). */
bool hovered (const RollState& state, juce::Rectangle<float> box, const juce::AffineTransform& fit)
{
    // The mouse is in shown pixels and `box` at full size, so the pointer is mapped back: if `fit`
    // halves everything about the origin, a mouse at 100 is tested at 200.
    return state.hover.mouseInside && box.contains (state.hover.mouse.transformedBy (fit.inverted()));
}

void drawButton (const RollPaintContext& c, juce::Rectangle<float> box, const juce::String& label, bool primary,
                 const juce::AffineTransform& fit)
{
    auto& g = c.g;
    const auto accent = c.themes.accent();
    const bool over = hovered (c.state, box, fit);
    if (primary)
    {
        g.setGradientFill (juce::ColourGradient::vertical (over ? accent : darkmodal::dividedBy (accent, 1.15f), box.getY(),
                                                           darkmodal::dividedBy (accent, 1.4f), box.getBottom()));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (darkmodal::dividedBy (accent, 1.5f));
    }
    else
    {
        g.setColour (juce::Colour (over ? 0xff1e2939 : 0xff141c28));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (juce::Colour (0xff334155));
    }
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setColour (primary ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawFittedText (label, box.toNearestInt(), juce::Justification::centred, 2);
}

juce::Rectangle<int> paint (const RollPaintContext& c, StretchBpmState& st)
{
    const auto l = designLayout (c.geometry);
    placeFields (st, l);
    auto& g = c.g;
    // The veil is drawn before the transform is added, so it covers the whole roll even when the
    // card is shrunk. From addTransform on, coordinates are those of designLayout.
    darkmodal::drawVeil (g, c.geometry.width(), c.geometry.height());
    const juce::Graphics::ScopedSaveState shown (g);
    g.addTransform (l.fit);
    darkmodal::drawCard (g, l.panel, 5.0f, 1.0f, 5.0f);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (18.0f));
    g.drawText ("Stretch MIDI to BPM", l.title, juce::Justification::centredLeft, true);
    g.setColour (hovered (c.state, l.close, l.fit) ? juce::Colours::white : juce::Colour (0xff64748b));
    g.setFont (uikit::uiFontSemiBold (16.0f));
    g.drawText (juce::String::fromUTF8 ("\xe2\x9c\x95"), l.close, juce::Justification::centred, false);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (11.0f));
    g.drawFittedText (explanation, l.explanation.toNearestInt(), juce::Justification::topLeft, 4);

    g.setColour (c.themes.accent());
    g.setFont (uikit::uiFontSemiBold (13.0f));
    g.drawText ("Recorded while the canvas was at (BPM)", l.recordedLabel, juce::Justification::centredLeft, true);
    g.drawText ("Actually performed at (BPM)", l.performedLabel, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (10.0f));
    g.drawText ("Curves inside a note keep their shape. One undo step.", l.note, juce::Justification::centredLeft, true);

    drawButton (c, l.cancel, "Cancel", false, l.fit);
    drawButton (c, l.stretch, "Stretch", true, l.fit);
    drawButton (c, l.stretchAndSet, "Stretch\n+ set BPM", true, l.fit);
    return { 0, 0, c.geometry.width(), c.geometry.height() };
}

bool press (const RollContext& context, const RollPress& p)
{
    // Presses come in shown pixels, hence layOut and not designLayout. A press outside the panel
    // cancels; one on the card between the buttons changes nothing, yet still returns true.
    const auto l = layOut (context.surface.geometry());
    const auto at = p.point();
    if (l.close.contains (at) || l.cancel.contains (at) || ! l.panel.contains (at))
        finish (context, 0);
    else if (l.stretch.contains (at))
        finish (context, 1);
    else if (l.stretchAndSet.contains (at))
        finish (context, 2);
    return true;
}

// The comparison includes the modifier keys, so Shift+Escape does not cancel.
bool key (const RollContext& context, const juce::KeyPress& k)
{
    // Escape cancels, as the Cancel button does; only the buttons stretch. Other keys go on.
    if (k != juce::KeyPress (juce::KeyPress::escapeKey))
        return false;
    finish (context, 0);
    return true;
}
} // namespace

StretchBpmLayout layOut (const RollGeometry& geometry)
{
    auto l = designLayout (geometry);
    if (l.fit.isIdentity())
        return l;
    // Each rectangle of StretchBpmLayout has to be listed here: one left out would stay at full
    // size, and its press area would no longer match the drawing in a small window.
    for (auto* r : { &l.panel, &l.title, &l.close, &l.explanation, &l.recordedLabel, &l.recordedField, &l.performedLabel, &l.performedField,
                     &l.note, &l.cancel, &l.stretch, &l.stretchAndSet })
        *r = r->transformedBy (l.fit);
    return l;
}

StretchBpmLayout designLayout (const RollGeometry& geometry)
{
    StretchBpmLayout l;
    const float s = geometry.uiScale();
    const float left = ((float) geometry.width() - 360.0f * s) / 2.0f;
    const float top = ((float) geometry.height() - 300.0f * s) / 2.0f;
    // `y` is already in pixels, while x, w and h are in panel units still to be scaled. With s 1.5
    // in a roll 1000 wide, `left` is (1000 - 540) / 2 = 230, and x 24 lands at 230 + 36 = 266.
    const auto box = [&] (float x, float y, float w, float h) { return juce::Rectangle<float> (left + x * s, y, w * s, h * s); };
    l.panel = box (0.0f, top, 360.0f, 300.0f);
    l.title = box (24.0f, top + 20.0f * s, 312.0f, 24.0f);
    l.close = box (318.0f, top + 18.0f * s, 24.0f, 24.0f);
    l.explanation = box (24.0f, top + 54.0f * s, 312.0f, 46.0f);
    float y = top + 106.0f * s;
    l.recordedLabel = box (24.0f, y, 312.0f, 18.0f);
    l.recordedField = box (24.0f, y + 20.0f * s, 312.0f, 30.0f);
    y = l.recordedField.getY() + 38.0f * s;
    l.performedLabel = box (24.0f, y, 312.0f, 18.0f);
    l.performedField = box (24.0f, y + 20.0f * s, 312.0f, 30.0f);
    l.note = box (24.0f, l.performedField.getY() + 38.0f * s, 312.0f, 14.0f);
    // Three buttons and two gaps of 8 fill the 312 between the margins: (312 - 16) / 3 = 98.67
    // each. At scale 1 they start 258 below the panel's top and end at 290, inside its 300.
    const float w = (312.0f - 16.0f) / 3.0f;
    const float by = l.note.getBottom() + 22.0f * s;
    l.cancel = box (24.0f, by, w, 32.0f);
    l.stretch = box (24.0f + w + 8.0f, by, w, 32.0f);
    l.stretchAndSet = box (24.0f + 2.0f * (w + 8.0f), by, w, 32.0f);
    // At a small window or a large UI scale the panel is shown smaller, whole.
    l.fit = cardFit (l.panel, cardRoom ((float) geometry.width(), (float) geometry.height()));
    return l;
}

void open (const RollContext& context, double bpm)
{
    auto& st = stateOf (context);
    setModalOpen (context.state, "stretchBpm", true);
    // Without a roll component the flag is still raised, but no fields exist, and finish then only
    // closes the modal.
    if (auto* roll = context.hooks.rollComponent())
    {
        numberfield::FieldStyle style;
        if (auto* themes = context.services.themes)
            style.accent = themes->accent();
        numberfield::show (*roll, st.recordedField, "from", bpm, style);
        numberfield::show (*roll, st.performedField, "to", bpm, style);
        placeFields (st, designLayout (context.surface.geometry()));
        if (roll->isShowing())
            st.recordedField->grabKeyboardFocus();
    }
    context.host.repaintRoll();
}

void open (const RollContext& context, double bpm, std::function<void (double, double, bool)> stretch)
{
    // Installed before opening and kept after the modal closes, for the overload that brings no
    // stretch of its own.
    stateOf (context).stretch = std::move (stretch);
    open (context, bpm);
}

void finish (const RollContext& context, int choice)
{
    auto& st = stateOf (context);
    if (choice != 0 && st.recordedField != nullptr && st.performedField != nullptr && st.stretch)
    {
        const double recorded = numberfield::readNumber (st.recordedField->getText());
        const double performed = numberfield::readNumber (st.performedField->getText());
        // Exactly 1 is refused as well. Fields reading 120 and 90 with choice 2 call stretch (120,
        // 90, true); choice 1 passes false.
        if (recorded > 1.0 && performed > 1.0)
        {
            // The stretch may show its own toast or reopen nothing; the fields go first so that
            // nothing it does sees them.
            auto stretch = st.stretch;
            // The modal is closed before the call, so that one the stretch opens itself stays
            // open. It runs from a local copy because opening with a new function replaces
            // st.stretch, which must not happen to a function still running.
            setModalOpen (context.state, "stretchBpm", false);
            numberfield::remove (st.recordedField);
            numberfield::remove (st.performedField);
            stretch (recorded, performed, choice == 2);
            context.host.repaintRoll();
            return;
        }
        context.showToast ("Stretch needs two tempos above 1 BPM", 4000);
    }
    setModalOpen (context.state, "stretchBpm", false);
    numberfield::remove (st.recordedField);
    numberfield::remove (st.performedField);
    context.host.repaintRoll();
}

void registerModal (RollRegistries& r)
{
    // The paint callback keeps this reference, so the state has to stay at the same address as
    // long as the record is used. The name given to addModal is the flag that open and finish set.
    auto& st = r.folderStates.get<StretchBpmState>();
    RollModalRecord record;
    record.press = press;
    record.key = key;
    record.paintPass = "drawStretchBpmModal";
    record.paint = [&st] (const RollPaintContext& c) { return paint (c, st); };
    r.addModal ("stretchBpm", std::move (record));
}
} // namespace glimmerkey::pianoroll::stretchbpm
