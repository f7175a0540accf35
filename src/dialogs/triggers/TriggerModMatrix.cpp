// The trigger dialog's MOD MATRIX: the processor's modulation routes as rows of source, target,
// curve and mode, their menus, route learn and the curve editor.
#include "dialogs/triggers/MidiTriggerDialog.h"

#include "dialogs/triggers/ModCurveEditor.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"
#include "processor/triggers/CurveEvaluation.h"
#include "processor/triggers/TriggerCue.h"
#include "processor/triggers/TriggerModulation.h"
#include "processor/triggers/TriggerPlayback.h"
#include "processor/triggers/TriggerPublisher.h"
#include "processor/triggers/TriggerRouteList.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::dialogs
{
namespace
{
// Controllers offered under "More CCs..." in the source menu. Each becomes menu id 100 + number,
// so 74 is item 174, and sourceMenuResult subtracts the 100 again.
const int moreControllers[] = { 1, 2, 7, 10, 11, 64, 71, 74 };

// Gives an empty string for a number it does not know, which sourceMenu takes as the cue to show a
// bare "CC n". A controller added to moreControllers without a case here still gets a usable item.
juce::String controllerName (int cc)
{
    switch (cc)
    {
        case 1: return "Mod Wheel";
        case 2: return "Breath";
        case 7: return "Volume";
        case 10: return "Pan";
        case 11: return "Expression";
        case 64: return "Sustain";
        case 71: return "Resonance";
        case 74: return "Timbre";
        default: return {};
    }
}

double curveValueAt (const std::vector<model::AutomationPoint>& curve, double x)
{
    if (curve.size() < 2)
        return 0.0;
    return juce::jlimit (0.0, 1.0, processor::evaluateCurve (curve, x));
}

// Writes to the route, so callers hold lockRoutes() around it. Only an empty curve is replaced; a
// curve with points in it is left as it is.
void ensureCurve (processor::TriggerModRoute& route)
{
    if (route.curve.empty())
        route.curve = processor::TriggerModRoute::straightCurve();
}
} // namespace

// With a processor the list is the processor's own, shared and changed in place; without one the
// dialog edits localRoutes. Code here changes the list or a route while holding lockRoutes(), and
// adding or erasing can move the routes in memory, so references into the list must not be kept
// across such a change.
std::vector<processor::TriggerModRoute>& MidiTriggerDialog::routes()
{
    return processor != nullptr ? processor::sketchFacet (processor)->triggerRoutes().routes() : localRoutes;
}

const std::vector<processor::TriggerModRoute>& MidiTriggerDialog::routes() const
{
    return processor != nullptr ? processor::sketchFacet (processor)->triggerRoutes().routes() : localRoutes;
}

// The caller has to keep the returned lock in a named variable, since a discarded one unlocks at
// once. Without a processor it is a lock with no mutex, which holds nothing and can still be reset
// or destroyed normally. A std::mutex is not recursive, so nothing called while it is held may
// take it again.
std::unique_lock<std::mutex> MidiTriggerDialog::lockRoutes() const
{
    return processor != nullptr ? processor::sketchFacet (processor)->triggerRoutes().lockLists() : std::unique_lock<std::mutex>();
}

// The open state lives in the processor's settings, not in the dialog. Without a processor the
// matrix counts as closed, so no rows are painted and pressMatrix only answers to the header.
bool MidiTriggerDialog::matrixOpen() const
{
    return processor != nullptr && processor::settingsFacet (processor)->processorSettings().triggerModMatrixOpen.load();
}

// Scales the route's current input to 0..1 by dividing by the largest value of its kind: 16383 for
// the bends, 127 for the others. A controller at 64 gives 64 / 127, about 0.504. An index out of
// range gives 0, which covers the curve editor's -1 when no route is being edited.
double MidiTriggerDialog::routeInputValue (int i) const
{
    if (processor == nullptr || i < 0 || i >= (int) processor::sketchFacet (processor)->triggerRoutes().routes().size())
        return 0.0;
    const auto& route = processor::sketchFacet (processor)->triggerRoutes().routes()[(std::size_t) i];
    const auto values = processor::transportFacet (processor)->cueRouteInputs();
    switch (route.source)
    {
        case 1: return values.pitchBend / 16383.0;
        case 2: return values.channelPressure / 127.0;
        case 3: return values.slide / 127.0;
        case 4: return values.channelOneBend / 16383.0;
        // The clamp keeps a route's stored controller number a valid index into the 128 controller
        // values.
        case 5: return values.controllers[(std::size_t) juce::jlimit (0, 127, route.controller)] / 127.0;
        case 6: return values.velocity / 127.0;
        default: return 0.0;
    }
}

// A diamond before the name shows the binding: filled when the route follows the trigger (bind 2),
// hollow when it is bound to one cue (bind 1), none when it is global.
juce::String MidiTriggerDialog::sourceLabel (const processor::TriggerModRoute& route)
{
    juce::String text;
    if (route.bind == 2)
        text << juce::String::charToString ((juce::juce_wchar) 0x25c6) << " ";
    else if (route.bind == 1)
        text << juce::String::charToString ((juce::juce_wchar) 0x25c7) << " ";
    // The source codes 1 to 6 mean the same in routeInputValue, the source menu and the curve
    // editor's input names, so a new code has to be added in all of them.
    switch (route.source)
    {
        case 1: return text + "Note Bend";
        case 2: return text + "Pressure";
        case 3: return text + "Slide (CC74)";
        case 4: return text + "Pitch Wheel";
        case 5: return text + "CC " + juce::String (route.controller);
        case 6: return text + "Velocity";
        default: return text + "Select...";
    }
}

// Target 4 is the only one that needs a second value, targetController. An unknown code reads as
// "None".
juce::String MidiTriggerDialog::targetLabel (const processor::TriggerModRoute& route)
{
    switch (route.target)
    {
        case 0: return "None";
        case 1: return "Pitch";
        case 2: return "Pressure";
        case 3: return "Slide";
        case 4: return "CC" + juce::String (route.targetController);
        case 5: return "Velocity";
        default: return "None";
    }
}

// Paint -------------------------------------------------------------------------------------------

void MidiTriggerDialog::paintMatrix (juce::Graphics& g, juce::Colour accent)
{
    // The panel is laid out from the bottom edge up: L is its top line, the matrix height plus 20
    // units above the bottom. Sizes are in design units times the scale s.
    const float W = (float) getWidth(), H = (float) getHeight();
    const float M = matrixHeight() * s;
    const float L = H - M - 20 * s;
    juce::Path back;
    back.addRoundedRectangle (1 * s, L - 4 * s, W - 2 * s, H - (L - 4 * s) - 1 * s, 5.0f, 5.0f, false, false, true, true);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf5080c16), L - 4 * s, juce::Colour (0xf5050910), H));
    g.fillPath (back);
    g.setColour (juce::Colour (0xff1e293b));
    g.drawHorizontalLine ((int) L, 14 * s, W - 14 * s);

    const bool open = matrixOpen();
    // Set on each paint, before the test for the closed state, because a press on the header is
    // what opens the matrix again.
    matrixHeaderRect = { 14 * s, L + 2 * s, W - 28 * s, 18 * s };
    g.setFont (uikit::uiFontSemiBold (10.0f));
    g.setColour (juce::Colour (matrixHeaderRect.contains (mouse) ? 0xffcbd5e1 : 0xff94a3b8));
    g.drawText (juce::String::charToString ((juce::juce_wchar) (open ? 0x25bc : 0x25b6)) + "  MOD MATRIX",
                matrixHeaderRect.withHeight (16 * s), juce::Justification::centredLeft, true);
    g.setFont (uikit::uiFont (9.0f));
    g.setColour (juce::Colour (0xff475569));
    g.drawText ("All Triggers", juce::Rectangle<float> (W - 94 * s, L + 2 * s, 80 * s, 16 * s), juce::Justification::centredRight, true);

    // Cleared before the early return, so a closed matrix leaves no button or row rectangles
    // behind from the last time it was open.
    addRouteRect = {};
    routeHits.clear();
    if (! open)
        return;

    auto& list = routes();
    const int n = (int) list.size();
    addRouteRect = { 14 * s, L + 22 * s, 80 * s, 18 * s };
    // At maxRoutes the button is dimmed and does not react to the mouse; pressMatrix applies the
    // same limit before it adds a route.
    const bool enabled = n < maxRoutes, hover = enabled && addRouteRect.contains (mouse);
    g.setColour (juce::Colour (hover ? 0xff1a2334 : (enabled ? 0xff141a26 : 0xff0a0d14)));
    g.fillRoundedRectangle (addRouteRect, 4.0f);
    g.setColour (hover ? accent.withAlpha (0.55f) : juce::Colour (enabled ? 0xff33405a : 0xff1e293b));
    g.drawRoundedRectangle (addRouteRect, 4.0f, hover ? 1.0f : 0.7f);
    g.setColour (hover ? accent : juce::Colour (enabled ? 0xff94a3b8 : 0xff334155));
    g.setFont (uikit::uiFontSemiBold (9.0f));
    g.drawText ("+ Add Route", addRouteRect, juce::Justification::centred, true);

    // The row area shows at most 130 units of 34-unit rows, so three rows (102) fit and a fourth
    // (136) starts the scrolling. With five rows the total is 170 and the scroll is held to 0..40,
    // whatever routeScroll contains.
    const float R0 = L + 44 * s, V = juce::jmin (130.0f, (float) n * 34.0f) * s;
    const float total = (float) n * 34 * s;
    const float scroll = total > 130 * s ? juce::jlimit (0.0f, total - 130 * s, routeScroll) : 0.0f;
    // Starts each paint with one empty entry per route. Rows scrolled out of view are not painted,
    // keep their empty rectangles and so cannot be pressed.
    routeHits.assign ((std::size_t) n, {});
    {
        // Gives routes without a curve a straight one before the rows are drawn, since
        // paintRouteRow draws no line for an empty curve. The lock covers only this writing pass
        // and is released before the drawing starts.
        const auto lock = lockRoutes();
        for (auto& route : list)
            ensureCurve (route);
    }
    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (juce::Rectangle<float> (14 * s, R0, W - 28 * s, V).toNearestInt());
        for (int i = 0; i < n; ++i)
        {
            const float y = R0 + (float) i * 34 * s - scroll;
            // Skips rows wholly above or below the visible area; rows partly inside are painted
            // and cut by the clip region.
            if (y + 34 * s <= R0 || y >= R0 + V)
                continue;
            paintRouteRow (g, i, y, accent);
        }
    }
    if (total > 130 * s)
    {
        // The thumb is to the area as the area is to the whole list: with five rows 130 * 130 /
        // 170, about 99 units, which leaves 31 to travel. The division by total - V below is sound
        // because this branch runs only when the total exceeds the area.
        const float bar = V * V / total;
        g.setColour (juce::Colour (0xff475569).withAlpha (0.5f));
        g.fillRoundedRectangle (W - 17 * s, R0 + scroll / (total - V) * (V - bar), 3 * s, bar, 1.5f);
    }
}

