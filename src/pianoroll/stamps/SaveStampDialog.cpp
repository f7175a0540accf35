/*
 * Runs the card that turns the selected notes into a named, tagged pattern. Opening it copies the
 * selection into one state object; painting, hover and press read that object and work out the
 * same rectangles from the roll's size, so hits land where things are drawn. The offsets from the
 * panel's corner are repeated in several methods and must change together. Saving hands the copy
 * to the stamp library and then closes the card, which deletes the name field, so deferred
 * callbacks look the dialog up again through a roll reference instead of holding the editor.
 */
#include "pianoroll/stamps/SaveStampDialog.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "pianoroll/stamps/PatternChoice.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampState.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll
{
namespace
{
// The state lives in the roll's registries, so a deferred callback can fetch it from its context
// rather than keep a pointer to it.
SaveStampDialogState& dialogOf (const RollContext& context)
{
    return context.registries.folderStates.get<SaveStampDialogState>();
}

// Hover, press and opening take the roll's size from the surface here, while painting takes it
// from its own geometry. Both go through saveStampPanel, which keeps the drawn and the hit panel
// the same.
juce::Rectangle<float> panelIn (const RollContext& context)
{
    const auto g = context.surface.geometry();
    return saveStampPanel ((float) g.width(), (float) g.height());
}

// Shows the prompt and returns at once; the text reaches answerAddTag later, through the modal
// callback.
void askForTag (const RollContext& context)
{
    auto* window = new juce::AlertWindow ("Add Tag", "Enter a new tag:", juce::MessageBoxIconType::NoIcon);
    window->addTextEditor ("tag", {}, "Tag");
    window->addButton ("OK", 1);
    window->addButton ("Cancel", 0);
    // The callback's copy of this pointer keeps the window alive until the typed text has been
    // read. The last argument of enterModalState is false because the window would otherwise also
    // delete itself and be freed twice.
    std::shared_ptr<juce::AlertWindow> owned (window);
    window->enterModalState (true, later::modalCallback (later::RollRef (context), [owned] (int result, const RollContext& c) {
                                 answerAddTag (c, result, owned->getTextEditorContents ("tag"));
                             }),
                             false);
}
} // namespace

void answerAddTag (const RollContext& context, int result, const juce::String& text)
{
    auto& dialog = dialogOf (context);
    const auto tag = text.trim();
    // The tag joins this pattern and not the library's list. Chips are built from the library, so
    // a tag the library lacks shows in the "Selected" line without a chip of its own.
    if (result == 1 && tag.isNotEmpty())
        dialog.pendingTags.add (tag);
    // The name field takes the keys again once the prompt is gone.
    if (dialog.nameEditor != nullptr && dialog.pendingName.isEmpty())
        if (dialog.nameEditor->isShowing())
            dialog.nameEditor->grabKeyboardFocus();
    context.host.repaintRoll();
}

juce::Rectangle<float> saveStampPanel (float rollWidth, float rollHeight) noexcept
{
    // Centres a fixed 320 by 370 card: a roll of 1000 by 600 puts its corner at 340, 115. Nothing
    // is clamped, so in a roll 300 high the top lies at -35.
    return { rollWidth / 2.0f - 160.0f, rollHeight / 2.0f - 185.0f, 320.0f, 370.0f };
}

// Lays the chips out from left to right in rows 20 apart, within the panel's inner width of 280. A
// selected chip is measured in the semibold font, so toggling a tag can shift the chips after it;
// compute the list again after a change instead of keeping it.
std::vector<SaveStampChip> saveStampChips (const SaveStampDialogState& dialog, juce::Rectangle<float> panel)
{
    std::vector<SaveStampChip> chips;
    const float left = panel.getX() + 20.0f, right = left + 280.0f;
    float x = left, y = panel.getY() + 176.0f;
    const auto place = [&] (const juce::String& text, int value, bool selected) {
        const auto font = selected ? uikit::uiFontSemiBold (9.0f) : uikit::uiFont (9.0f);
        const float w = font.getStringWidthFloat (text) + 12.0f;
        // Wraps when the chip would pass the right edge: one 60 wide at 230 from the left would
        // end at 290, so it starts the next row. A chip already at the left edge stays there even
        // if it is too wide, since a new row would give it no more room.
        if (x > left && x + w > right)
        {
            x = left;
            y += 20.0f;
        }
        chips.push_back ({ text, value, selected, { x, y, w, 18.0f } });
        x += w + 4.0f;
    };
    const auto& tags = StampLibrary::instance().tags;
    // The value is the tag's index in the library. Case is ignored when matching, as it is when a
    // press toggles the tag.
    for (int i = 0; i < tags.size(); ++i)
        place (tags[i], i, dialog.pendingTags.contains (tags[i], true));
    place ("+ Add", -1, false);
    return chips;
}

bool saveStampDialogOpen (const RollContext& context)
{
    return dialogOf (context).open;
}

bool showSaveStampDialog (const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return false;
    // The sequence is walked rather than the selection, so a selected id that no longer has a note
    // drops out, and the notes keep the sequence's order.
    const auto& selected = context.state.selection.notes;
    std::vector<model::NoteData> notes;
    for (const auto& n : sequence->copyNotes())
        if (selected.contains (n.id))
            notes.push_back (n);
    if (notes.empty())
        return false;
    // The state is touched after the checks above, so a refused call leaves it as it was. Name and
    // tags are cleared here because closing the dialog does not clear them.
    auto& dialog = dialogOf (context);
    dialog.pending = Stamp::fromNotes (notes);
    dialog.pendingName = {};
    dialog.pendingTags.clear();
    dialog.open = true;
    // Deletes a field left over from an earlier opening; a JUCE component detaches itself from its
    // parent when destroyed.
    dialog.nameEditor.reset();
    // Without a roll component there is no name field. The dialog still opens, painting draws an
    // empty box instead, and saving falls back to the numbered name.
    if (auto* roll = context.hooks.rollComponent())
    {
        auto editor = std::make_unique<juce::TextEditor> ("stampName");
        editor->setTextToShowWhenEmpty ("Enter pattern name...", juce::Colour (0xff64748b));
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0d1117));
        editor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff3d4a62));
        const auto accent = context.services.themes != nullptr ? context.services.themes->accent() : juce::Colours::cyan;
        editor->setColour (juce::TextEditor::focusedOutlineColourId, accent);
        editor->setColour (juce::CaretComponent::caretColourId, accent);
        editor->setColour (juce::TextEditor::textColourId, juce::Colour (0xffe2e8f0));
        editor->setFont (uikit::uiFont (12.0f));
        editor->setIndents (6, 0);
        // The callbacks can run after the roll or this editor is gone, so they hold a reference to
        // be checked and find the current editor through the state.
        const later::RollRef ref (context);
        editor->onTextChange = [ref] {
            if (const auto* c = ref.get())
                if (auto& d = dialogOf (*c); d.nameEditor != nullptr)
                    d.pendingName = d.nameEditor->getText();
        };
        editor->onReturnKey = [ref] {
            // Saving deletes the editor: leave its callback before that.
            later::post (ref, [] (const RollContext& c) { saveStampDialogSave (c); });
        };
        const auto panel = panelIn (context);
        editor->setBounds (juce::Rectangle<float> (panel.getX() + 20.0f, panel.getY() + 128.0f, 280.0f, 24.0f).toNearestInt());
        roll->addAndMakeVisible (*editor);
        // The roll component shows the field but does not own it; the dialog state does. Focus is
        // asked for after the field has a parent, as it cannot be showing before that.
        dialog.nameEditor = std::move (editor);
        if (dialog.nameEditor->isShowing())
            dialog.nameEditor->grabKeyboardFocus();
    }
    context.host.repaintRoll();
    return true;
}

