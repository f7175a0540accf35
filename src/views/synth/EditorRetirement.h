#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace plugin_window
{
/** Takes a hosted plug-in's editor out of sight at once and deletes it from a posted message.

    Under X11 the framework's window embedding answers each size change of a plug-in's window by
    posting a call into the embedding object, unguarded; deleting the editor while one waits
    makes that call run on freed memory. Here the embedding lets go of the plug-in's window first,
    so no further call is posted, and the deletion is posted behind the calls already waiting:
    the message queue runs in order, so those run while the editor still lives.

    An editor must also go before its plug-in: it holds its plug-in (hosting::PluginDisposal)
    until a round of the event loop after the one of its deletion, so an unload in the meantime
    keeps the plug-in until then. Should
    the framework shut down before the posted deletions run, the waiting editors are deleted as
    it shuts down, before the plug-ins kept for them and before the plug-ins' modules close. */
void retireHostedEditor (std::unique_ptr<juce::Component> editor);

/** Deletes the editors waiting for their posted deletion now, on this thread (their plug-ins still
    go a loop round later). For the plug-in's window closing inside a host: the framework's
    message thread moves from the host's thread to one of the plug-in's as the window goes, and
    a hosted plug-in's editor made on the host's thread, deleted on the other, waits there for
    good. */
void deleteRetiredEditorsNow();

/** Editors waiting for their posted deletion (for tests and diagnostics). */
int retiredEditorCount();
} // namespace plugin_window