// Paints one row and records in routeHits where each of its controls landed. pressMatrix tests
// against these rectangles, so a control moved here is moved for the mouse as well. The caller
// sizes routeHits to the list first.
void MidiTriggerDialog::paintRouteRow (juce::Graphics& g, int i, float y, juce::Colour accent)
{
    const float W = (float) getWidth();
    const auto& route = routes()[(std::size_t) i];
    auto& hit = routeHits[(std::size_t) i];
    const juce::Colour muted (0xff64748b);

    const auto boxStyle = [&] (juce::Rectangle<float> r) {
        const bool hover = r.contains (mouse);
        g.setColour (juce::Colour (hover ? 0xff1e293b : 0xff141a26));
        g.fillRoundedRectangle (r, 4.0f);
        g.setColour (hover ? accent.withAlpha (0.45f) : juce::Colour (0xff33405a));
        g.drawRoundedRectangle (r, 4.0f, hover ? 1.0f : 0.7f);
    };
    hit.source = { 14 * s, y + 3 * s, 168 * s, 28 * s };
    boxStyle (hit.source);
    g.setFont (uikit::uiFont (11.0f));
    g.setColour (route.enabled ? juce::Colours::white : muted);
    g.drawText (sourceLabel (route) + "  " + juce::String::charToString ((juce::juce_wchar) 0x25be), hit.source.reduced (8 * s, 0),
                juce::Justification::centredLeft, true);
    g.setFont (uikit::uiFont (13.0f));
    g.setColour (juce::Colour (0xff475569));
    g.drawText (juce::String::charToString ((juce::juce_wchar) 0x2192), juce::Rectangle<float> (182 * s, y, 20 * s, 34 * s),
                juce::Justification::centred, true);
    hit.target = { 202 * s, y + 3 * s, 90 * s, 28 * s };
    boxStyle (hit.target);
    g.setFont (uikit::uiFont (11.0f));
    g.setColour (route.enabled ? accent : muted);
    g.drawText (targetLabel (route) + " " + juce::String::charToString ((juce::juce_wchar) 0x25be), hit.target.reduced (6 * s, 0),
                juce::Justification::centred, true);

    hit.curve = { 298 * s, y + 4 * s, 38 * s, 26 * s };
    g.setColour (juce::Colour (hit.curve.contains (mouse) ? 0xff1a2030 : 0xff0a0e16));
    g.fillRoundedRectangle (hit.curve, 3.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (hit.curve, 3.0f, 0.6f);
    const float bottom = hit.curve.getBottom();
    if (route.curve.size() > 1)
    {
        // About one sample per pixel of the box's width, and at least two, so that the division by
        // m - 1 cannot be by zero.
        const int m = juce::jmax (2, (int) (38 * s));
        juce::Path line;
        for (int j = 0; j < m; ++j)
        {
            const float v = (float) curveValueAt (route.curve, (double) j / (m - 1));
            // Value 0 lies 2 units above the bottom of the 26-unit box and value 1 lies 24 above
            // it, which leaves the same margin at both ends.
            const juce::Point<float> p (hit.curve.getX() + (float) j, bottom - 2 * s - 22 * s * v);
            if (j == 0)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
        }
        g.setColour (route.enabled ? accent : muted);
        g.strokePath (line, juce::PathStrokeType (1.4f));
    }
    if (route.enabled && processor != nullptr)
    {
        // The dot uses the line's own mapping, so it rides on the curve: at scale 1 an input of
        // 0.5 puts it 18.5 pixels from the left edge, at the height of the curve's value there.
        const double a = juce::jlimit (0.0, 1.0, routeInputValue (i));
        const float v = (float) curveValueAt (route.curve, a);
        g.setColour (juce::Colour (0xff22c55e));
        g.fillEllipse (juce::Rectangle<float> (6 * s, 6 * s)
                           .withCentre ({ hit.curve.getX() + (38 * s - 1) * (float) a, bottom - 2 * s - 22 * s * v }));
    }

    // Two halves of 42 units each. pressMatrix tells them apart by the rectangle's centre, so they
    // must stay equally wide.
    hit.mode = { 342 * s, y + 5 * s, 84 * s, 24 * s };
    const auto left = hit.mode.withWidth (42 * s), right = left.translated (42 * s, 0);
    const juce::Colour green (0xff22c55e), off (0xff0e1220), offStroke (0xff334155);
    // Rounds only the outer corners of each half, so that the pair reads as a single switch.
    const auto half = [&] (juce::Rectangle<float> r, bool leftSide, bool on, juce::Colour colour, const char* text) {
        juce::Path p;
        p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 4.0f, 4.0f, leftSide, ! leftSide, leftSide, ! leftSide);
        g.setColour (on ? colour.withAlpha (0.25f) : off);
        g.fillPath (p);
        g.setColour (on ? colour.withAlpha (0.5f) : offStroke);
        g.strokePath (p, juce::PathStrokeType (0.6f));
        g.setColour (on ? colour : muted);
        g.setFont (uikit::uiFontSemiBold (9.0f));
        g.drawText (text, r, juce::Justification::centred, true);
    };
    half (left, true, route.override, accent, "Ovr");
    half (right, false, ! route.override, green, "Add");
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.drawVerticalLine ((int) hit.mode.getCentreX(), hit.mode.getY() + 2, hit.mode.getBottom() - 2);

    // The anchor slider of add mode, where the row has room for it before the remove button.
    const float room = (W - 14 * s) - 432 * s - 24 * s;
    // An empty rectangle stands for a row without a slider: no press falls inside it, and
    // setAnchorFrom returns on its zero width.
    hit.anchor = {};
    if (! route.override && room > 24 * s)
    {
        // The slider is up to 52 units wide and shrinks with the dialog; at 500 units the room is
        // 30, so it becomes 30 wide, and at 24 or less it is left out.
        hit.anchor = { 432 * s, y, juce::jmin (52 * s, room), 24 * s };
        // The visible track is only 5 units high and centred in the row, while the rectangle kept
        // for the mouse is 24 high and easier to hit.
        const auto track = hit.anchor.withSizeKeepingCentre (hit.anchor.getWidth(), 5 * s).withY (y + 17 * s - 2.5f * s);
        g.setColour (juce::Colour (0xff1a2030));
        g.fillRoundedRectangle (track, 2.5f);
        g.setColour (green.withAlpha (0.3f));
        g.fillRoundedRectangle (track.withWidth (track.getWidth() * (float) juce::jlimit (0.0, 1.0, route.anchor)), 2.5f);
        g.setColour (juce::Colour (0xff334155));
        for (float t : { 0.0f, 0.5f, 1.0f })
            g.drawVerticalLine ((int) (track.getX() + t * track.getWidth()), track.getY() - 2, track.getBottom() + 2);
        g.setColour (green);
        g.fillEllipse (juce::Rectangle<float> (8 * s, 8 * s)
                           .withCentre ({ track.getX() + track.getWidth() * (float) juce::jlimit (0.0, 1.0, route.anchor), track.getCentreY() }));
    }

    hit.remove = { W - 34 * s, y + 4 * s, 20 * s, 26 * s };
    g.setFont (uikit::uiFontSemiBold (12.0f).withExtraKerningFactor (0.01f));
    g.setColour (juce::Colour (hit.remove.contains (mouse) ? 0xffef4444 : 0xff475569));
    g.drawText (juce::String::charToString ((juce::juce_wchar) 0x2715), hit.remove, juce::Justification::centred, true);
}

