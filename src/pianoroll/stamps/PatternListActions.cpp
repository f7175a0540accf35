/*
 * Carries presses on the pattern list through to changes in the shared library and the roll's
 * stamp state. Filters and choices take effect at once, while a card's menu and its prompts answer
 * later, so those callbacks fetch the roll and the library afresh. Rename and retag change the
 * stamp in memory, write its file and roll back if the write fails; their error text travels back
 * to be shown as a toast.
 */
#include "pianoroll/stamps/PatternListActions.h"

#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/sessions/DeferredRollCalls.h"
#include "pianoroll/stamps/PatternChoice.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampState.h"
#include "platform/ExternalOpener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
namespace
{
using Kind = StampPanelItem::Kind;

// Also the bounds check for rename and retag: a negative or too large index is refused here before
// the list is touched.
bool editable (const StampLibrary& library, int index)
{
    return juce::isPositiveAndBelow (index, (int) library.stamps.size()) && ! library.stamps[(size_t) index].isFactory;
}

/** A prompt with one text field; `apply` gets the text on OK while the roll exists. */
void prompt (const RollContext& context, const juce::String& title, const juce::String& message, const juce::String& field,
             const juce::String& label, const juce::String& initial, std::function<void (const RollContext&, const juce::String&)> apply)
{
    auto* window = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon);
    window->addTextEditor (field, initial, label);
    // The number given to each button comes back as the callback's result, so 1 means OK and 0
    // means Cancel.
    window->addButton ("OK", 1);
    window->addButton ("Cancel", 0);
    std::unique_ptr<juce::AlertWindow> owned (window);
    // The callback owns the window and reads its text field after it is dismissed. The final false
    // tells JUCE not to delete the window as well, which would free it twice. The shared pointer
    // keeps the lambda copyable, which a unique pointer would not.
    window->enterModalState (true, later::modalCallback (later::RollRef (context), [w = std::shared_ptr<juce::AlertWindow> (std::move (owned)), field, apply] (int result, const RollContext& c) {
                                 if (result == 1)
                                     apply (c, w->getTextEditorContents (field));
                                 c.host.repaintRoll();
                             }),
                             false);
}

// A refusal without error text, such as a blank name, passes silently; only a failed write leaves
// a message to show.
void report (const RollContext& context, bool ok, const juce::String& error)
{
    if (! ok && error.isNotEmpty())
        context.showToast (error, 3000);
}
} // namespace

bool renamePattern (StampLibrary& library, int index, const juce::String& text, juce::String& error)
{
    const auto name = text.trim();
    if (name.isEmpty() || ! editable (library, index))
        return false;
    auto& stamp = library.stamps[(size_t) index];
    const auto before = stamp.name;
    // Set before writing because writeStampFile is given the stamp itself. The old name is kept so
    // that a failed write leaves memory as it was.
    stamp.name = name;
    if (! StampLibrary::writeStampFile (stamp))
    {
        stamp.name = before;
        error = "Couldn't save pattern: " + stamp.file.getFullPathName();
        return false;
    }
    return true;
}

bool retagPattern (StampLibrary& library, int index, const juce::String& text, juce::String& error)
{
    if (! editable (library, index))
        return false;
    juce::StringArray tags;
    // Blank pieces are dropped and the rest trimmed, so "lead, , Bass " gives "lead" and "Bass".
    // Empty text gives no tags, which clears the pattern's tags.
    for (const auto& piece : juce::StringArray::fromTokens (text.trim(), ",", {}))
        if (piece.trim().isNotEmpty())
            tags.add (piece.trim()); // as typed: the library's tag index is the lower-cased one
    auto& stamp = library.stamps[(size_t) index];
    const auto before = stamp.tags;
    stamp.tags = tags;
    if (! StampLibrary::writeStampFile (stamp))
    {
        stamp.tags = before;
        error = "Couldn't save pattern: " + stamp.file.getFullPathName();
        return false;
    }
    // Run only after the write succeeded, so the library's collected tags never take in a change
    // that was rolled back.
    library.collectTags();
    return true;
}

