#include "editor/overlays/StartupDialogs.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/PostedJob.h"
#include "editor/news/WhatsNewDialog.h"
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
    if (onboarding != nullptr || sketch.stateWasRestored() || sketch.onboardingChoiceReceived())
        return;
    onboarding = std::make_unique<ModeOnboardingDialog> (ctx.services.preferences, ctx.services.themes);
    auto* editor = &ctx.window;
    auto* context = &ctx;
    onboarding->onChoose = [editor = juce::Component::SafePointer<juce::Component> (editor), context] (int mode) {
        if (editor == nullptr)
            return;
        auto& p = context->processor();
        processor::settingsFacet (p).processorSettings().midiOutputMode.exchange (mode == 1 ? 1 : 0);
        // The pill takes every value from the processor again: the bend range differs by mode.
        TickContext now { *context, false, context->services.clock.nowMs(), context->services.clock.nowSeconds() };
        HeaderTickSteps::outputModePill (now);
        context->relayout();
        processor::sketchFacet (p).markOnboardingChoiceReceived();
        postWhileAlive (context->window, [context] (juce::AudioProcessorEditor&) {
            context->parts.startup.closeModeOnboarding();
        });
    };
    ctx.window.addAndMakeVisible (*onboarding);
    onboarding->setBounds (ctx.window.getLocalBounds());
    onboarding->toFront (true);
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
    whatsNew->onClose = [this] { closeWhatsNew(); };
    ctx.window.addAndMakeVisible (*whatsNew);
    whatsNew->setBounds (ctx.window.getLocalBounds());
    whatsNew->toFront (true);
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
    if (state.whatsNewHandled || tick.nowMs - state.openedAtMs < 1400 || isModalDialogOpen() || ! prefs.showWhatsNewOnStartup)
        return;

    const int unseenNews = ctx.services.online.news.unseenCount();
    if (prefs.firstRun)
    {
        rememberWhatsNewVersion (version, prefs);
        state.whatsNewHandled = true;
        return;
    }
    if (unseenNews > 0 || prefs.lastSeenWhatsNewVersion != version)
    {
        state.whatsNewHandled = true;
        rememberWhatsNewVersion (version, prefs);
        showWhatsNew (unseenNews > 0);
    }
}

void StartupDialogs::considerHelpCard (TickContext& tick)
{
    if (tick.nowMs - ctx.state.openedAtMs < 1400 || isModalDialogOpen())
        return;
    pianoroll::helpcard::openIfPending (ctx.views.roll.context());
}
} // namespace glimmerkey::editor
