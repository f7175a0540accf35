#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::editor
{
struct EditorContext;

/** What the window does when the hosted synth goes by itself: a plug-in that crashed on the audio
    thread was unloaded (the built-in synth takes over and a notice says so; nothing reloads the
    plug-in on its own), or the host is about to remove a plug-in (its editor goes first). */
namespace synth_notices
{
/** The notice shown for a synth that crashed while processing audio. */
juce::String crashNoticeText (const juce::String& pluginName);
void showSynthCrashNotice (EditorContext& ctx, const juce::String& pluginName);
/** Installs the host's two callbacks; `remove` takes them out again (window closing). */
void install (EditorContext& ctx);
void remove (EditorContext& ctx);
} // namespace synth_notices
} // namespace glimmerkey::editor
