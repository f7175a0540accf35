/*
 * Moves colours and designs between the Note Design panel, the notes, the default design and the
 * sketch's saved lists. The picker and panel state live in the roll's registries, so a change made
 * by one function is seen by the next. Opening fills that state, edits work on it or go through
 * editNotes to the model, and closing resets it. Plain A and B colours wait in the picker until
 * Apply, while gradient stops are written to the notes as they change. After a change to the saved
 * designs or gradients, storeLists must run, or the next opening reloads the old lists.
 */
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/notedesign/NoteDesignRangeField.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSketch.h"
#include "processor/state/SketchLists.h"

#include <algorithm>

namespace glimmerkey::pianoroll::notedesign
{
namespace
{
// Divides in floating point and keeps alpha; a divisor of 1.3 turns a channel of 0.65 into 0.5.
juce::Colour shade (juce::Colour c, float divisor)
{
    return juce::Colour::fromFloatRGBA (c.getFloatRed() / divisor, c.getFloatGreen() / divisor, c.getFloatBlue() / divisor,
                                        c.getFloatAlpha());
}

/** Each of red, green and blue times 1 / 1.3, truncated; alpha kept. */
juce::Colour darkenedChannels (juce::Colour c)
{
    // The cast drops the fraction: 200 becomes 153 and 255 becomes 196.
    const auto times = [] (juce::uint8 v) { return (juce::uint8) ((double) v * 0.7692308); };
    return juce::Colour (times (c.getRed()), times (c.getGreen()), times (c.getBlue()), c.getAlpha());
}

/** The designed note first, then the other selected notes in id order. */
std::vector<int> designedIds (const RollContext& context)
{
    std::vector<int> ids;
    const int target = panelOf (context).noteId;
    // A target of -1 means no designed note, which leaves just the selection. With target 7 and 9,
    // 7 and 3 selected, the result is 7, 3, 9.
    if (target >= 0)
        ids.push_back (target);
    std::vector<int> rest (context.state.selection.notes.begin(), context.state.selection.notes.end());
    std::sort (rest.begin(), rest.end());
    for (int id : rest)
        if (id != target)
            ids.push_back (id);
    return ids;
}

/** The lists of the sketch, read at each opening (a restored state may have brought others). */
void loadLists (const RollContext& context, NoteDesignPicker& picker)
{
    auto* p = processor::sketchFacet (context.services.processor);
    // Without a sketch the picker keeps the lists it already has.
    if (p == nullptr)
        return;
    const auto lists = p->noteDesignLists();
    // Cleared first, or each opening would append the same entries again.
    picker.savedDesigns.clear();
    // The sketch keeps colours as signed 32-bit values; the cast keeps the bits, and storeLists
    // casts them back.
    for (const auto& d : lists.designs)
        picker.savedDesigns.push_back ({ d.name, (std::uint32_t) d.colourA, (std::uint32_t) d.colourB, d.gradient });
    picker.savedGradients.clear();
    for (const auto& g : lists.gradients)
    {
        SavedNoteGradient gradient { g.name, {} };
        for (const auto& stop : g.stops)
            gradient.stops.push_back ({ stop.position, (std::uint32_t) stop.colour });
        picker.savedGradients.push_back (std::move (gradient));
    }
}

void beginOpen (const RollContext& context, NoteDesignPicker& picker)
{
    // The lists come first because boxesOf, further down, lays out one row for each saved entry.
    loadLists (context, picker);
    picker.open = true;
    // -1 means no gradient stop is selected, so applyPickerColour goes to colour A or B until one
    // is.
    picker.selectedStop = -1;
    picker.designNaming = picker.gradientNaming = false;
    context.state.panels.colourPicker.shown = true;
    // Called for its side effect: it sets the scroll area's bounds, limit and offset for the page
    // just opened.
    boxesOf (context);
    context.host.repaintRoll();
}
} // namespace

NoteDesignPicker& pickerOf (const RollContext& context) { return context.registries.folderStates.get<NoteDesignPicker>(); }
NoteDesignPanelState& panelOf (const RollContext& context) { return context.registries.folderStates.get<NoteDesignPanelState>(); }

NoteDesignInputs inputsOf (const RollContext& context)
{
    const auto& picker = pickerOf (context);
    const auto geo = context.surface.geometry();
    NoteDesignInputs in { picker };
    in.usesDefault = panelOf (context).showsDefault;
    // When the id matches no note, the look holds its default values.
    in.note = DesignedNoteLook::of (context.model.notes().findById (panelOf (context).noteId));
    in.rollWidth = geo.width();
    in.rollHeight = geo.height();
    in.scale = geo.uiScale();
    const auto& lanes = context.model.lanes();
    in.laneCount = (int) lanes.size();
    // If no lane has the note's id, laneName keeps its initial value.
    for (const auto& lane : lanes)
        if (lane.laneId == in.note.ccLane)
            in.laneName = lane.name;
    const auto& look = context.state.look;
    in.pitchGlobal = look.exprPitchGlobal;
    in.pitchHz = look.exprPitchHz;
    in.pitchMin = look.exprPitchMin;
    in.pitchMax = look.exprPitchMax;
    in.noteWidthFactor = look.noteWidthFactor;
    // This is the raw offset; layOut holds it to the page's range and boxesOf writes the result
    // back.
    in.scroll = context.state.panels.colourPicker.offset;
    return in;
}

NoteDesignBoxes boxesOf (const RollContext& context)
{
    auto boxes = layOut (inputsOf (context));
    // The wheel step scrolls the page through this area.
    auto& area = context.state.panels.colourPicker;
    area.shown = pickerOf (context).open;
    area.bounds = boxes.card;
    area.maximum = boxes.maxScroll;
    // An offset of 300 on a page that can scroll only 120 is stored as 120, so it cannot stay past
    // the end after the page gets shorter.
    area.offset = boxes.scroll;
    return boxes;
}

void openForNote (const RollContext& context, int noteId, bool fromNoteColour)
{
    auto& picker = pickerOf (context);
    auto& panel = panelOf (context);
    // Set before beginOpen, whose layout looks the note up by this id.
    panel.noteId = noteId;
    const auto plain = fromNoteColour ? context.services.themes->currentNoteColour() : context.services.themes->accent();
    picker.colourA = plain.getARGB();
    picker.colourB = fromNoteColour ? darkenedChannels (plain).getARGB() : shade (plain, 1.3f).getARGB();
    picker.gradient = false;
    // A note's own colours replace the starting pair. If the note is not found, the starting pair
    // stays and showsDefault keeps its last value.
    if (const auto* note = context.model.notes().findById (noteId))
    {
        if (note->hasCustomColours)
        {
            picker.colourA = note->colourA;
            picker.colourB = note->colourB;
        }
        // Two equal colours count as a plain design, matching how applyAndClose stores one.
        picker.gradient = note->hasCustomColours && note->colourB != note->colourA;
        panel.showsDefault = note->designDefault;
    }
    // The picker starts on colour A, in step with editingBottom being cleared next.
    setPickerFrom (picker, picker.colourA);
    picker.editingBottom = false;
    // The page goes back to its top only when two or more notes are selected; otherwise the last
    // offset carries over.
    if (context.state.selection.notes.size() >= 2)
        context.state.panels.colourPicker.offset = 0.0f;
    beginOpen (context, picker);
}

void openForBrush (const RollContext& context)
{
    auto& picker = pickerOf (context);
    auto& panel = panelOf (context);
    // The starting colour is the stored brush colour if it is not 0, else the first recent one,
    // else the theme's note colour.
    std::uint32_t colour = context.services.themes->currentNoteColour().getARGB();
    if (auto* prefs = context.services.preferences)
    {
        const prefs::PreferenceAccessors values (*prefs);
        if (values.brushColour() != 0)
            colour = values.brushColour();
        else if (! values.brushRecentColours().empty())
            colour = values.brushRecentColours().front();
    }
    // The flag and the tab must be saved before the lines below overwrite them; close puts them
    // back.
    picker.savedUsesDefault = panel.showsDefault;
    picker.savedTab = picker.tab;
    picker.colourA = picker.colourB = colour;
    // Has to be set before beginOpen, since the layout drops the header buttons, the tabs and the
    // solid/gradient switch in this mode.
    picker.brushMode = true;
    panel.showsDefault = false;
    panel.noteId = -1;
    picker.tab = 0;
    picker.gradient = picker.editingBottom = false;
    context.state.panels.colourPicker.offset = 0.0f;
    setPickerFrom (picker, colour);
    beginOpen (context, picker);
}

void close (const RollContext& context)
{
    auto& picker = pickerOf (context);
    auto& panel = panelOf (context);
    picker.open = false;
    panel.noteId = -1;
    // Only brush mode replaced the flag and the tab, so only then are they restored.
    if (picker.brushMode)
    {
        panel.showsDefault = picker.savedUsesDefault;
        picker.tab = picker.savedTab;
        picker.brushMode = false;
    }
    // Dropping the drag flags keeps a drag from carrying on into the next opening.
    picker.cardDragging = picker.svDragging = picker.hueDragging = picker.widthDragging = picker.stopDragging = false;
    picker.rangeDrag = 0;
    picker.designNaming = picker.gradientNaming = false;
    designrange::closeField (context, false);
    context.state.panels.colourPicker.shown = false;
    context.host.repaintRoll();
}

// Alpha is not taken over; applyPickerColour makes an opaque colour from these three values.
void setPickerFrom (NoteDesignPicker& picker, std::uint32_t colour)
{
    const juce::Colour c (colour);
    float h = 0.0f, s = 0.0f, v = 0.0f;
    c.getHSB (h, s, v);
    picker.hue = h;
    picker.saturation = s;
    picker.value = v;
}

std::uint32_t editedColour (const NoteDesignPicker& picker) noexcept
{
    return picker.editingBottom ? picker.colourB : picker.colourA;
}

void applyPickerColour (const RollContext& context)
{
    auto& picker = pickerOf (context);
    // Picking a colour takes the panel off the default design. Without this, applyAndClose would
    // skip the notes.
    panelOf (context).showsDefault = false;
    const auto colour = juce::Colour (picker.hue, picker.saturation, picker.value, 1.0f).getARGB();
    // Brush mode edits no note, so its colour never goes to a gradient stop.
    if (picker.tab == 2 && picker.selectedStop >= 0 && ! picker.brushMode)
    {
        // The stops the editor shows: a note that only names a preset gets that preset's stops as
        // its own with the one recoloured (its own, empty, stops would wipe its gradient).
        auto stops = DesignedNoteLook::of (context.model.notes().findById (panelOf (context).noteId)).workingStops();
        // An index left over from a longer list of stops ends here without touching the notes.
        if (picker.selectedStop >= (int) stops.size())
            return;
        stops[(size_t) picker.selectedStop].colour = colour;
        // A stop's recolouring follows the picker continuously: no undo step of its own.
        editNotes (context, false, [&stops] (model::NoteSequence& seq, int id) { seq.setExpressionGradient (id, stops); });
        return;
    }
    (picker.editingBottom ? picker.colourB : picker.colourA) = colour;
}

void editNotes (const RollContext& context, bool undoable, const std::function<void (model::NoteSequence&, int)>& edit)
{
    auto* sequence = context.model.model();
    // Without a model nothing is edited, synced or repainted.
    if (sequence == nullptr)
        return;
    // The ids are a copy, so an edit cannot disturb the loop.
    const auto ids = designedIds (context);
    {
        // Exactly one of the two is created. The inner block destroys it before syncNotes runs, so
        // the roll's copy is taken after the step or batch has ended.
        std::optional<model::EditTransaction> step;
        std::optional<model::NoteSequence::BatchScope> batch;
        if (undoable)
            step.emplace (*sequence);
        else
            batch.emplace (*sequence);
        // An id the sequence does not know is skipped, so a stale selection does no harm.
        for (int id : ids)
            if (sequence->findNote (id))
                edit (*sequence, id);
    }
    context.model.syncNotes();
    context.host.repaintRoll();
}

// Only the flags change; the notes keep the colours and other values the default design gave them.
void leaveDefaultDesign (const RollContext& context)
{
    panelOf (context).showsDefault = false;
    editNotes (context, true, [] (model::NoteSequence& seq, int id) { seq.setNoteDesignDefault (id, false); });
}

std::pair<std::uint32_t, std::uint32_t> defaultDesignColours (const RollContext& context)
{
    const auto& design = context.state.look.design;
    // Until a default is set the pair follows the theme, so it changes when the theme does.
    if (design.custom)
        return { design.colourA, design.colourB };
    const auto note = context.services.themes->currentNoteColour();
    return { note.getARGB(), shade (note, 1.15f).getARGB() };
}

void useDefault (const RollContext& context)
{
    auto& panel = panelOf (context);
    // A second press takes the notes off the default design instead of applying it again.
    if (panel.showsDefault)
    {
        leaveDefaultDesign (context);
        return;
    }
    panel.showsDefault = true;
    // The default design's look, without the channel it gives notes placed from now on.
    auto& design = context.state.look.design;
    // applyCurrentDesign works from the context's design, so the channel is zeroed there for the
    // length of the edit.
    const int channel = design.outputChannel;
    design.outputChannel = 0;
    editNotes (context, true, [&context] (model::NoteSequence& seq, int id) { noteDesign::applyCurrentDesign (context, seq, id); });
    // Must come after editNotes, which has run the edit on all notes by the time it returns. Any
    // early exit added in between would lose the channel for new notes.
    design.outputChannel = channel;
    auto& picker = pickerOf (context);
    const auto [a, b] = defaultDesignColours (context);
    picker.colourA = a;
    picker.colourB = b;
    picker.gradient = a != b;
    // Goes through editedColour so that the picker shows B when the bottom is being edited.
    setPickerFrom (picker, editedColour (picker));
}

void setAsDefault (const RollContext& context)
{
    auto& picker = pickerOf (context);
    // The capture comes first so that the panel's working colours, written below, have the last
    // word.
    noteDesign::captureDefaultDesign (context, panelOf (context).noteId);
    auto& design = context.state.look.design;
    design.colourA = picker.colourA;
    // A plain design stores A twice; useDefault later compares the two colours and so leaves the
    // gradient off.
    design.colourB = picker.gradient ? picker.colourB : picker.colourA;
    design.gradient = picker.gradient;
    // From here defaultDesignColours returns this pair instead of the theme's.
    design.custom = true;
    context.showToast ("Default design updated - notes you place from now on will use it", 4000);
}

void applyAndClose (const RollContext& context)
{
    auto& picker = pickerOf (context);
    // Brush mode writes only the preference and touches no note. Without preferences the colour is
    // dropped and the panel still closes.
    if (picker.brushMode)
    {
        if (auto* prefs = context.services.preferences)
            prefs::PreferenceAccessors (*prefs).setBrushColour (picker.colourA);
    }
    else if (panelOf (context).noteId >= 0 && ! panelOf (context).showsDefault)
    {
        // With the gradient off both colours are A, which openForNote reads back as a plain
        // design.
        const auto a = picker.colourA, b = picker.gradient ? picker.colourB : picker.colourA;
        editNotes (context, true, [a, b] (model::NoteSequence& seq, int id) {
            seq.setNoteColours (id, a, b);
            seq.setNoteDesignDefault (id, false);
        });
    }
    // Comes last because close resets noteId and brushMode, which the branches above read.
    close (context);
}

void commitDesignName (const RollContext& context)
{
    auto& picker = pickerOf (context);
    // An empty name is numbered by the list's size: with two saved designs the next is "Design 3".
    const auto name = picker.designNameText.isNotEmpty() ? picker.designNameText
                                                         : "Design " + juce::String ((int) picker.savedDesigns.size() + 1);
    picker.savedDesigns.push_back ({ name, picker.colourA, picker.colourB, picker.gradient });
    picker.designNaming = false;
    picker.designNameText.clear();
    storeLists (context);
}

void commitGradientName (const RollContext& context)
{
    // The stops saved are the ones the editor shows, so a note that only names a preset saves that
    // preset's stops under the new name.
    auto& picker = pickerOf (context);
    const auto name = picker.gradientNameText.isNotEmpty() ? picker.gradientNameText
                                                           : "Gradient " + juce::String ((int) picker.savedGradients.size() + 1);
    picker.savedGradients.push_back (
        { name, DesignedNoteLook::of (context.model.notes().findById (panelOf (context).noteId)).workingStops() });
    picker.gradientNaming = false;
    picker.gradientNameText.clear();
    storeLists (context);
}

void storeLists (const RollContext& context)
{
    auto* p = processor::sketchFacet (context.services.processor);
    if (p == nullptr)
        return;
    const auto& picker = pickerOf (context);
    // Both lists are rebuilt in full from the picker and replace what the sketch had, so a removed
    // entry disappears there too.
    processor::WindowFacingSketch::NoteDesignLists lists;
    for (const auto& d : picker.savedDesigns)
        lists.designs.push_back ({ d.name, (std::int32_t) d.colourA, (std::int32_t) d.colourB, d.gradient });
    for (const auto& g : picker.savedGradients)
    {
        processor::state::SavedExpressionGradient saved { g.name, {} };
        for (const auto& stop : g.stops)
            saved.stops.push_back ({ stop.position, (std::int32_t) stop.colour });
        lists.gradients.push_back (std::move (saved));
    }
    p->setNoteDesignLists (std::move (lists));
}
} // namespace glimmerkey::pianoroll::notedesign
