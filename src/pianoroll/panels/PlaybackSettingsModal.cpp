/*
 * Runs a modal in which the playback start bar, the loop count and the audition switch are set.
 * layOut works from the roll's geometry and the scroll alone, and painting, presses and hover each
 * call it afresh, so what is drawn and what can be hit agree. open creates the two text fields,
 * and close reads and removes them; typed values stay in the fields until close is told to apply
 * them. The audition switch goes another way and is stored at the press. Start bar and loop count
 * live in the processor's settings when there are any, with the roll's own state as the fallback.
 */
#include "pianoroll/panels/PlaybackSettingsModal.h"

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
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <cmath>

namespace glimmerkey::pianoroll::playbacksettings
{
namespace
{
const juce::String auditionHint = "Off: notes drawn during playback stay silent until the playhead reaches them";

// registerModal fetches the same object for the paint callback, so the fields that open and close
// change are the ones paint places.
PlaybackSettingsState& stateOf (const RollContext& context)
{
    return context.registries.folderStates.get<PlaybackSettingsState>();
}

// Both tests are needed: hover.mouse is only a position, and without mouseInside one left from
// before the pointer went out would keep a button lit.
bool isHovered (const RollState& state, juce::Rectangle<float> box)
{
    return state.hover.mouseInside && box.contains (state.hover.mouse);
}

// The editor sits one pixel inside the box on every side, which leaves the box's own one pixel
// outline visible around it.
void placeField (juce::TextEditor* field, juce::Rectangle<float> box)
{
    numberfield::place (field, box.reduced (1.0f).toNearestInt());
}

// The fields are child components and do not move with the drawing, so they are placed again after
// open creates them and in each paint.
void placeFields (PlaybackSettingsState& st, const PlaybackSettingsLayout& l)
{
    placeField (st.startBarField.get(), l.startBox);
    placeField (st.loopCountField.get(), l.loopBox);
}

/** One field row from `y`: label, hint, gap, box; returns the y below the box. */
float layRow (float x, float w, float y, float s, juce::Rectangle<float>& label, juce::Rectangle<float>& hint,
              juce::Rectangle<float>& box)
{
    // At scale 1 a row takes 16 + 14 + 5 + 30 = 65 px, a sum that layOut's fixed height counts in
    // twice.
    label = { x, y, w, 16.0f * s };
    hint = { x, label.getBottom(), w, 14.0f * s };
    box = { x, hint.getBottom() + 5.0f * s, w, 30.0f * s };
    return box.getBottom();
}

// Paints only what surrounds the editor. The typed text belongs to the TextEditor lying over the
// box.
void drawFieldRow (juce::Graphics& g, float s, juce::Rectangle<float> label, juce::Rectangle<float> hint,
                   juce::Rectangle<float> box, const juce::String& name, const juce::String& hintText)
{
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText (name, label, juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (10.0f));
    g.drawText (hintText, hint, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff080c14));
    g.fillRoundedRectangle (box, 3.0f * s);
    g.setColour (juce::Colour (0xff1f2937));
    g.drawRoundedRectangle (box.reduced (0.5f), 3.0f * s, 1.0f);
}

// The whole row lights under the pointer because a press anywhere in it flips the switch. The play
// colour marks the on state, in the outline as well as in the switch.
void drawAuditionRow (const RollPaintContext& c, const PlaybackSettingsLayout& l, bool on)
{
    auto& g = c.g;
    const float s = l.scale;
    const auto play = c.themes.playColour();
    const bool hovered = isHovered (c.state, l.audition);
    g.setColour (juce::Colour (hovered ? 0xff0c111b : 0xff080c14));
    g.fillRoundedRectangle (l.audition, 4.0f * s);
    g.setColour (on ? play.withAlpha ((juce::uint8) 0x8c) : juce::Colour (hovered ? 0xff334155 : 0xff1f2937));
    g.drawRoundedRectangle (l.audition.reduced (0.5f), 4.0f * s, 1.0f);

    const auto sw = l.auditionSwitch;
    if (on)
        g.setGradientFill (juce::ColourGradient::vertical (darkmodal::dividedBy (play, 1.1f), sw.getY(), darkmodal::dividedBy (play, 1.45f), sw.getBottom()));
    else
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0a0e18), sw.getY(), juce::Colour (0xff05080e), sw.getBottom()));
    g.fillRoundedRectangle (sw, 7.5f * s);
    g.setColour (on ? darkmodal::dividedBy (play, 1.55f) : juce::Colour (0xff334155));
    g.drawRoundedRectangle (sw, 7.5f * s, 1.0f);
    const float knob = 11.0f * s;
    // The knob keeps 2 px from the switch's end: in a switch 30 wide at scale 1 it starts at 30 -
    // 2 - 11 = 17 when on and at 2 when off.
    const float kx = on ? sw.getRight() - 2.0f * s - knob : sw.getX() + 2.0f * s;
    g.setColour (on ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.fillEllipse (kx, sw.getCentreY() - knob / 2.0f, knob, knob);

    const float textLeft = l.audition.getX() + 10.0f * s;
    // The text stops 10 px short of the switch, so a narrow modal shortens it instead of running
    // it underneath.
    const float textWidth = sw.getX() - 10.0f * s - textLeft;
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.drawText ("Audition new notes while playing", juce::Rectangle<float> (textLeft, l.audition.getY() + 5.0f * s, textWidth, 16.0f * s),
                juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (10.0f));
    g.drawFittedText (auditionHint, juce::Rectangle<float> (textLeft, l.audition.getY() + 21.0f * s, textWidth, 27.0f * s).toNearestInt(),
                      juce::Justification::topLeft, 2);
}

