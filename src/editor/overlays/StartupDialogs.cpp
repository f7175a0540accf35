/*
 * Opens and closes the dialogs an editor window may show early on: the mode question, the
 * settings-reset notice and the news dialog, plus the roll's help card. The consider methods take
 * a tick and wait until the window has been open for 1400 ms with no modal dialog up. Each dialog
 * opened here is followed by keepNoticeInFront, so the notice is not left covered, and closing one
 * returns the keyboard to the roll.
 */
#include "editor/overlays/StartupDialogs.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/PostedJob.h"
#include "editor/news/WhatsNewDialog.h"
#include "editor/notices/SettingsResetNotice.h"
#include "editor/services/NewsFeed.h"
#include "editor/services/OnlineServices.h"
#include "editor/timer/TickStep.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/panels/HelpCard.h"
#include "platform/TimeSource.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "uikit/RemoveAndDeleteLater.h"
#include "views/routing/ModeOnboardingDialog.h"
#include "editor/header/HeaderTickSteps.h"
#include "editor/timer/TickStep.h"
#include "platform/TimeSource.h"

namespace glimmerkey::editor
{
StartupDialogs::StartupDialogs (EditorContext& context) : ctx (context)
{
}

StartupDialogs::~StartupDialogs() = default;

void StartupDialogs::showModeOnboarding()
{
    const auto& sketch = processor::sketchFacet (ctx.processor());
    // Asked only for a sketch that has neither restored state nor an answer, and not while the
    // question is already up.
    if (onboarding != nullptr || sketch.stateWasRestored() || sketch.onboardingChoiceReceived())
        return;
    onboarding = std::make_unique<ModeOnboardingDialog> (ctx.services.preferences, ctx.services.themes);
    auto* editor = &ctx.window;
    auto* context = &ctx;
    // The SafePointer becomes null when the window is deleted, so a late answer returns before it
    // touches the context.
    onboarding->onChoose = [editor = juce::Component::SafePointer<juce::Component> (editor), context] (int mode) {
        if (editor == nullptr)
            return;
        auto& p = context->processor();
        // Stored before the pill step below, which reads it back from the processor. Every answer
        // other than 1 is stored as 0.
        processor::settingsFacet (p).processorSettings().midiOutputMode.exchange (mode == 1 ? 1 : 0);
        // The pill takes every value from the processor again: the bend range differs by mode.
        TickContext now { *context, false, context->services.clock.nowMs(), context->services.clock.nowSeconds() };
        HeaderTickSteps::outputModePill (now);
        context->relayout();
        processor::sketchFacet (p).markOnboardingChoiceReceived();
        // The answer is part of what is kept (the stand-alone app writes its state on a change):
        // MPE, the mode a new sketch has, changes no value.
        processor::sketchFacet (p).markStateChanged();
        // This callback belongs to the dialog being closed, so the close is posted and runs after
        // the callback has returned.
        postWhileAlive (context->window, [context] (juce::AudioProcessorEditor&) {
            context->parts.startup.closeModeOnboarding();
        });
    };
    ctx.window.addAndMakeVisible (*onboarding);
    onboarding->setBounds (ctx.window.getLocalBounds());
    onboarding->toFront (true);
    keepNoticeInFront();
}

void StartupDialogs::showSettingsReset (const juce::String& detail)
{
    // A notice still up is taken down first, so a second call replaces it instead of stacking
    // another.
    uikit::removeAndDeleteLater (ctx.window, notice);
    notice = std::make_unique<SettingsResetNotice> (detail, ctx.services.preferences.uiScaleFactor());
    auto* context = &ctx;
    notice->onRead = [context] {
        postWhileAlive (context->window, [context] (juce::AudioProcessorEditor&) {
            auto& startup = context->parts.startup;
            uikit::removeAndDeleteLater (context->window, startup.notice);
            startup.giveKeysBackToTheRoll();
            context->window.repaint();
        });
    };
    ctx.window.addAndMakeVisible (*notice);
    keepNoticeInFront();
}

void StartupDialogs::keepNoticeInFront()
{
    if (notice == nullptr)
        return;
    // Placed again on every call, so it fits the window's present size and scale before the
    // overlap is tested.
    notice->setBounds (SettingsResetNotice::boundsIn (ctx.window.getLocalBounds(), ctx.services.preferences.uiScaleFactor()));
    // Whatever opened after it and covers it goes behind it (the window's corner grip, which keeps
    // to its corner, may stay above).
    auto& window = ctx.window;
    // Children with a higher index are drawn on top, so only those after the notice can cover it.
    // One visible overlap is enough: toFront moves the notice past them all, and false leaves the
    // keyboard focus where it is.
    for (int i = window.getIndexOfChildComponent (notice.get()) + 1; i < window.getNumChildComponents(); ++i)
        if (auto* above = window.getChildComponent (i); above->isVisible() && above->getBounds().intersects (notice->getBounds()))
        {
            notice->toFront (false);
            return;
        }
}

void StartupDialogs::closeModeOnboarding()
{
    uikit::removeAndDeleteLater (ctx.window, onboarding);
    giveKeysBackToTheRoll();
    ctx.window.repaint();
}

void StartupDialogs::giveKeysBackToTheRoll()
{
    // The dialog had the keyboard; once it goes nothing in the window would, and keys such as F11
    // and Space would end at the top-level window that does not know them.
    if (ctx.views.roll.isShowing())
        ctx.views.roll.grabKeyboardFocus();
}

void StartupDialogs::showWhatsNew (bool preferNews)
{
    if (whatsNew != nullptr)
        return;
    whatsNew = std::make_unique<WhatsNewDialog> (preferNews, version, ctx.services.online, ctx.services.preferences,
                                                ctx.services.themes);
    // The dialog is still running this callback when closeWhatsNew starts, which is why the
    // removal there is a deferred delete and not a plain reset.
    whatsNew->onClose = [this] { closeWhatsNew(); };
    ctx.window.addAndMakeVisible (*whatsNew);
    whatsNew->setBounds (ctx.window.getLocalBounds());
    whatsNew->toFront (true);
    keepNoticeInFront();
}

void StartupDialogs::closeWhatsNew()
{
    uikit::removeAndDeleteLater (ctx.window, whatsNew);
    giveKeysBackToTheRoll();
    ctx.window.repaint();
}

void StartupDialogs::considerWhatsNew (TickContext& tick)
{
    auto& state = ctx.state;
    auto& prefs = ctx.services.preferences;
    // Returning here does not set whatsNewHandled, so a later tick tries again once the delay is
    // over or the other dialog has closed. A window opened at 10000 ms is first considered at
    // 11400.
    if (state.whatsNewHandled || tick.nowMs - state.openedAtMs < 1400 || isModalDialogOpen() || ! prefs.showWhatsNewOnStartup)
        return;

    const int unseenNews = ctx.services.online.news.unseenCount();
    // A first run has no earlier version to compare with, so the current one is recorded as seen
    // and nothing opens.
    if (prefs.firstRun)
    {
        rememberWhatsNewVersion (version, prefs);
        state.whatsNewHandled = true;
        return;
    }
    // Either reason opens the dialog, and unseen news decides which side it prefers. When neither
    // holds, the handled flag stays false, so news that arrives later can still open it.
    if (unseenNews > 0 || prefs.lastSeenWhatsNewVersion != version)
    {
        // Set before the dialog opens, so the following ticks do not consider it again after it is
        // closed.
        state.whatsNewHandled = true;
        rememberWhatsNewVersion (version, prefs);
        showWhatsNew (unseenNews > 0);
    }
}

void StartupDialogs::considerHelpCard (TickContext& tick)
{
    if (tick.nowMs - ctx.state.openedAtMs < 1400 || isModalDialogOpen())
        return;
    // No flag is kept here: the call is repeated on each tick that passes the test, and
    // openIfPending decides whether there is a card to open.
    pianoroll::helpcard::openIfPending (ctx.views.roll.context());
}
} // namespace glimmerkey::editor
