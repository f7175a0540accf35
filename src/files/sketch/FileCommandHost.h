#pragma once

#include "platform/JobProgress.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace glimmerkey::files
{
/** What the file commands need of the window: message boxes, the roll's toast and banner, the
    hosted plug-in's view and the open-sketch dialog. The editor gives the real ones; headless code
    and tests use these do-nothing forms or a fake that records. Message thread. */
class FileCommandHost
{
public:
    virtual ~FileCommandHost() = default;

    /** An asynchronous warning box titled with the command's name. */
    virtual void showWarningBox (const juce::String& title, const juce::String& text) { juce::ignoreUnused (title, text); }
    /** An asynchronous information box. */
    virtual void showInfoBox (const juce::String& title, const juce::String& text) { juce::ignoreUnused (title, text); }
    /** The roll's toast. */
    virtual void showToast (const juce::String& text, int durationMs) { juce::ignoreUnused (text, durationMs); }
    /** The roll's two-line banner. */
    virtual void showBanner (const juce::String& title, const juce::String& detail) { juce::ignoreUnused (title, detail); }
    /** The name of the hosted synth plug-in; empty when none is loaded. */
    virtual juce::String loadedSynthName() const { return {}; }
    /** The hosted plug-in's own window is hidden while a dialog covers the editor. */
    virtual void hidePluginView() {}
    virtual void restorePluginView() {}
    /** The notes or the whole state changed: the roll and the editor repaint. */
    virtual void repaintAll() {}
    /** Work of a command running away from the message thread ("Reading big.gk…"); empty
        when it is over. The window shows it in its status line once it has lasted a moment, so
        quick work does not flicker. */
    virtual void showProgress (const juce::String& text) { juce::ignoreUnused (text); }
    /** The same for a job that tells how far it got and may be cancelled (Esc): the status line
        shows its percentage and how to cancel it. */
    virtual void showJobProgress (const juce::String& text, std::shared_ptr<platform::JobProgress> job)
    {
        juce::ignoreUnused (job);
        showProgress (text);
    }
    /** Cancelled work is over and changed nothing: the status line says so for a moment. */
    virtual void showJobCancelled (const juce::String& text) { juce::ignoreUnused (text); }

    /** The open dialog's answer: 0 cancel, 1 Everything, 2 MIDI only, 3 Synth only, with its two
        toggles as they stood at the choice. */
    struct OpenChoice
    {
        int choice = 0;
        bool addToRoll = false;
        bool keepLook = false;
    };
    using OpenChoiceHandler = std::function<void (OpenChoice)>;

    /** Shows the open-sketch dialog for `sketchName` over the editor; `handler` runs once with the
        user's choice. Without a window the answer is "cancel". */
    virtual void showSketchOpenDialog (const juce::String& sketchName, OpenChoiceHandler handler)
    {
        juce::ignoreUnused (sketchName);
        if (handler)
            handler ({});
    }
};
} // namespace glimmerkey::files