// Presses -----------------------------------------------------------------------------------------

void MidiTriggerDialog::setAnchorFrom (int i, float x, bool snap)
{
    auto& list = routes();
    if (i < 0 || i >= (int) list.size() || i >= (int) routeHits.size())
        return;
    const auto r = routeHits[(std::size_t) i].anchor;
    if (r.getWidth() <= 0)
        return;
    double a = juce::jlimit (0.0, 1.0, (double) ((x - r.getX()) / r.getWidth()));
    // Snapping picks one of the three tick marks: below 0.25 gives 0, above 0.75 gives 1 and the
    // rest gives 0.5, so 0.3 becomes 0.5.
    if (snap)
        a = a < 0.25 ? 0.0 : (a > 0.75 ? 1.0 : 0.5);
    {
        const auto lock = lockRoutes();
        list[(std::size_t) i].anchor = a;
    }
    anchorDragRoute = i;
    commit();
}

// Returns true when the press was used by the matrix and false when it fell on nothing here. The
// header is tested before the open state, so it also works while the matrix is closed.
bool MidiTriggerDialog::pressMatrix (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (matrixHeaderRect.contains (p))
    {
        if (processor != nullptr)
        {
            auto& flag = processor::settingsFacet (processor)->processorSettings().triggerModMatrixOpen;
            flag.store (! flag.load());
        }
        // Opening or closing changes the room the matrix needs, so the dialog's height is fitted
        // again before the repaint.
        fitHeight();
        repaint();
        return true;
    }
    if (! matrixOpen())
        return false;
    auto& list = routes();
    if (addRouteRect.contains (p))
    {
        // A press on the button at the limit is still used up, but adds nothing.
        if ((int) list.size() < maxRoutes)
        {
            processor::TriggerModRoute route;
            route.enabled = true;
            // A new route starts as Velocity through a straight curve; its other values are the
            // type's defaults.
            route.source = 6;
            route.curve = processor::TriggerModRoute::straightCurve();
            {
                const auto lock = lockRoutes();
                list.push_back (route);
            }
            fitHeight();
            commit();
        }
        return true;
    }
    // Bounded by both sizes, because routeHits dates from the last paint and the list may have
    // changed length since.
    for (int i = 0; i < (int) list.size() && i < (int) routeHits.size(); ++i)
    {
        // A copy, so the tests and the mode split below do not depend on routeHits staying as it
        // is while a handler runs.
        const auto hit = routeHits[(std::size_t) i];
        if (hit.remove.contains (p))
        {
            removeRoute (i);
        }
        else if (hit.source.contains (p))
        {
            showSourceMenu (i);
        }
        else if (hit.target.contains (p))
        {
            showTargetMenu (i);
        }
        else if (hit.curve.contains (p))
        {
            openCurveEditor (i);
        }
        else if (hit.mode.contains (p))
        {
            {
                const auto lock = lockRoutes();
                // The left half, drawn as "Ovr", sets override and the right half, "Add", clears
                // it. Pressing the half already lit changes nothing.
                list[(std::size_t) i].override = p.x < hit.mode.getCentreX();
            }
            commit();
        }
        else if (hit.anchor.contains (p))
        {
            setAnchorFrom (i, p.x, e.mods.isShiftDown());
        }
        else
        {
            continue;
        }
        // Leaves after the first row that was hit. This matters after a removal, when the list is
        // shorter and the indices no longer match the rectangles.
        return true;
    }
    return false;
}