// Drops the edit without saving. The captured notes, name and tags stay in the state until the
// next opening replaces them.
void closeSaveStampDialog (const RollContext& context)
{
    auto& dialog = dialogOf (context);
    dialog.open = false;
    if (dialog.nameEditor != nullptr)
    {
        // Detached from the roll first, then deleted, so the parent is not left with a child that
        // is being destroyed.
        if (auto* parent = dialog.nameEditor->getParentComponent())
            parent->removeChildComponent (dialog.nameEditor.get());
        dialog.nameEditor.reset();
    }
    context.host.repaintRoll();
}

void saveStampDialogSave (const RollContext& context)
{
    auto& dialog = dialogOf (context);
    // Return posts its save for later, so the dialog may have closed in the meantime; that late
    // call then does nothing.
    if (! dialog.open)
        return;
    auto& library = StampLibrary::instance();
    if (dialog.nameEditor != nullptr)
        dialog.pendingName = dialog.nameEditor->getText();
    // The number follows the library's size before the save: with four patterns stored, the fifth
    // is named "Pattern 5".
    if (dialog.pendingName.isEmpty())
        dialog.pendingName = "Pattern " + juce::String (library.size() + 1);
    dialog.pending.name = dialog.pendingName;
    dialog.pending.tags = dialog.pendingTags;
    if (! library.saveStamp (dialog.pending))
    {
        context.showToast ("Couldn't save pattern in " + StampLibrary::userFolder().getFullPathName(), 3000);
        return;
    }
    auto& stamp = stampStateOf (context);
    if (context.state.tool.tool == toolStamp)
    {
        stamp.panelTab = 1;
        // Takes the last library entry for the pattern just saved, so this depends on saveStamp
        // appending to the list.
        choosePattern (stamp, (int) library.size() - 1);
    }
    closeSaveStampDialog (context);
}