void runPatternMenu (const RollContext& context, int index, int chosen)
{
    auto& library = StampLibrary::instance();
    const bool inside = juce::isPositiveAndBelow (index, (int) library.stamps.size());
    if (chosen == 1)
        prompt (context, "Rename Pattern", "Enter a new name:", "name", "Name", inside ? library.stamps[(size_t) index].name : juce::String(),
                [index] (const RollContext& c, const juce::String& text) {
                    juce::String error;
                    report (c, renamePattern (StampLibrary::instance(), index, text, error), error);
                });
    else if (chosen == 2 && inside)
        prompt (context, "Edit Tags", "Enter tags (comma-separated):", "tags", "Tags",
                library.stamps[(size_t) index].tags.joinIntoString (", "), [index] (const RollContext& c, const juce::String& text) {
                    juce::String error;
                    report (c, retagPattern (StampLibrary::instance(), index, text, error), error);
                });
    else if (chosen == 3)
    {
        if (inside)
            library.remove (index);
        // The choice is cleared whichever pattern was deleted, and also when the index no longer
        // lies in the library.
        choosePattern (stampStateOf (context), -1);
        context.host.repaintRoll();
    }
}

// Every path returns true, so a press handed to this function is always consumed. Cases that break
// change what the list shows and share the repaint at the end; those that return early leave the
// repaint out.
bool pressPatternList (const RollContext& context, const RollPress& press, const StampPanelLayout& panel, const StampPanelItem& item)
{
    auto& stamp = stampStateOf (context);
    auto& library = StampLibrary::instance();
    switch (item.kind)
    {
        case Kind::search:
            // Typing goes to a child component named "stampSearch", so that name must match the
            // one given where the field is created. A hidden field is left alone.
            if (auto* roll = context.hooks.rollComponent())
                for (auto* child : roll->getChildren())
                    if (child->getName() == "stampSearch")
                        if (child->isShowing())
                            child->grabKeyboardFocus();
            return true;
        case Kind::tagAll:
            stamp.patternTagFilter = {};
            stamp.listOffset = 0.0f;
            break;
        case Kind::tag:
            // Pressing the active tag again, compared without case, turns the filter off. The list
            // goes back to the top because a filter can shorten it and leave the old offset past
            // its end.
            stamp.patternTagFilter = stamp.patternTagFilter.equalsIgnoreCase (item.text) ? juce::String() : item.text;
            stamp.listOffset = 0.0f;
            break;
        case Kind::card:
            if (press.mods.isPopupMenu())
            {
                const int index = item.value;
                const bool enabled = editable (library, index);
                juce::PopupMenu menu;
                menu.addItem (1, "Rename...", enabled);
                menu.addItem (2, "Edit Tags...", enabled);
                menu.addSeparator();
                menu.addItem (3, "Delete", enabled);
                // The answer names the pattern by its file: the list may change before it comes.
                const auto file = library.stamps[(size_t) index].file;
                // Beside the pointer, on the roll's window (a plug-in's window may be scaled and
                // sit over the host's).
                notemenu::present (context, menu, menuCallbacks::forMenu (later::RollRef (context), { 1, 2, 3 }, [file, index] (const RollContext& c, int chosen) {
                                       // Looked up when the answer arrives. A file no longer in
                                       // the library gives a negative index, which runPatternMenu
                                       // treats as outside: no tag prompt opens, and Delete
                                       // removes nothing. A pattern with no file falls back to the
                                       // index it had when the menu opened.
                                       const int now = file == juce::File() ? index : StampLibrary::instance().indexOfFile (file);
                                       runPatternMenu (c, now, chosen);
                                   }));
                return true;
            }
            choosePattern (stamp, item.value);
            break;
        case Kind::openFolder:
        {
            const auto folder = StampLibrary::userFolder();
            // Created on demand, so the button also works before the folder exists.
            if (! folder.isDirectory())
                folder.createDirectory();
            if (! platform::ExternalOpener::openFolder (folder))
                context.showToast ("Couldn't open the folder " + folder.getFullPathName(), 3000);
            return true;
        }
        case Kind::rescan:
            // Indices from before the rescan may no longer fit, so the choice and the scroll
            // offset are both reset after it.
            library.rescan();
            choosePattern (stamp, -1);
            stamp.listOffset = 0.0f;
            break;
        default: return true;
    }
    juce::ignoreUnused (panel);
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