// Menus -------------------------------------------------------------------------------------------

juce::PopupMenu MidiTriggerDialog::sourceMenu (int i)
{
    const auto& route = routes()[(std::size_t) i];
    const bool armed = processor != nullptr && processor::transportFacet (processor)->cueRouteLearnArmed();
    juce::PopupMenu menu;
    menu.addItem (1, armed ? "Cancel Learn" : "Learn...", true, armed);
    menu.addSeparator();
    juce::PopupMenu binding;
    binding.addItem (50, "Global (all voices)", true, route.bind == 0);
    binding.addItem (51, "Follow Trigger (per-cue)", true, route.bind == 2);
    const auto list = processor != nullptr ? processor::sketchFacet (processor)->triggerCues() : std::vector<processor::TriggerCue>();
    if (! list.empty())
    {
        juce::PopupMenu bound;
        // Ids 60 to 79 are kept for cues, so the first 20 can be bound. Cue index 3 is item 63
        // and, if it has no name, shows as "Trigger 4".
        for (int c = 0; c < (int) list.size() && 60 + c <= 79; ++c)
        {
            const auto& cue = list[(std::size_t) c];
            bound.addItem (60 + c, cue.name.isNotEmpty() ? cue.name : "Trigger " + juce::String (c + 1), true,
                           route.bind == 1 && route.boundCue == c);
        }
        binding.addSubMenu ("Cue-Bound", bound);
    }
    menu.addSubMenu ("Binding", binding);
    menu.addSeparator();
    menu.addItem (13, "Velocity (trigger key)", true, route.source == 6);
    juce::PopupMenu mpe;
    mpe.addItem (10, "Note Bend", true, route.source == 1);
    mpe.addItem (11, "Pressure (Aftertouch)", true, route.source == 2);
    mpe.addItem (12, "Slide (CC74)", true, route.source == 3);
    menu.addSubMenu ("MPE", mpe);
    juce::PopupMenu controller;
    controller.addItem (20, "Pitch Wheel", true, route.source == 4);
    controller.addItem (21, "Mod Wheel (CC1)", true, route.source == 5 && route.controller == 1);
    controller.addItem (22, "Expression (CC11)", true, route.source == 5 && route.controller == 11);
    juce::PopupMenu more;
    for (int cc : moreControllers)
    {
        const auto name = controllerName (cc);
        more.addItem (100 + cc, name.isNotEmpty() ? name + " (CC" + juce::String (cc) + ")" : "CC " + juce::String (cc), true,
                      route.source == 5 && route.controller == cc);
    }
    controller.addSubMenu ("More CCs...", more);
    menu.addSubMenu ("Controller", controller);
    return menu;
}