// Draws from back to front: the veil over the roll, the card's shadow, the card, then its parts.
// The rectangle returned spans the whole roll because the veil does.
juce::Rectangle<int> paint (const RollPaintContext& c, PlaybackSettingsState& st)
{
    const auto l = layOut (c.geometry, c.state.panels.modalOffset);
    // A resize, a new UI scale or a scroll moves the boxes, and this is where the editors catch
    // up.
    placeFields (st, l);
    auto& g = c.g;
    const float s = l.scale;
    darkmodal::drawVeil (g, c.geometry.width(), c.geometry.height());
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
    g.fillRoundedRectangle (l.panel.expanded (1.5f).translated (0.0f, 3.0f), 6.0f * s);
    darkmodal::drawCard (g, l.panel, 5.0f * s, 1.0f, 5.0f * s);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiCondensedFontSemiBold (13.0f));
    g.drawText ("PLAYBACK SETTINGS", l.title, juce::Justification::centredLeft, true);
    darkmodal::drawCloseCross (g, l.close, isHovered (c.state, l.close), s);

    drawFieldRow (g, s, l.startLabel, l.startHint, l.startBox, "Start at bar", "Fractions work: 1.25, 1.5, 1.75");
    drawFieldRow (g, s, l.loopLabel, l.loopHint, l.loopBox, "Loop count", "1 plays once, 2 repeats once, and so on");
    drawAuditionRow (c, l, c.preferences.auditionWhilePlaying);

    const auto accent = c.themes.accent();
    const auto font = uikit::uiCondensedFontSemiBold (11.0f);
    darkmodal::drawButton (g, l.cancel, "CANCEL", false, isHovered (c.state, l.cancel), accent, font);
    darkmodal::drawButton (g, l.apply, "APPLY", true, isHovered (c.state, l.apply), accent, font);
    return { 0, 0, c.geometry.width(), c.geometry.height() };
}

// Returns true even for a press that hits nothing, which keeps it from the roll beneath. A press
// outside the card counts as CANCEL.
bool press (const RollContext& context, const RollPress& p)
{
    const auto l = layOut (context.surface.geometry(), context.state.panels.modalOffset);
    const auto at = p.point();
    if (l.close.contains (at) || l.cancel.contains (at) || ! l.panel.contains (at))
        close (context, false);
    else if (l.apply.contains (at))
        close (context, true);
    else if (l.audition.contains (at))
    {
        // Stored at once and not held back for APPLY, so CANCEL does not undo it. Without a
        // preferences store the press only repaints.
        if (auto* prefs = context.services.preferences)
        {
            prefs::PreferenceAccessors accessors (*prefs);
            accessors.setAuditionWhilePlaying (! accessors.auditionWhilePlaying());
        }
        context.host.repaintRoll();
    }
    return true;
}

// KeyPress compares the modifiers as well, so Escape with Shift held is not a match and goes on
// too.
bool key (const RollContext& context, const juce::KeyPress& k)
{
    // Escape leaves the modal as CANCEL does; every other key goes on to the roll.
    if (k != juce::KeyPress (juce::KeyPress::escapeKey))
        return false;
    close (context, false);
    return true;
}
} // namespace