bool saveStampDialogHover (const RollContext& context, const RollPress& move)
{
    // With the Point tool the cursor is left to others although the dialog is open; presses are
    // still taken then.
    if (! dialogOf (context).open || context.state.tool.tool == toolPoint)
        return false;
    const auto panel = panelIn (context);
    const auto p = move.point();
    using C = juce::MouseCursor;
    auto cursor = C::NormalCursor;
    if (panel.contains (p))
    {
        const float x0 = panel.getX(), y0 = panel.getY();
        bool onChip = false;
        for (const auto& chip : saveStampChips (dialogOf (context), panel))
            onChip = onChip || chip.bounds.contains (p);
        // The text beam covers the name field, 128 to 152 below the panel's top. Over the chips
        // and the two buttons the hand shows.
        if (juce::Rectangle<float> (x0 + 20.0f, y0 + 128.0f, 280.0f, 24.0f).contains (p))
            cursor = C::IBeamCursor;
        else if (onChip || juce::Rectangle<float> (x0 + 20.0f, y0 + 324.0f, 136.0f, 30.0f).contains (p)
                 || juce::Rectangle<float> (x0 + 164.0f, y0 + 324.0f, 136.0f, 30.0f).contains (p))
            cursor = C::PointingHandCursor;
    }
    context.host.setRollCursor (cursor);
    return true;
}

bool saveStampDialogPress (const RollContext& context, const RollPress& press)
{
    auto& dialog = dialogOf (context);
    if (! dialog.open)
        return false;
    const auto panel = panelIn (context);
    const auto p = press.point();
    // A press outside the card cancels the dialog and is consumed, so it does not also act on the
    // notes underneath.
    if (! panel.contains (p))
    {
        closeSaveStampDialog (context);
        return true;
    }
    const float x0 = panel.getX(), y0 = panel.getY();
    if (juce::Rectangle<float> (x0 + 20.0f, y0 + 128.0f, 280.0f, 24.0f).contains (p))
    {
        if (dialog.nameEditor != nullptr)
            if (dialog.nameEditor->isShowing())
                dialog.nameEditor->grabKeyboardFocus();
        return true;
    }
    for (const auto& chip : saveStampChips (dialog, panel))
        if (chip.bounds.contains (p))
        {
            // "+ Add", with any button: the tag as typed.
            if (chip.value < 0)
                askForTag (context);
            else
            {
                // Toggles the tag. The loop runs over its own list of chips, so changing
                // pendingTags here does not disturb it, and the return below ends it after the
                // first hit.
                int found = -1;
                for (int i = 0; i < dialog.pendingTags.size() && found < 0; ++i)
                    if (dialog.pendingTags[i].equalsIgnoreCase (chip.text))
                        found = i;
                if (found >= 0)
                    dialog.pendingTags.remove (found);
                else
                    dialog.pendingTags.add (chip.text);
                context.host.repaintRoll();
            }
            return true;
        }
    if (juce::Rectangle<float> (x0 + 20.0f, y0 + 324.0f, 136.0f, 30.0f).contains (p))
        closeSaveStampDialog (context);
    else if (juce::Rectangle<float> (x0 + 164.0f, y0 + 324.0f, 136.0f, 30.0f).contains (p))
        saveStampDialogSave (context);
    // A press on an empty part of the card is taken too, so it cannot reach the roll below.
    return true;
}