// Checks the index again, because the callback carries only the row number from when the menu was
// opened.
void MidiTriggerDialog::sourceMenuResult (int i, int id)
{
    auto& list = routes();
    if (i < 0 || i >= (int) list.size())
        return;
    auto& route = list[(std::size_t) i];
    // Learn changes no route yet, so it returns before the lock and the commit. The same item arms
    // and cancels; routeLearnTarget remembers the row until takeRouteLearn collects the result.
    if (id == 1)
    {
        if (processor == nullptr)
            return;
        auto& transport = *processor::transportFacet (processor);
        if (transport.cueRouteLearnArmed())
        {
            transport.cancelCueRouteLearn();
            routeLearnTarget = -1;
        }
        else
        {
            transport.armCueRouteLearn();
            routeLearnTarget = i;
        }
        repaint();
        return;
    }
    auto lock = lockRoutes();
    // Items 10, 11 and 12 map to sources 1, 2 and 3.
    if (id >= 10 && id <= 12)
        route.source = id - 9;
    else if (id == 13)
        route.source = 6;
    else if (id == 20)
        route.source = 4;
    else if (id == 21 || id == 22)
    {
        route.source = 5;
        route.controller = id == 21 ? 1 : 11;
    }
    else if (id == 50 || id == 51)
    {
        route.bind = id == 50 ? 0 : 2;
        // Clears the cue number, which has meaning only for bind 1.
        route.boundCue = -1;
    }
    else if (id >= 60 && id <= 79)
    {
        route.bind = 1;
        route.boundCue = id - 60;
    }
    else if (id >= 100 && id <= 227)
    {
        // A controller needs both values set: source 5 and its number, so item 174 becomes CC 74.
        route.source = 5;
        route.controller = id - 100;
    }
    else
        return;
    // Unlocks before commit, so that commit runs without the list's lock. An id that matched
    // nothing has already returned, unlocking on the way out and committing nothing.
    lock = {};
    commit();
}

