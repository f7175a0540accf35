#include "editor/files/EditorFileCommands.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/timer/TickStep.h"
#include "editor/timer/TickStepRegistry.h"
#include "editor/core/EditorParts.h"
#include "platform/TimeSource.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacingProcessor.h"

namespace glimmerkey::editor
{
namespace
{
using WorkLine = EditorState::Progress;

void takeLineFromUnderneath (WorkLine& line, std::uint32_t nowMs)
{
    if (line.underneath.empty())
    {
        line.text = {};
        line.job = nullptr;
        line.fromRoll = false;
        line.sinceMs = nowMs;
        return;
    }
    auto waiting = std::move (line.underneath.back());
    line.underneath.pop_back();
    line.text = waiting.text;
    line.job = std::move (waiting.job);
    line.fromRoll = waiting.fromRoll;
    line.sinceMs = waiting.sinceMs;
}

/** The file commands (open, save) and the roll's long commands (a removal) share the status
    line and run side by side. A work that starts while another shows takes the line, and the one
    it covered waits underneath; when a work ends, the line goes back to the newest one still
    waiting, so a removal that outlives a save keeps its text and Esc still cancels it. The file
    commands end their line without naming their job (they run one at a time); the roll's end
    names its job. */
void showWorkLine (WorkLine& line, const juce::String& text, std::shared_ptr<platform::JobProgress> job, bool fromRoll,
                   std::uint32_t nowMs)
{
    if (text.isEmpty())
    {
        const bool endsTheShownLine = line.text.isNotEmpty() && line.fromRoll == fromRoll && (! fromRoll || job == nullptr || line.job == job);
        if (endsTheShownLine)
        {
            takeLineFromUnderneath (line, nowMs);
            return;
        }
        // The ending work was covered by another one: it only leaves the queue.
        for (auto it = line.underneath.begin(); it != line.underneath.end(); ++it)
            if (it->fromRoll == fromRoll && (! fromRoll || job == nullptr || it->job == job))
            {
                line.underneath.erase (it);
                break;
            }
        return;
    }

    // The next step of the same work (a read, then the state's read) keeps its start, so work
    // that has shown stays shown.
    const bool sameWork = line.text.isNotEmpty() && line.fromRoll == fromRoll && (! fromRoll || line.job == job);
    if (line.text.isEmpty())
        line.sinceMs = nowMs;
    else if (! sameWork)
        line.underneath.push_back ({ line.text, line.job, line.sinceMs, line.fromRoll });
    line.text = text;
    line.job = std::move (job);
    line.fromRoll = fromRoll;
    line.outcome = {};
}

ScanPathsMenu::Actions scanPathsActions (EditorContext& ctx, ScanFolderCommand& folders)
{
    ScanPathsMenu::Actions actions;
    actions.chooseFolder = [&folders] { folders.chooseFolder(); };
    actions.offerDeepScan = [&ctx] {
        ctx.views.synthView.confirmDeepScan();
        ctx.views.synthView.repaint();
    };
    actions.reattachEditor = [&ctx] {
        const auto name = ctx.processor().hostedSynthInstanceName();
        if (! name.has_value())
            return;
        ctx.views.synthView.reattachEditor (*name);
    };
    return actions;
}
} // namespace

EditorFileCommands::EditorFileCommands (EditorContext& context)
    : sketches (context.processor(), context.services.preferences, context.services.fileChoosers, *this, context.services.jobs),
      autosave (sketches, context.processor(), context.services.preferences, context.services.clock, *this),
      templates (context.processor(), context.services.fileChoosers, *this),
      notes (context.processor(), context.processor(), context.services.preferences, context.services.fileChoosers, *this),
      audio (context),
      scanAudio (context, audio),
      scanFolders (context.services.preferences, context.services.fileChoosers, context.views.synthView),
      scanPaths (context.services.preferences, scanPathsActions (context, scanFolders)),
      ctx (context)
{
}

EditorFileCommands::~EditorFileCommands()
{
    if (dialog != nullptr)
        ctx.window.removeChildComponent (dialog.get());
}

void EditorFileCommands::registerTickStep()
{
    // Early in the tick, and on the first tick too: the default template must be in place before
    // the window's first sync of the notes.
    TickStepRegistry::instance().add ({ 9.5, "fileCommands", [] (TickContext& t) { t.ctx.parts.files.tick (t); }, true });
}

void EditorFileCommands::tick (const TickContext& t)
{
    if (t.firstTick)
    {
        const bool firstEditor = ctx.processor().takeDefaultTemplateTurn();
        templates.applyDefaultTemplateIfFresh (firstEditor);
    }
    autosave.tick();
}

void EditorFileCommands::showWarningBox (const juce::String& title, const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, text);
}

void EditorFileCommands::showInfoBox (const juce::String& title, const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, title, text);
}

void EditorFileCommands::showToast (const juce::String& text, int durationMs)
{
    ctx.views.roll.showToast (text, durationMs);
}

void EditorFileCommands::showBanner (const juce::String& title, const juce::String& detail)
{
    ctx.views.roll.showWarning (title, detail);
}

juce::String EditorFileCommands::loadedSynthName() const
{
    return ctx.processor().hostedSynthName();
}

void EditorFileCommands::hidePluginView()
{
    ctx.views.synthView.hidePluginView();
}

void EditorFileCommands::restorePluginView()
{
    ctx.views.synthView.restorePluginView();
}

void EditorFileCommands::repaintAll()
{
    ctx.views.roll.repaint();
    ctx.window.repaint();
}

void EditorFileCommands::showProgress (const juce::String& text)
{
    showJobProgress (text, nullptr);
}

void EditorFileCommands::showJobProgress (const juce::String& text, std::shared_ptr<platform::JobProgress> job)
{
    showWorkLine (ctx.state.progress, text, std::move (job), false, ctx.services.clock.nowMs());
}

void EditorFileCommands::showRollJob (const juce::String& text, std::shared_ptr<platform::JobProgress> job)
{
    showWorkLine (ctx.state.progress, text, std::move (job), true, ctx.services.clock.nowMs());
}

void EditorFileCommands::showJobCancelled (const juce::String& text)
{
    auto& progress = ctx.state.progress;
    progress.outcome = text;
    progress.outcomeSinceMs = ctx.services.clock.nowMs();
}

bool EditorFileCommands::cancelRunningJob()
{
    return ctx.state.progress.cancel();
}

void EditorFileCommands::showSketchOpenDialog (const juce::String& sketchName, OpenChoiceHandler handler)
{
    if (dialog != nullptr)
        ctx.window.removeChildComponent (dialog.get());
    dialog = std::make_unique<SketchOpenDialog> (sketchName, ctx.services.themes, ctx.scale());
    dialog->onChoice = [this, handler = std::move (handler)] (int choice) {
        const OpenChoice answer { choice, dialog->addToRoll, dialog->keepLook };
        // The choice arrives inside one of the dialog's own events: it is taken off the window now
        // and deleted once that event is over.
        ctx.window.removeChildComponent (dialog.get());
        juce::MessageManager::callAsync ([doomed = std::shared_ptr<SketchOpenDialog> (dialog.release())] {});
        handler (answer);
    };
    ctx.window.addAndMakeVisible (*dialog);
    dialog->setBounds (ctx.window.getLocalBounds());
    dialog->toFront (dialog->isShowing());
}
} // namespace glimmerkey::editor
