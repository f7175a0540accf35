/*
 * Carries the roll's note look in both directions: out of the design, row and expression settings
 * into the notes of a model::NoteSequence, and from a note back into the design that new notes
 * take. Overloads without a sequence use the roll's own and do nothing when it has none. Row
 * colours go on after the design because both write the note's two colours and the later write
 * wins. A theme change updates the stored notes first, then the design and the open panel, and
 * only then syncs the roll's notes and repaints.
 */
#include "pianoroll/core/NoteDesign.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollRegistries.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll::noteDesign
{
namespace
{
// Two points with one value at times 0 and 1, so flatCurve (0.5) gives (0, 0.5) and (1, 0.5).
std::vector<model::AutomationPoint> flatCurve (double value)
{
    model::AutomationPoint a, b;
    a.time = 0.0;
    b.time = 1.0;
    a.value = b.value = value;
    return { a, b };
}
} // namespace

void applyCurrentDesign (const RollContext& context, int id)
{
    if (auto* sequence = context.model.model())
        applyCurrentDesign (context, *sequence, id);
}

void applyCurrentDesign (const RollContext& context, model::NoteSequence& target, int id)
{
    auto* sequence = &target;
    const auto& design = context.state.look.design;
    model::NoteSequence::BatchScope batch (*sequence);
    // Channel 0 stands for none, so the note keeps the channel it already has.
    if (design.outputChannel > 0)
        sequence->setNoteOutputChannel (id, design.outputChannel);
    if (! design.custom)
    {
        // Without a custom design only the two colours and the default flag are written; line
        // width, point colour and expression look stay as the note has them. darker (0.15f)
        // divides each colour channel by 1.15, so 230 becomes 200.
        const auto note = context.services.themes->currentNoteColour();
        sequence->setNoteColours (id, note.getARGB(), note.darker (0.15f).getARGB());
        sequence->setNoteDesignDefault (id, true);
        return;
    }
    sequence->setNoteColours (id, design.colourA, design.colourB);
    // retintNotesForTheme reads this flag, so a note that took a custom design changes colour with
    // the theme as well.
    sequence->setNoteDesignDefault (id, true);
    sequence->setNoteLineWidth (id, design.lineWidth);
    if (design.hasPointColour)
        sequence->setPointColour (id, design.pointColour);
    else
        sequence->clearPointColour (id);
    sequence->setExpressionColour (id, design.expressionColour, design.gradientIndex);
    sequence->setExpressionGradient (id, design.gradientStops);
    // A negative lane means the design has none; the note's own lane is then left alone.
    if (design.expressionLane >= 0)
        sequence->setExpressionCCLane (id, design.expressionLane);
}

void applyRowColour (const RollContext& context, int id, int pitch)
{
    if (auto* sequence = context.model.model())
        applyRowColour (context, *sequence, id, pitch);
}

void applyRowColour (const RollContext& context, model::NoteSequence& target, int id, int pitch)
{
    auto* sequence = &target;
    const auto& rows = context.state.panels.customRows;
    const auto it = rows.find (pitch);
    // Both colours get the row's colour, which replaces a two-colour design with a single one.
    if (sequence != nullptr && it != rows.end() && it->second.ownColour)
        sequence->setNoteColours (id, (std::uint32_t) it->second.colour, (std::uint32_t) it->second.colour);
}

void applyNewNoteExpression (const RollContext& context, int id)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return;
    const auto& e = context.state.look.newNoteExpression;
    // Mode 1 picks the fixed values, any other mode the last edited ones. The array order is
    // pressure, slide, pan, as the three calls below rely on.
    const double* values = e.mode == 1 ? e.fixed : e.inherited;
    model::NoteSequence::BatchScope batch (*sequence);
    sequence->setPressurePoints (id, flatCurve (values[0]));
    sequence->setSlidePoints (id, flatCurve (values[1]));
    sequence->setPanPoints (id, flatCurve (values[2]));
}

