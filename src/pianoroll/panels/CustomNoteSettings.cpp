/*
 * Opens the settings dialog for one row of the roll and carries its result into the roll's state,
 * the processor and the notes. open() fills the dialog from the row's stored entry and wires its
 * callbacks; Apply and Clear both arrive in applyResult(), after which closeLater() posts the
 * removal, while Cancel only posts it. The callbacks keep references to the context, the roll and
 * the holder, so all three must outlive the dialog.
 */
#include "pianoroll/panels/CustomNoteSettings.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/PitchLabelWidth.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSketch.h"

namespace glimmerkey::pianoroll::customNoteSettings
{
namespace
{
void closeLater (const RollContext& context, juce::Component& roll, std::unique_ptr<CustomNoteSettingsDialog>& holder)
{
    // Never deleted inside its own callback: a posted message does it, if the roll still exists.
    later::closeSlotLater (later::RollRef (context), holder, roll, {}, [] (const RollContext& c, bool closed) {
        if (closed)
            c.host.repaintRoll();
    });
}
} // namespace

void applyResult (const RollContext& context, int row, const CustomNoteSettingsDialog::Result& result)
{
    auto& rows = context.state.panels.customRows;
    // An entry with neither a name nor the automatic colour would say nothing, so the row goes
    // back to having none.
    if (result.clear || (! result.autoColour && result.name.isEmpty()))
        rows.erase (row);
    else
    {
        auto& entry = rows[row];
        entry.name = result.name;
        entry.ownColour = result.autoColour;
        entry.colour = (std::int32_t) result.colour;
    }
    // Comes after the change to the rows, because the names just edited are what the key column
    // has to fit.
    updatePitchLabelWidth (context);

    if (auto* p = processor::sketchFacet (context.services.processor))
        p->setCustomNoteSettings (rows);

    auto* sequence = context.model.model();
    // Clear, or turning the automatic colour off, leaves the colours the notes already have.
    // Without a sequence the row's entry is still stored.
    if (! result.clear && result.autoColour && sequence != nullptr)
    {
        {
            model::EditTransaction edit (*sequence); // one undo step and one publish for the row
            for (const auto& note : context.model.notes())
                if (note.noteNumber == row)
                    sequence->setNoteColours (note.id, result.colour, result.colour);
        }
        context.model.syncNotes();
    }
}

void open (const RollContext& context, juce::Component& roll, std::unique_ptr<CustomNoteSettingsDialog>& holder, int row,
           float clickY, const juce::String& pitchName)
{
    // An open dialog is destroyed at once here, not by a posted message, so open() must not be
    // called from one of that dialog's own callbacks.
    if (holder != nullptr)
    {
        roll.removeChildComponent (holder.get());
        holder.reset();
    }
    const auto& rows = context.state.panels.customRows;
    const auto it = rows.find (row);
    const juce::String name = it != rows.end() ? it->second.name : juce::String();
    const bool autoColour = it != rows.end() && it->second.ownColour;
    const auto colour = it != rows.end() ? (juce::uint32) it->second.colour : CustomNoteSettingsDialog::defaultColour;
    const float s = context.surface.uiScale();

    holder = std::make_unique<CustomNoteSettingsDialog> (row, pitchName, name, autoColour, colour, s, *context.services.themes);
    auto* dialog = holder.get();
    const int width = (int) (300.0f * s);
    const int height = CustomNoteSettingsDialog::heightFor (autoColour, s);
    const int header = context.state.header.headerHeight;
    // Centred on the click, then kept below the header and 4 px above the roll's bottom. At scale
    // 1 a 190 px dialog clicked at 590 in a 600 px roll would start at 495 and is moved up to 406.
    // In a roll too short for it the limit turns negative, and the top becomes 0.
    const int y = juce::jmin (juce::jmax ((int) (clickY - height / 2.0f), header), roll.getHeight() - height - 4);
    dialog->setBounds (context.state.header.keyboardWidth + 4, juce::jmax (0, y), width, height);

    dialog->onResult = [&context, &roll, &holder, row] (const CustomNoteSettingsDialog::Result& result) {
        applyResult (context, row, result);
        closeLater (context, roll, holder);
    };
    dialog->onCancel = [&context, &roll, &holder] { closeLater (context, roll, holder); };
    dialog->onAutoColourChanged = [&context, &roll, dialog, s] (bool on) {
        const int h = CustomNoteSettingsDialog::heightFor (on, s);
        int top = dialog->getY();
        // The taller state may no longer fit below: a top of 406 in a 600 px roll becomes 600 -
        // 260 - 4 = 336.
        if (top >= context.state.header.headerHeight)
            top = juce::jmin (top, roll.getHeight() - h - 4);
        dialog->setBounds (dialog->getX(), juce::jmax (0, top), dialog->getWidth(), h);
    };
    markRollDialog (*dialog);
    roll.addAndMakeVisible (dialog);
    // A component that is not on screen cannot take the keyboard focus.
    if (roll.isShowing())
        dialog->nameField().grabKeyboardFocus();
}
} // namespace glimmerkey::pianoroll::customNoteSettings