// The result carries the clamped scroll back, which is how clampedScroll gets its answer. A modal
// that fits reports scroll 0 whatever was asked for.
PlaybackSettingsLayout layOut (const RollGeometry& geometry, float scroll)
{
    PlaybackSettingsLayout l;
    const float s = l.scale = geometry.uiScale();
    const float rollW = (float) geometry.width(), rollH = (float) geometry.height();
    // On a roll 420 wide at scale 1 the card is 380 wide, 20 from either side.
    const float w = juce::jmin (rollW - 40.0f, 400.0f * s);
    // At scale 1 the parts below add up to this: 20 margin, 22 title, 14 gap, twice 65 + 14 for
    // the field rows, 52 audition row, 18 gap, 30 buttons, 20 margin. A part that is added or
    // resized has to change h as well, or the buttons leave the card.
    const float h = 334.0f * s;
    const float x = (rollW - w) / 2.0f;
    float top = (rollH - h) / 2.0f;
    // Fitting means 10 px free above and below. The half pixel of slack lets a rounding difference
    // still pass as fitting.
    if (h + 20.0f > rollH + 0.5f)
    {
        l.scrollable = true;
        // With scale 1 and a roll 300 high this is 334 + 20 - 300 = 54. Scrolled all the way, top
        // is 10 - 54 = -44 and the card ends at 290, again 10 px from the edge.
        l.maxScroll = h + 20.0f - rollH;
        // juce::jlimit lets a NaN through, and the rectangles below would inherit it, so a scroll
        // that is not finite counts as 0.
        l.scroll = std::isfinite (scroll) ? juce::jlimit (0.0f, l.maxScroll, scroll) : 0.0f;
        top = 10.0f - l.scroll;
    }
    l.panel = { x, top, w, h };
    const float m = 20.0f * s;
    const float innerX = x + m, innerW = w - 2.0f * m;
    l.title = { innerX, top + m, innerW - 30.0f * s, 22.0f * s };
    l.close = { x + w - m - 22.0f * s, top + m, 22.0f * s, 22.0f * s };
    float y = l.title.getBottom() + 14.0f * s;
    y = layRow (innerX, innerW, y, s, l.startLabel, l.startHint, l.startBox) + 14.0f * s;
    y = layRow (innerX, innerW, y, s, l.loopLabel, l.loopHint, l.loopBox) + 14.0f * s;
    l.audition = { innerX, y, innerW, 52.0f * s };
    l.auditionSwitch = { l.audition.getRight() - 10.0f * s - 30.0f * s, l.audition.getCentreY() - 7.5f * s, 30.0f * s, 15.0f * s };
    y = l.audition.getBottom() + 18.0f * s;
    // Two equal buttons with 10 px between them: an inner width of 360 at scale 1 gives (360 - 10)
    // / 2 = 175 each.
    const float bw = (innerW - 10.0f * s) / 2.0f;
    l.cancel = { innerX, y, bw, 30.0f * s };
    l.apply = { innerX + bw + 10.0f * s, y, bw, 30.0f * s };
    return l;
}

// The roll's own value counts only where there is no settings facet. open fills the start field
// from here.
double startBar (const RollContext& context)
{
    if (auto* p = processor::settingsFacet (context.services.processor))
        return p->processorSettings().loopStartBar.load();
    return context.state.time.startBar;
}

double loopCount (const RollContext& context)
{
    if (auto* p = processor::settingsFacet (context.services.processor))
        return p->processorSettings().loopCount.load();
    return stateOf (context).loopCount;
}

// Zero, negative and non-finite counts read as endless alike. The finite test has to come before
// the whole number test, because infinity equals its own floor and would reach the integer cast.
juce::String loopCountText (double count)
{
    if (! std::isfinite (count) || count <= 0.0)
        return juce::String::fromUTF8 ("\xe2\x88\x9e");
    if (count == std::floor (count))
        return juce::String ((juce::int64) count);
    return numberfield::twoDecimals (count);
}

// The flag goes up even when there is no roll component. The modal then has no fields, and close
// applies nothing.
void open (const RollContext& context)
{
    auto& st = stateOf (context);
    setModalOpen (context.state, "playbackSettings", true);
    // The scroll offset is shared between modals, so a value left by another one is dropped here.
    // The placeFields call below counts on this 0.
    context.state.panels.modalOffset = 0.0f;
    if (auto* roll = context.hooks.rollComponent())
    {
        numberfield::FieldStyle style;
        style.maxCharacters = 10;
        style.fontSize = 14.0f;
        if (auto* themes = context.services.themes)
            style.accent = themes->accent();
        numberfield::show (*roll, st.startBarField, "bar", startBar (context), style);
        // The number given here is replaced at once: the field may have to show the endless sign,
        // which comes from loopCountText.
        numberfield::show (*roll, st.loopCountField, "loop", 0.0, style);
        st.loopCountField->setText (loopCountText (loopCount (context)), juce::sendNotification);
        placeFields (st, layOut (context.surface.geometry(), 0.0f));
        // JUCE expects a component to be showing before it is given the keyboard focus.
        if (roll->isShowing())
            st.startBarField->grabKeyboardFocus();
    }
    context.host.repaintRoll();
}