// Draws the state it is given without checking that the dialog is open. It takes the state as
// mutable because painting may render the thumbnail and move the name field.
void paintSaveStampDialog (const RollPaintContext& paint, SaveStampDialogState& dialog)
{
    auto& g = paint.g;
    const auto& geometry = paint.geometry;
    const auto panel = saveStampPanel ((float) geometry.width(), (float) geometry.height());
    const float x0 = panel.getX(), y0 = panel.getY(), W = 280.0f;
    const auto accent = paint.themes.accent();
    const juce::Colour K (0xff0f0f14), C (0xff252530), E (0xff94a3b8);

    g.setColour (juce::Colour (0x99000000));
    g.fillRect (0, 0, geometry.width(), geometry.height());
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), x0, y0, juce::Colour (0xf2060a12), x0, y0 + 370.0f, false));
    g.fillRoundedRectangle (panel, 3.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (panel.reduced (0.5f), 3.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (x0, y0, 320.0f, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (16.0f));
    g.drawText ("Save as Pattern", juce::Rectangle<float> (x0 + 20.0f, y0 + 16.0f, W, 18.0f), juce::Justification::centredLeft);

    auto& pending = dialog.pending;
    // Rendered on demand, at the size of the preview box below, so the image is drawn unscaled.
    if (pending.thumbnailDirty)
        pending.renderThumbnail (280, 60, accent);
    const juce::Rectangle<float> preview (x0 + 20.0f, y0 + 44.0f, W, 60.0f);
    if (pending.thumbnail.isValid())
    {
        g.setColour (juce::Colour (0xff0d1117));
        g.fillRoundedRectangle (preview, 3.0f);
        g.drawImage (pending.thumbnail, preview);
        g.setColour (C);
        g.drawRoundedRectangle (preview, 3.0f, 0.5f);
    }
    g.setFont (uikit::uiFont (10.0f));
    g.setColour (E);
    g.drawText ("Name", juce::Rectangle<float> (x0 + 20.0f, y0 + 112.0f, W, 14.0f), juce::Justification::centredLeft);
    if (dialog.nameEditor != nullptr)
    {
        // The field goes where the card is drawn: a resized roll re-centres the card.
        const auto field = juce::Rectangle<float> (x0 + 20.0f, y0 + 128.0f, W, 24.0f).toNearestInt();
        // The bounds are compared first so that a card that has not moved changes no component
        // while painting.
        if (dialog.nameEditor->getBounds() != field)
            dialog.nameEditor->setBounds (field);
        // An empty name keeps asking for the keys, however the focus went away (but not from the
        // Add Tag prompt or another modal window, whose own field is being typed into).
        if (dialog.pendingName.isEmpty() && dialog.nameEditor->isShowing() && ! dialog.nameEditor->hasKeyboardFocus (false)
            && juce::Component::getCurrentlyModalComponent() == nullptr)
            dialog.nameEditor->grabKeyboardFocus();
    }
    else
    {
        const juce::Rectangle<float> box (x0 + 20.0f, y0 + 128.0f, W, 24.0f);
        g.setColour (juce::Colour (0xff0d1117));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (C);
        g.drawRoundedRectangle (box, 4.0f, 0.5f);
    }
    g.setColour (E);
    g.drawText ("Tags", juce::Rectangle<float> (x0 + 20.0f, y0 + 160.0f, W, 14.0f), juce::Justification::centredLeft);
    // Follows the chip rows so that the lines of text below move down with them.
    float lastRow = y0 + 176.0f;
    for (const auto& chip : saveStampChips (dialog, panel))
    {
        lastRow = chip.bounds.getY();
        const bool add = chip.value < 0;
        g.setColour (chip.selected ? accent.withAlpha (0.25f) : K);
        g.fillRoundedRectangle (chip.bounds, 3.0f);
        g.setColour (chip.selected ? accent : add ? accent.withAlpha (0.5f) : C);
        g.drawRoundedRectangle (chip.bounds, 3.0f, chip.selected ? 1.0f : 0.5f);
        // The fonts must match those saveStampChips measures with, or the text no longer fits its
        // chip.
        g.setFont (chip.selected ? uikit::uiFontSemiBold (9.0f) : uikit::uiFont (9.0f));
        g.setColour (chip.selected ? accent : add ? accent.withAlpha (0.7f) : E);
        g.drawText (chip.text, chip.bounds, juce::Justification::centred);
    }
    // 26 is the chip's height of 18 plus a gap of 8. With two rows the last one starts at 196
    // below the panel's top, so the text starts at 222, and the line of selected tags pushes the
    // rest down to 238.
    float y = lastRow + 26.0f;
    if (! dialog.pendingTags.isEmpty())
    {
        g.setFont (uikit::uiFont (9.0f));
        g.setColour (accent.withAlpha (0.6f));
        g.drawText ("Selected: " + dialog.pendingTags.joinIntoString (", "), juce::Rectangle<float> (x0 + 20.0f, y, W, 12.0f),
                    juce::Justification::centredLeft, true);
        y += 16.0f;
    }
    g.setFont (uikit::uiFont (9.5f));
    g.setColour (E.withAlpha (0.6f));
    // Twelve notes over 8 beats spanning 7 semitones read "12 notes | 8.0 beats | 7st span".
    g.drawText (juce::String (pending.noteCount) + " notes | " + juce::String (pending.totalBeats, 1) + " beats | "
                    + juce::String (pending.pitchSpan) + "st span",
                juce::Rectangle<float> (x0 + 20.0f, y, W, 14.0f), juce::Justification::centredLeft, true);
    y += 18.0f;
    g.setFont (uikit::uiFont (8.5f));
    g.setColour (accent.withAlpha (0.45f));
    g.drawText ("> Pitch curves, MPE (Pressure/Slide/Pan) & velocity saved", juce::Rectangle<float> (x0 + 20.0f, y, W, 11.0f),
                juce::Justification::centredLeft, true);
    y += 12.0f;
    g.setColour (E.withAlpha (0.4f));
    g.drawText ("Tip: Bake LFOs | Chops | Ramps before saving to preserve them", juce::Rectangle<float> (x0 + 20.0f, y, W, 11.0f),
                juce::Justification::centredLeft, true);

    // The buttons stay at fixed offsets, whatever the height of the text above, because hover and
    // press test these same rectangles.
    const juce::Rectangle<float> cancel (x0 + 20.0f, y0 + 324.0f, 136.0f, 30.0f), save (x0 + 164.0f, y0 + 324.0f, 136.0f, 30.0f);
    g.setColour (K);
    g.fillRoundedRectangle (cancel, 3.0f);
    g.setColour (C);
    g.drawRoundedRectangle (cancel, 3.0f, 0.5f);
    g.setFont (uikit::uiFont (12.0f));
    g.setColour (E);
    g.drawText ("Cancel", cancel, juce::Justification::centred);
    g.setColour (accent.withAlpha (0.25f));
    g.fillRoundedRectangle (save, 3.0f);
    g.setColour (accent);
    g.drawRoundedRectangle (save, 3.0f, 1.5f);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    g.setColour (accent.brighter (0.3f));
    g.drawText ("Save", save, juce::Justification::centred);
}
} // namespace glimmerkey::pianoroll