// Ids 2 to 4 are the target plus one, Velocity is 6 for target 5, and controllers are 100 plus
// their number. The common controllers and the "All CCs..." list share ids, so both lead to the
// same result.
juce::PopupMenu MidiTriggerDialog::targetMenu (int i)
{
    const auto& route = routes()[(std::size_t) i];
    juce::PopupMenu menu;
    menu.addItem (1, "None", true, route.target == 0);
    menu.addSeparator();
    menu.addItem (2, "Pitch", true, route.target == 1);
    menu.addItem (3, "Pressure", true, route.target == 2);
    menu.addItem (4, "Slide (CC74)", true, route.target == 3);
    menu.addItem (6, "Velocity", true, route.target == 5);
    menu.addSeparator();
    const std::pair<int, const char*> common[] = { { 1, "CC1 Mod Wheel" }, { 7, "CC7 Volume" },       { 10, "CC10 Pan" },
                                                   { 11, "CC11 Expression" }, { 71, "CC71 Resonance" }, { 74, "CC74 Brightness" },
                                                   { 91, "CC91 Reverb" }, { 93, "CC93 Chorus" } };
    juce::PopupMenu cc;
    for (const auto& [number, name] : common)
        cc.addItem (100 + number, name, true, route.target == 4 && route.targetController == number);
    cc.addSeparator();
    juce::PopupMenu all;
    for (int number = 0; number < 128; ++number)
        all.addItem (100 + number, "CC" + juce::String (number), true, route.target == 4 && route.targetController == number);
    cc.addSubMenu ("All CCs...", all);
    menu.addSubMenu ("CC", cc);
    return menu;
}

