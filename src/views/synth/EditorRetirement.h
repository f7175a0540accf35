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
    the message queue runs in order, so those run while the editor still lives. */
void retireHostedEditor (std::unique_ptr<juce::Component> editor);

/** Deletes at once the editors still waiting for their posted deletion: an editor must go before
    its plug-in, so this runs just before a plug-in is unloaded. */
void deleteRetiredEditorsNow();
} // namespace plugin_window