bool applyRecordedLook (const RollContext& context, model::NoteSequence& sequence, int noteId)
{
    const auto note = sequence.findNote (noteId);
    if (! note)
        return false;
    applyCurrentDesign (context, sequence, noteId);
    applyRowColour (context, sequence, noteId, note->noteNumber);
    return true;
}
void retintNotesForTheme (const RollContext& context, std::uint32_t oldNoteColour, std::uint32_t oldFillColour)
{
    const auto newNote = context.services.themes->currentNoteColour();
    // The fill: each of red, green and blue times 0.86956525, alpha kept.
    constexpr float shade = 0.86956525f;
    const auto newFill = juce::Colour::fromFloatRGBA (newNote.getFloatRed() * shade, newNote.getFloatGreen() * shade,
                                                      newNote.getFloatBlue() * shade, newNote.getFloatAlpha());
    const auto n = newNote.getARGB(), d = newFill.getARGB();

    if (auto* sequence = context.model.model())
    {
        // One matching colour out of the two is enough, so a note with only its fill left from the
        // old theme is recoloured too.
        const auto follows = [&] (const model::NoteData& note) {
            return ! note.hasCustomColours || note.designDefault || note.colourA == oldNoteColour || note.colourA == oldFillColour
                   || note.colourB == oldNoteColour || note.colourB == oldFillColour;
        };
        // One publish for the whole sketch, however many notes follow the theme.
        const model::NoteSequence::BatchScope batch (*sequence);
        for (const auto& note : sequence->copyNotes())
            if (follows (note))
            {
                sequence->setNoteColours (note.id, n, d);
                sequence->setNoteDesignDefault (note.id, true);
            }
    }
    auto& design = context.state.look.design;
    if (design.custom)
    {
        design.colourA = n;
        // A design without a second colour repeats colour A here, so it stays a single-colour
        // design under the new theme.
        design.colourB = design.gradient ? d : n;
    }
    // The callback is empty until a panel sets it, and calling an empty std::function throws.
    if (const auto& follow = context.registries.folderStates.get<NoteDesignPanelState>().followTheme)
        follow (n, d);
    // The batch has closed with the block above, so the sync comes after the recoloured notes'
    // batch and before the repaint.
    context.model.syncNotes();
    context.host.repaintRoll();
}

void trackPrimaryChannel (const RollContext& context)
{
    auto& tracking = context.registries.folderStates.get<NoteChannelTracking>();
    const int primary = context.state.selection.primaryId;
    // Returning while the primary note is unchanged lets a channel chosen by hand survive later
    // paints.
    if (primary == tracking.trackedNote)
        return;
    // Losing the primary note is stored too: going from note 7 to none and back to 7 counts as a
    // change and reads its channel again. With none, the design's channel stays as it was.
    tracking.trackedNote = primary;
    if (primary < 0)
        return;
    if (const auto* note = context.model.notes().findById (primary))
        context.state.look.design.outputChannel = juce::jlimit (0, 15, note->outputChannel);
}

void captureDefaultDesign (const RollContext& context, int noteId)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return;
    const auto note = sequence->findNote (noteId);
    if (! note)
        return;
    auto& design = context.state.look.design;
    if (note->hasCustomColours)
    {
        design.colourA = note->colourA;
        design.colourB = note->colourB;
    }
    else
    {
        const auto theme = context.services.themes->currentNoteColour();
        const auto shade = juce::Colour::fromFloatRGBA (theme.getFloatRed() / 1.15f, theme.getFloatGreen() / 1.15f,
                                                        theme.getFloatBlue() / 1.15f, theme.getFloatAlpha());
        design.colourA = theme.getARGB();
        design.colourB = shade.getARGB();
    }
    // Derived from the colours, so a note whose two colours are equal gives a design without a
    // gradient.
    design.gradient = design.colourA != design.colourB;
    design.lineWidth = note->lineWidth;
    design.hasPointColour = note->hasPointColour;
    design.pointColour = note->pointColour;
    design.expressionColour = note->expressionColour;
    design.gradientIndex = note->expressionGradient;
    design.gradientStops = note->expressionGradientStops;
    design.expressionLane = note->expressionCCLane;
    // From here applyCurrentDesign takes its custom branch. The output channel is not captured;
    // trackPrimaryChannel looks after it.
    design.custom = true;
}
} // namespace glimmerkey::pianoroll::noteDesign
