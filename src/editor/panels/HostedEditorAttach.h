#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
struct EditorContext;

/** The window taking in a hosted synth's editor: after a load the user asked for, and whenever the
    hosted instance changes behind the window's back (a restored sketch, a host's own load). */
namespace hosted_attach
{
/** The end of a load the user asked for, on the message thread. A failure brings the synth that
    stayed loaded back with its editor and says why; a success dismisses the quick-start card,
    selects the hosted synth, unbinds every macro (they named the old synth's knobs), puts the new
    editor in (writing its steps to the load breadcrumbs), warns in MPE output about a synth the
    catalogue does not list as MPE capable, and grows the window around the docked editor. */
void attachHostedEditor (EditorContext& ctx, bool success, const juce::String& error);

/** Takes the loaded instance in without touching its macros: the editor, the tab label, the
    strip's synth line, and the window fitted around it. */
void takeInLoadedInstance (EditorContext& ctx);
} // namespace hosted_attach
} // namespace glimmerkey::editor
