/*
 * Turns mouse and key events on the open card into changes to the picker, the roll's look and the
 * notes. A press takes the layout from boxesOf once, then tests the fixed controls before the page
 * of the current tab. A press that starts a drag raises a flag in the shared picker; drag reads
 * the flag to carry on the same edit, and release clears it. Note changes made here go through
 * editNotes, with undoable true for presses and false for drag moves. The entry points return
 * whether they used the event, so false leaves it to the caller.
 */
#include "pianoroll/notedesign/NoteDesignPresses.h"

#include "dialogs/widgets/WaveformCanvas.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/menus/CcLaneList.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/notedesign/NoteDesignRangeField.h"
#include "pianoroll/notedesign/NoteDesignRangeLines.h"
#include "pianoroll/panels/NoteExpressionColours.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPress.h"

#include <algorithm>

namespace glimmerkey::pianoroll::notedesign
{
namespace
{
using P = juce::Point<float>;

// Finds the first box under the point, so the earlier one wins where two overlap. Boxes on a tab's
// page need inPage set, which tests them through b.inPage; controls outside the page use a plain
// contains.
template <typename Rects>
int indexHit (const Rects& rects, const NoteDesignBoxes& b, P p, bool inPage)
{
    for (size_t i = 0; i < rects.size(); ++i)
        if (inPage ? b.inPage (rects[i], p) : rects[i].contains (p))
            return (int) i;
    return -1;
}

/** Whether the press lands on a control that edits the design (those that turn a default design
    into a custom one before they act). */
bool hitsDesignEditControl (const NoteDesignBoxes& b, const NoteDesignPicker& picker, P p)
{
    // These controls sit outside the tab pages, so they count on whichever tab is showing.
    for (const auto* r : { &b.square, &b.hueStrip, &b.solid, &b.gradient, &b.top, &b.bottom })
        if (r->contains (p))
            return true;
    if (indexHit (b.quick, b, p, false) >= 0)
        return true;
    if (picker.tab == 0)
        return indexHit (b.cards, b, p, true) >= 0 || indexHit (b.designRows, b, p, true) >= 0;
    if (picker.tab == 1)
    {
        for (const auto* r : { &b.widthHit, &b.widthToggle, &b.pointAuto, &b.pointCustom })
            if (b.inPage (*r, p))
                return true;
        return indexHit (b.pointChips, b, p, true) >= 0;
    }
    // The pitch scale, unit and range boxes are left out on purpose of this list: they write to
    // the roll's look and not to the note, so using them keeps the default design.
    for (const auto* r : { &b.off, &b.on, &b.ccLane, &b.reset, &b.bar })
        if (b.inPage (*r, p))
            return true;
    return indexHit (b.sources, b, p, true) >= 0 || indexHit (b.presets, b, p, true) >= 0
           || indexHit (b.stopMarkers, b, p, true) >= 0 || indexHit (b.gradientRows, b, p, true) >= 0;
}

// Saturation runs from left to right and value from bottom to top. With a square 200 wide starting
// at x 10, a press at x 60 gives saturation 0.25. Drags come here too with points beyond the
// square, so both results are clamped; the jmax keeps an empty box from dividing by zero.
void pressSquare (const RollContext& context, const NoteDesignBoxes& b, P p)
{
    auto& picker = pickerOf (context);
    picker.saturation = juce::jlimit (0.0f, 1.0f, (p.x - b.square.getX()) / juce::jmax (1.0f, b.square.getWidth()));
    picker.value = juce::jlimit (0.0f, 1.0f, 1.0f - (p.y - b.square.getY()) / juce::jmax (1.0f, b.square.getHeight()));
    applyPickerColour (context);
}

// Hue runs from 0 at the top of the strip to 1 at the bottom: a strip 100 high starting at y 20
// gives 0.25 for y 45. Clamping lets a drag run past either end.
void pressHue (const RollContext& context, const NoteDesignBoxes& b, P p)
{
    auto& picker = pickerOf (context);
    picker.hue = juce::jlimit (0.0f, 1.0f, (p.y - b.hueStrip.getY()) / juce::jmax (1.0f, b.hueStrip.getHeight()));
    applyPickerColour (context);
}

// Puts a colour pair in the picker without calling editNotes. The pair must be stored before
// editedColour is asked, because that reads the picker. picker.gradient is left as it is, so a
// caller that wants to change it does so itself.
void takePair (const RollContext& context, std::uint32_t a, std::uint32_t b)
{
    auto& picker = pickerOf (context);
    picker.colourA = a;
    picker.colourB = b;
    setPickerFrom (picker, editedColour (picker));
    panelOf (context).showsDefault = false;
}

// Maps x to a fraction of the track, then to a width through widthForFraction. The first press
// passes undoable as true and the moves that follow pass false, so one slide does not ask for an
// undo step per mouse move.
void setWidthAt (const RollContext& context, const NoteDesignBoxes& b, float x, bool undoable)
{
    const float p = juce::jlimit (0.0f, 1.0f, (x - b.widthTrack.getX()) / juce::jmax (1.0f, b.widthTrack.getWidth()));
    const float width = widthForFraction (p);
    editNotes (context, undoable, [width] (model::NoteSequence& seq, int id) { seq.setNoteLineWidth (id, width); });
}

// Returns false when nothing on the page was hit, which lets pressCard go on to test Cancel and
// Apply.
bool pressColourPage (const RollContext& context, const NoteDesignBoxes& b, P p)
{
    auto& picker = pickerOf (context);
    if (const int i = indexHit (b.cards, b, p, true); i >= 0)
    {
        takePair (context, builtInDesigns[i].a, builtInDesigns[i].b);
        return true;
    }
    // The button toggles the name row, and the text is cleared both ways so that a half-typed name
    // does not come back. The OK box counts only while the row is open.
    if (b.inPage (b.saveDesign, p))
    {
        picker.designNaming = ! picker.designNaming;
        picker.designNameText.clear();
        return true;
    }
    if (picker.designNaming && b.inPage (b.designOk, p))
    {
        commitDesignName (context);
        return true;
    }
    // Boxes and saved designs are counted separately, so the loop stops at the shorter list.
    // designDeletes is read with the same index and must be at least as long as designRows.
    const int rows = (int) std::min (b.designRows.size(), picker.savedDesigns.size());
    for (int i = 0; i < rows; ++i)
    {
        // Delete is tested before its row, so a press where the two overlap removes the design
        // instead of loading it.
        if (b.inPage (b.designDeletes[(size_t) i], p))
        {
            // Return straight after the erase: the boxes still match the old list, so a further
            // pass would pair them with the wrong designs.
            picker.savedDesigns.erase (picker.savedDesigns.begin() + i);
            storeLists (context);
            return true;
        }
        if (b.inPage (b.designRows[(size_t) i], p))
        {
            const auto design = picker.savedDesigns[(size_t) i];
            picker.gradient = design.gradient && ! picker.brushMode; // the Brush paints one colour
            takePair (context, design.colourA, design.colourB);
            return true;
        }
    }
    return false;
}

// None of these branches clears showsDefault. Their controls are all listed in
// hitsDesignEditControl, so pressCard has already called leaveDefaultDesign when the default was
// showing.
bool pressStylePage (const RollContext& context, const NoteDesignBoxes& b, P p, const DesignedNoteLook& note)
{
    auto& picker = pickerOf (context);
    if (b.inPage (b.widthHit, p))
    {
        setWidthAt (context, b, p.x, true);
        picker.widthDragging = true;
        return true;
    }
    // A negative line width means the note follows the global one. With a global factor of 1.5, a
    // note at -1 becomes 1.5, and the next press sends it back to -1. The choice is made from the
    // panel's note and the same value goes to whatever notes editNotes visits.
    if (b.inPage (b.widthToggle, p))
    {
        // A note that follows the global width keeps the current global value as its own.
        const float width = note.lineWidth < 0.0f ? context.state.look.noteWidthFactor : -1.0f;
        editNotes (context, true, [width] (model::NoteSequence& seq, int id) { seq.setNoteLineWidth (id, width); });
        return true;
    }
    if (b.inPage (b.pointAuto, p))
    {
        editNotes (context, true, [] (model::NoteSequence& seq, int id) { seq.clearPointColour (id); });
        return true;
    }
    if (b.inPage (b.pointCustom, p))
    {
        const auto colour = dialogs::defaultPointColour().getARGB();
        editNotes (context, true, [colour] (model::NoteSequence& seq, int id) { seq.setPointColour (id, colour); });
        return true;
    }
    if (const int i = indexHit (b.pointChips, b, p, true); i >= 0)
    {
        // The chip's index is used directly on pointColours, so there must be no more chips than
        // its 8 entries.
        const auto colour = pointColours[i];
        editNotes (context, true, [colour] (model::NoteSequence& seq, int id) { seq.setPointColour (id, colour); });
        return true;
    }
    return false;
}

// Source 0 switches expression colouring off. The gradient index is written together with the
// source, so a caller that wants to keep the note's gradient has to pass its current index.
void setSource (const RollContext& context, int source, int gradientIndex)
{
    editNotes (context, true, [source, gradientIndex] (model::NoteSequence& seq, int id) {
        seq.setExpressionColour (id, (std::uint32_t) source, gradientIndex);
    });
    panelOf (context).showsDefault = false;
}

// The lambda holds stops by reference, so this relies on editNotes being done with it before it
// returns.
void setStops (const RollContext& context, const std::vector<model::GradientStop>& stops, bool undoable)
{
    editNotes (context, undoable, [&stops] (model::NoteSequence& seq, int id) { seq.setExpressionGradient (id, stops); });
}

/** A press on the gradient bar adds a stop there, coloured as the gradient is at that point. */
void addStopAt (const RollContext& context, const NoteDesignBoxes& b, float mouseX, std::vector<model::GradientStop> stops)
{
    // A new stop is kept just inside the bar, from 0.01 to 0.99, while dragging a stop may take it
    // to 0 or 1.
    const float x = juce::jlimit (0.01f, 0.99f, (mouseX - b.bar.getX()) / juce::jmax (1.0f, b.bar.getWidth()));
    juce::Colour colour (0xffffffff);
    if (stops.size() >= 2)
    {
        // Start with the last pair, which serves when x lies past every stop; the loop then looks
        // for the first pair whose right end reaches x. The size check above matters because
        // size() - 2 would wrap round for shorter lists, which get a white stop instead.
        size_t i = stops.size() - 2;
        for (size_t k = 0; k + 1 < stops.size(); ++k)
            if (stops[k + 1].position >= x)
            {
                i = k;
                break;
            }
        // With stops at 0, 0.5 and 1 and x at 0.6, the pair is 0.5 to 1, the span is 0.5 and t is
        // 0.2. Left of the first stop t clamps to 0 and right of the last to 1, giving the end
        // colours. Two stops almost on top of each other would make the division blow up, so t is
        // 0 there.
        const float span = stops[i + 1].position - stops[i].position;
        const float t = span > 0.001f ? juce::jlimit (0.0f, 1.0f, (x - stops[i].position) / span) : 0.0f;
        colour = juce::Colour (stops[i].colour).interpolatedWith (juce::Colour (stops[i + 1].colour), t);
    }
    stops.push_back ({ x, colour.getARGB() });
    // Sort before storing and before the search below, since the search yields an index into the
    // sorted list. Being stable, the sort puts the new stop after an old one at the same position.
    std::stable_sort (stops.begin(), stops.end(), [] (const auto& l, const auto& r) { return l.position < r.position; });
    setStops (context, stops, true);
    auto& picker = pickerOf (context);
    picker.selectedStop = -1;
    for (size_t k = 0; k < stops.size(); ++k)
        if (std::abs (stops[k].position - x) <= 0.001f)
        {
            picker.selectedStop = (int) k;
            break;
        }
    panelOf (context).showsDefault = false;
}

// The first matching branch wins, and a hit returns true. Off also drops the gradient index to 0,
// while On picks source 1, the same value as the Vel button, and keeps the index.
bool pressExpressionPage (const RollContext& context, const NoteDesignBoxes& b, const RollPress& press,
                          const DesignedNoteLook& note)
{
    auto& picker = pickerOf (context);
    auto& look = context.state.look;
    const auto p = press.point();
    if (b.inPage (b.off, p))
        setSource (context, 0, 0);
    else if (b.inPage (b.on, p))
        setSource (context, 1, note.gradientIndex);
    else if (const int i = indexHit (b.sources, b, p, true); i >= 0)
        setSource (context, sourceValues[i], note.gradientIndex);
    else if (b.inPage (b.relative, p) || b.inPage (b.global, p))
    {
        // The flag is set first so that syncNotes runs with the new setting.
        look.exprPitchGlobal = b.inPage (b.global, p);
        context.model.syncNotes();
    }
    else if (b.inPage (b.note, p) || b.inPage (b.hz, p))
        look.exprPitchHz = b.inPage (b.hz, p);
    else if (b.inPage (b.rangeLow, p) || b.inPage (b.rangeHigh, p))
    {
        // Here the ends are 0 for low and 1 for high, whereas picker.rangeDrag uses 1 and 2
        // because 0 means no drag.
        const int end = b.inPage (b.rangeLow, p) ? 0 : 1;
        const double value = end == 0 ? look.exprPitchMin : look.exprPitchMax;
        const theory::KeySpelling plain {};
        designrange::openField (context, end, (end == 0 ? b.rangeLow : b.rangeHigh).getSmallestIntegerContainer(),
                                formatPitch (value, plain, look.exprPitchHz, look.referenceHz));
    }
    else if (b.inPage (b.ccLane, p))
        {
        context.model.syncLanes();
        // The menu opens under the mouse.
        ccLaneList::show (context, juce::Rectangle<int> (1, 1).withPosition (juce::Desktop::getMousePosition()));
    }
    else if (const int j = indexHit (b.presets, b, p, true); j >= 0)
    {
        // j is both the index stored on the note and the place its stops are read from. The stops
        // are copied to the note as well, because drag can only move stops the note holds itself.
        // The source stays as it was.
        const auto& stops = expressionGradientPresets()[(size_t) j].stops;
        const int source = note.source;
        editNotes (context, true, [source, j, &stops] (model::NoteSequence& seq, int id) {
            seq.setExpressionColour (id, (std::uint32_t) source, j);
            seq.setExpressionGradient (id, stops);
        });
        // The selected index belonged to the old stops and could point at a different one now.
        picker.selectedStop = -1;
        panelOf (context).showsDefault = false;
    }
    else if (b.inPage (b.reset, p))
    {
        // Reset empties the note's own stops and goes back to gradient 0, but keeps the expression
        // source.
        const int source = note.source;
        editNotes (context, true, [source] (model::NoteSequence& seq, int id) {
            seq.setExpressionGradient (id, {});
            seq.setExpressionColour (id, (std::uint32_t) source, 0);
        });
        picker.selectedStop = -1;
        panelOf (context).showsDefault = false;
    }
    else if (const int k = indexHit (b.stopMarkers, b, p, true); k >= 0)
    {
        // Markers are tested before the bar, so pressing one that overlaps it grabs the stop and
        // does not add another. The boxes were laid out before leaveDefaultDesign may have changed
        // the note, so a marker can be left without a stop; such a press is used up without
        // effect.
        auto stops = note.workingStops();
        if (k >= (int) stops.size())
            return true;
        if (! press.mods.isRightButtonDown())
        {
            // Grabbing a stop loads its colour into the picker but changes nothing on the note;
            // its position is written by drag.
            picker.selectedStop = k;
            picker.stopDragging = true;
            setPickerFrom (picker, stops[(size_t) k].colour);
            panelOf (context).showsDefault = false;
        }
        else if (stops.size() >= 3) // a gradient never drops below two stops
        {
            // With three stops one can go and two remain; with two, a right press is used up and
            // changes nothing. The selection is cleared because later stops move down one index.
            stops.erase (stops.begin() + k);
            setStops (context, stops, true);
            picker.selectedStop = -1;
            panelOf (context).showsDefault = false;
        }
    }
    else if (b.inPage (b.bar, p))
        addStopAt (context, b, p.x, note.workingStops());
    else if (b.inPage (b.saveGradient, p))
    {
        picker.gradientNaming = ! picker.gradientNaming;
        picker.gradientNameText.clear();
    }
    else if (picker.gradientNaming && b.inPage (b.gradientOk, p))
        commitGradientName (context);
    else
    {
        // As on the colour page, the loop is limited to the shorter list and ends as soon as a row
        // is erased. Loading a saved gradient replaces the stops and leaves the note's source and
        // gradient index alone.
        const int rows = (int) std::min (b.gradientRows.size(), picker.savedGradients.size());
        for (int i = 0; i < rows; ++i)
        {
            if (b.inPage (b.gradientDeletes[(size_t) i], p))
            {
                picker.savedGradients.erase (picker.savedGradients.begin() + i);
                storeLists (context);
                return true;
            }
            if (b.inPage (b.gradientRows[(size_t) i], p))
            {
                setStops (context, picker.savedGradients[(size_t) i].stops, true);
                picker.selectedStop = -1;
                return true;
            }
        }
        return false;
    }
    return true;
}

// All paths return true, so a press on the card is used up even where it hits no control.
bool pressCard (const RollContext& context, const RollPress& press, const NoteDesignBoxes& b)
{
    auto& picker = pickerOf (context);
    auto& panel = panelOf (context);
    const auto p = press.point();
    if (b.useDefault.contains (p))
    {
        useDefault (context);
        return true;
    }
    if (b.setDefault.contains (p))
    {
        setAsDefault (context);
        return true;
    }
    if (b.headerDrag.contains (p) && ! press.mods.isRightButtonDown())
    {
        picker.cardDragging = true;
        // Keeps the grab point relative to the card. With offset (20, 0), a press at (100, 50)
        // stores (80, 50); moving to (110, 50) then gives offset (30, 0), so the card follows
        // without a jump.
        picker.dragStart = p - picker.offset;
        context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
        return true;
    }
    if (const int t = indexHit (b.tabs, b, p, false); t >= 0)
    {
        picker.tab = t;
        // The stop selection only has meaning on the page being left, and the shared offset goes
        // back to 0 so the new tab does not inherit it.
        picker.selectedStop = -1;
        picker.stopDragging = false;
        context.state.panels.colourPicker.offset = 0.0f;
        return true;
    }
    // Tested after the default buttons, header and tabs, so that using those does not by itself
    // turn a default design into a custom one.
    if (panel.showsDefault && hitsDesignEditControl (b, picker, p))
        leaveDefaultDesign (context);

    // Read the note only now: leaveDefaultDesign may have changed it, and the pages below work
    // from its current width, source and stops.
    const auto note = DesignedNoteLook::of (context.model.notes().findById (panel.noteId));
    if (b.square.contains (p))
    {
        // In brush mode the colour page is used whatever the tab, and the style and expression
        // pages are skipped. A page that returns false lets the chain carry on to Cancel and
        // Apply.
        pressSquare (context, b, p);
        picker.svDragging = true;
    }
    else if (b.hueStrip.contains (p))
    {
        pressHue (context, b, p);
        picker.hueDragging = true;
    }
    else if (b.solid.contains (p) || b.gradient.contains (p))
    {
        picker.gradient = b.gradient.contains (p);
        panel.showsDefault = false;
    }
    else if (b.top.contains (p) || b.bottom.contains (p))
    {
        // Set the flag before calling editedColour, so that the picker loads the colour of the
        // half just chosen.
        picker.editingBottom = b.bottom.contains (p);
        setPickerFrom (picker, editedColour (picker));
    }
    else if (const int q = indexHit (b.quick, b, p, false); q >= 0)
        takePair (context, builtInDesigns[q].a, builtInDesigns[q].b);
    else if ((picker.tab == 0 || picker.brushMode) && pressColourPage (context, b, p))
        return true;
    else if (picker.tab == 1 && ! picker.brushMode && pressStylePage (context, b, p, note))
        return true;
    else if (picker.tab == 2 && ! picker.brushMode && pressExpressionPage (context, b, press, note))
        return true;
    else if (b.cancel.contains (p))
        close (context);
    else if (b.apply.contains (p))
        applyAndClose (context);
    return true;
}
} // namespace

// While the panel is open each press is used up, even one outside the card. The card is tested
// first, so a range line running beneath it cannot be grabbed through it.
bool press (const RollContext& context, const RollPress& p)
{
    if (! pickerOf (context).open)
        return false;
    const auto b = boxesOf (context);
    auto& picker = pickerOf (context);
    const auto note = DesignedNoteLook::of (context.model.notes().findById (panelOf (context).noteId));
    if (b.card.contains (p.point()))
        pressCard (context, p, b);
    else if (const int edge = designrange::hitEdge (picker, note, context.state.look, context.surface.geometry(), p.point()); edge != 0)
        picker.rangeDrag = edge; // a range line is grabbed, anywhere over the grid
    else
        close (context); // a press outside the card puts the panel away
    context.host.repaintRoll();
    return true;
}

// Carries on whichever drag press started. Boxes are fetched anew on each move, so positions are
// measured against the current layout.
bool drag (const RollContext& context, const RollPress& d)
{
    auto& picker = pickerOf (context);
    if (! picker.open || ! picker.anyDrag())
        return false;
    const auto b = boxesOf (context);
    const auto p = d.point();
    if (picker.rangeDrag != 0)
    {
        // 1 moves the low end and 2 the high end. Notes are synced on each move, so they keep up
        // with the range during the drag.
        const double v = designrange::valueAt (context.surface.geometry(), p.y, d.mods.isCtrlDown());
        (picker.rangeDrag == 1 ? context.state.look.exprPitchMin : context.state.look.exprPitchMax) = v;
        context.model.syncNotes();
    }
    else if (picker.cardDragging)
        picker.offset = p - picker.dragStart;
    else if (picker.svDragging)
        pressSquare (context, b, p);
    else if (picker.hueDragging)
        pressHue (context, b, p);
    else if (picker.widthDragging)
        setWidthAt (context, b, p.x, false);
    else if (picker.stopDragging && picker.selectedStop >= 0)
    {
        // The stops are read from the note again on each move, since the previous move has
        // rewritten them and may have changed their order.
        auto stops = DesignedNoteLook::of (context.model.notes().findById (panelOf (context).noteId)).stops;
        // A note that only names a preset owns no stops to move.
        if (picker.selectedStop < (int) stops.size())
        {
            const float x = juce::jlimit (0.0f, 1.0f, (p.x - b.bar.getX()) / juce::jmax (1.0f, b.bar.getWidth()));
            // The colour is kept to find the stop again after sorting, as position alone may not
            // tell two close stops apart. Dragging red from 0.2 to 0.6 past blue at 0.5, with
            // green at 0.8, gives blue, red, green, so selectedStop goes from 0 to 1 and the drag
            // stays on red.
            const auto colour = stops[(size_t) picker.selectedStop].colour;
            stops[(size_t) picker.selectedStop].position = x;
            std::stable_sort (stops.begin(), stops.end(), [] (const auto& l, const auto& r) { return l.position < r.position; });
            for (size_t k = 0; k < stops.size(); ++k)
                if (std::abs (stops[k].position - x) <= 0.001f && stops[k].colour == colour)
                {
                    picker.selectedStop = (int) k;
                    break;
                }
            setStops (context, stops, false);
        }
    }
    context.host.repaintRoll();
    return true;
}

// Nothing is written to the notes here, because the moves have already done so. selectedStop is
// kept, so the stop stays selected after the button is let go.
bool release (const RollContext& context)
{
    auto& picker = pickerOf (context);
    if (! picker.anyDrag())
        return false;
    picker.cardDragging = picker.svDragging = picker.hueDragging = picker.widthDragging = picker.stopDragging = false;
    picker.rangeDrag = 0;
    context.host.repaintRoll();
    return true;
}

// While a name is being typed all keys are used up, including those that add nothing, so they do
// not also act as shortcuts elsewhere.
bool key (const RollContext& context, const juce::KeyPress& k)
{
    auto& picker = pickerOf (context);
    if (! picker.open || ! (picker.designNaming || picker.gradientNaming))
        return false;
    const bool gradient = picker.gradientNaming; // the gradient row wins when both are open
    auto& text = gradient ? picker.gradientNameText : picker.designNameText;
    if (k.getKeyCode() == juce::KeyPress::escapeKey)
    {
        (gradient ? picker.gradientNaming : picker.designNaming) = false;
        text.clear();
    }
    else if (k.getKeyCode() == juce::KeyPress::returnKey)
        gradient ? commitGradientName (context) : commitDesignName (context);
    else if (k.getKeyCode() == juce::KeyPress::backspaceKey)
        text = text.dropLastCharacters (1);
    else
    {
        // Takes printable ASCII, codes 32 to 126. The 20th character still fits because the length
        // is 19 at that moment; a 21st is dropped. Keys without a text character fail the range
        // test.
        const auto c = k.getTextCharacter();
        if (c >= 32 && c <= 126 && text.length() < maxNameLength)
            text += juce::String::charToString (c);
    }
    context.host.repaintRoll();
    return true;
}

// Later tests overwrite earlier ones, so the crosshair wins over the header's hand. Returns true
// over the card or a range line.
bool hover (const RollContext& context, const RollPress& move)
{
    auto& picker = pickerOf (context);
    if (! picker.open)
        return false;
    const auto b = boxesOf (context);
    const auto p = move.point();
    auto cursor = juce::MouseCursor::NormalCursor;
    if (picker.cardDragging || b.headerDrag.contains (p))
        cursor = juce::MouseCursor::DraggingHandCursor;
    if (b.square.contains (p) || b.hueStrip.contains (p))
        cursor = juce::MouseCursor::CrosshairCursor;
    else
    {
        for (const auto* r : { &b.useDefault, &b.setDefault, &b.tabs[0], &b.tabs[1], &b.tabs[2], &b.cancel, &b.apply })
            if (r->contains (p))
                cursor = juce::MouseCursor::PointingHandCursor;
        if (b.inPage (b.saveDesign, p) || b.inPage (b.saveGradient, p) || b.inPage (b.designOk, p) || b.inPage (b.gradientOk, p)
            || (panelOf (context).showsDefault && hitsDesignEditControl (b, picker, p)))
            cursor = juce::MouseCursor::PointingHandCursor;
    }
    // Same priority as in press: the card hides range lines beneath it. Outside the card, a range
    // drag in progress keeps the resize cursor even when the pointer has left the line; elsewhere
    // the cursor is not touched.
    if (b.card.contains (p))
        context.host.setRollCursor (cursor);
    else if (picker.rangeDrag != 0
             || designrange::hitEdge (picker, DesignedNoteLook::of (context.model.notes().findById (panelOf (context).noteId)),
                                      context.state.look, context.surface.geometry(), p)
                    != 0)
    {
        context.host.setRollCursor (juce::MouseCursor::UpDownResizeCursor);
        context.host.repaintRoll();
        return true;
    }
    context.host.repaintRoll();
    return b.card.contains (p);
}
} // namespace glimmerkey::pianoroll::notedesign