// The fields must be read before they are removed. The two values are judged apart, so a rejected
// bar does not hold back the loop count.
void close (const RollContext& context, bool apply)
{
    auto& st = stateOf (context);
    if (apply && st.startBarField != nullptr && st.loopCountField != nullptr)
    {
        const double bar = numberfield::readNumber (st.startBarField->getText());
        const auto loopText = st.loopCountField->getText().trim();
        const double typedCount = numberfield::readNumber (loopText);
        // 0 is the stored form of endless: an empty field or "0.5" gives 0, while "1.5" stays 1.5.
        const double count = loopText.isEmpty() || typedCount < 1.0 ? 0.0 : typedCount;
        auto* settings = processor::settingsFacet (context.services.processor);
        auto* sketch = processor::sketchFacet (context.services.processor);
        // A bar below 1, such as "0.5", is dropped without a message and the old start bar stays.
        if (bar >= 1.0)
        {
            context.state.time.startBar = bar;
            if (settings != nullptr)
                settings->processorSettings().loopStartBar.store (bar);
        }
        // Kept here as well, since loopCount falls back to it on a roll without a settings facet.
        st.loopCount = count;
        if (settings != nullptr)
        {
            settings->processorSettings().loopCount.store (count);
            sketch->markStateChanged();
        }
        context.state.layoutStale = true;
    }
    // Shared by both ways out. Once the flag is down, hoverPlaybackSettings lets moves through
    // again.
    setModalOpen (context.state, "playbackSettings", false);
    numberfield::remove (st.startBarField);
    numberfield::remove (st.loopCountField);
    context.host.repaintRoll();
}

// Leaves the clamping to the layout, so the limit cannot drift from the one painting uses.
float clampedScroll (const RollContext& context, float scroll)
{
    return layOut (context.surface.geometry(), scroll).scroll;
}

namespace
{
/** The two settings explain themselves over their label, hint and field; the buttons give the
    hand. The modal takes every move while it is open. */
bool hoverPlaybackSettings (const RollContext& context, const RollPress& move)
{
    // This handler stays bound while the modal is closed, so it has to step aside itself.
    if (! isModalOpen (context.state, "playbackSettings"))
        return false;
    const auto l = layOut (context.surface.geometry(), context.state.panels.modalOffset);
    const auto p = move.point();
    const auto onAny = [p] (std::initializer_list<juce::Rectangle<float>> areas) {
        for (const auto& r : areas)
            if (r.contains (p))
                return true;
        return false;
    };
    // Written on each move and cleared away from the two rows, or the last row's text would stay
    // as the hint.
    auto& hint = context.state.hover.controlHint;
    if (onAny ({ l.startLabel, l.startHint, l.startBox }))
        hint = "Start At Bar  |  Sets when Glimmerkey's playback begins relative to the DAW timeline";
    else if (onAny ({ l.loopLabel, l.loopHint, l.loopBox }))
        hint = "Loop Count  |  How many times Glimmerkey loops during DAW playback";
    else
        hint.clear();
    context.host.setRollCursor (onAny ({ l.close, l.auditionSwitch, l.cancel, l.apply }) ? juce::MouseCursor::PointingHandCursor
                                                                                      : juce::MouseCursor::NormalCursor);
    context.host.repaintRoll(); // its close cross and buttons light under the pointer
    return true;
}
} // namespace

// The paint callback holds the state by reference, so the object in folderStates has to stay where
// it is for as long as the record lives. A press or key reaches it through the context instead.
void registerModal (RollRegistries& r)
{
    auto& st = r.folderStates.get<PlaybackSettingsState>();
    RollModalRecord record;
    record.press = press;
    record.key = key;
    record.paintPass = "drawPlaybackSettingsModal";
    record.paint = [&st] (const RollPaintContext& c) { return paint (c, st); };
    r.addModal ("playbackSettings", std::move (record));
    // Its close cross and buttons light under the pointer.
    r.hover.bindMove ("playbackSettingsModal", hoverPlaybackSettings);
}
} // namespace glimmerkey::pianoroll::playbacksettings