void MidiTriggerDialog::targetMenuResult (int i, int id)
{
    auto& list = routes();
    if (i < 0 || i >= (int) list.size())
        return;
    auto& route = list[(std::size_t) i];
    auto lock = lockRoutes();
    if (id == 1)
        route.target = 0;
    else if (id >= 2 && id <= 4)
    {
        route.target = id - 1;
        // The old output range belongs to the old target, so it is reset with it. Choosing the
        // present target again also resets a range edited by hand, while "None" leaves the range
        // alone.
        route.resetOutputRange();
    }
    else if (id == 6)
    {
        route.target = 5;
        route.resetOutputRange();
    }
    else if (id >= 100 && id <= 227)
    {
        route.target = 4;
        route.targetController = id - 100;
        // A controller target takes the full 0 to 127 range.
        route.outMin = 0.0;
        route.outMax = 127.0;
    }
    else
        return;
    lock = {};
    commit();
}

void MidiTriggerDialog::showSourceMenu (int i)
{
    // Captures the row number and not a reference to the route, which could dangle if the list
    // changed while the menu was open.
    popUp (sourceMenu (i), [this, i] (int id) { sourceMenuResult (i, id); });
}

void MidiTriggerDialog::showTargetMenu (int i)
{
    popUp (targetMenu (i), [this, i] (int id) { targetMenuResult (i, id); });
}

// Collects a learned input, if there is one, and returns whether it did. With a valid
// routeLearnTarget it changes that route's source; otherwise it appends a new route, unless the
// list is full, in which case the input is dropped and the call still returns true.
bool MidiTriggerDialog::takeRouteLearn()
{
    if (processor == nullptr)
        return false;
    int controller = 0;
    const int source = processor::transportFacet (processor)->takeLearnedCueRoute (controller);
    if (source < 0)
        return false;
    auto& list = routes();
    auto lock = lockRoutes();
    if (routeLearnTarget >= 0 && routeLearnTarget < (int) list.size())
    {
        auto& route = list[(std::size_t) routeLearnTarget];
        // Only the source changes: curve, target and range stay as they were. The controller
        // number is taken over only for source 5.
        route.source = source;
        if (source == 5)
            route.controller = controller;
    }
    else if ((int) list.size() < maxRoutes)
    {
        processor::TriggerModRoute route;
        route.enabled = true;
        route.source = source;
        route.controller = source == 5 ? controller : 1;
        route.curve = processor::TriggerModRoute::straightCurve();
        list.push_back (route);
    }
    lock = {};
    routeLearnTarget = -1;
    fitHeight();
    commit();
    return true;
}

// Erases first and then corrects the stored row numbers. With the editor on route 3, removing
// route 1 moves the editor to 2.
void MidiTriggerDialog::removeRoute (int i)
{
    auto& list = routes();
    if (i < 0 || i >= (int) list.size())
        return;
    {
        const auto lock = lockRoutes();
        list.erase (list.begin() + i);
    }
    // Edits and learns address routes by place: one aimed at the removed route would land on the
    // route that moved into its place, so it ends; those behind it move up with their routes.
    if (curveEditorRoute == i)
        closeCurveEditor();
    else if (curveEditorRoute > i)
        --curveEditorRoute;
    if (routeLearnTarget == i)
    {
        routeLearnTarget = -1;
        if (processor != nullptr)
        {
            // Learning has to be cancelled along with its target: with routeLearnTarget at -1, a
            // later learned input would append a new route in takeRouteLearn.
            processor::transportFacet (processor)->cancelCueRouteLearn();
        }
    }
    else if (routeLearnTarget > i)
    {
        --routeLearnTarget;
    }
    fitHeight();
    commit();
}

// The curve editor --------------------------------------------------------------------------------

void MidiTriggerDialog::closeCurveEditor()
{
    curveEditorRoute = -1;
    if (curveEditor == nullptr)
        return;
    // The editor's buttons call this from inside the editor: it is deleted after the call returns.
    auto* raw = curveEditor.release();
    if (auto* parent = raw->getParentComponent())
        parent->removeChildComponent (raw);
    juce::MessageManager::callAsync ([raw] { delete raw; });
}

void MidiTriggerDialog::openCurveEditor (int i)
{
    auto& list = routes();
    if (i < 0 || i >= (int) list.size())
        return;
    // Replaces an editor that may still be open; there is one at a time, and curveEditorRoute
    // names the route it edits.
    curveEditor = std::make_unique<ModCurveEditor> (preferences, themes);
    curveEditorRoute = i;
    auto& route = list[(std::size_t) i];
    {
        const auto lock = lockRoutes();
        // Done before setRoute, so the editor starts from a curve with points in it.
        ensureCurve (route);
    }
    auto& editor = *curveEditor;
    editor.setRoute (route, route.target);
    // Indexed by source. The entry for 5 stays blank because a controller is named by its number
    // before the table is reached.
    static const char* const inputs[] = { "Input", "MPE Note Bend", "Pressure", "Slide (CC74)", "Pitch Wheel", "", "Velocity" };
    editor.inputName = route.source == 5 ? "CC " + juce::String (route.controller)
                     : (route.source >= 1 && route.source <= 6 ? juce::String (inputs[route.source]) : juce::String ("Input"));
    static const char* const outputs[] = { "Output", "Pitch (st)", "Pressure", "Slide", "Output", "Velocity" };
    editor.outputName = route.target >= 0 && route.target <= 5 ? outputs[route.target] : "Output";
    editor.anchor = route.anchor;
    editor.overrideMode = route.override;
    // Reads curveEditorRoute at each call and does not capture i, so the marker follows its route
    // when removeRoute shifts the list.
    editor.currentInput = [this] { return routeInputValue (curveEditorRoute); };
    // Copies taken before any edit, for Cancel to put back. They cover just what onChange writes:
    // the curve and the two ends of the range.
    const auto savedCurve = route.curve;
    const double savedMin = route.outMin, savedMax = route.outMax;
    // Each edit goes straight into the route, so its effect is live while the panel is open. The
    // route is looked up by number each time because references may not survive a change to the
    // list.
    editor.onChange = [this] {
        auto& routesNow = routes();
        if (curveEditor == nullptr || curveEditorRoute < 0 || curveEditorRoute >= (int) routesNow.size())
            return;
        {
            const auto lock = lockRoutes();
            auto& r = routesNow[(std::size_t) curveEditorRoute];
            r.curve = curveEditor->points();
            r.outMin = curveEditor->outMin;
            r.outMax = curveEditor->outMax;
        }
        commit();
    };
    // There is nothing left to write, as onChange has already copied each edit into the route.
    editor.onApply = [this] {
        closeCurveEditor();
        repaint();
    };
    // The values go back before closeCurveEditor, which sets curveEditorRoute to -1; after it the
    // route could no longer be found. This function and its saved copies belong to the editor, so
    // they stay alive here only because the deletion is put off.
    editor.onCancel = [this, savedCurve, savedMin, savedMax] {
        auto& routesNow = routes();
        if (curveEditorRoute >= 0 && curveEditorRoute < (int) routesNow.size())
        {
            const auto lock = lockRoutes();
            auto& r = routesNow[(std::size_t) curveEditorRoute];
            r.curve = savedCurve;
            r.outMin = savedMin;
            r.outMax = savedMax;
        }
        closeCurveEditor();
        commit();
    };
    auto* host = getParentComponent() != nullptr ? getParentComponent() : static_cast<juce::Component*> (this);
    // Sized before the test for room: 370 by 410 at scale 1, 555 by 615 at 1.5.
    editor.setSize ((int) (370 * s), (int) (410 * s));
    if (host->getWidth() >= editor.getWidth() && host->getHeight() >= editor.getHeight())
    {
        editor.setCentrePosition (host->getLocalBounds().getCentre());
        host->addAndMakeVisible (editor);
        editor.toFront (false);
        return;
    }
    // The dialog's own window (popped out, sized to the dialog) is smaller than the editor, which
    // would be cut off below its Apply and Cancel: it floats in a window of its own over the dialog.
    editor.setCentrePosition (getScreenBounds().getCentre());
    // The editor becomes a top-level window without a parent, so the position set above is in
    // screen coordinates.
    editor.addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    editor.setAlwaysOnTop (true);
    editor.setVisible (true);
    editor.toFront (true);
}
} // namespace glimmerkey::dialogs
