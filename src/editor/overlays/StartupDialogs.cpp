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
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "processor/state/ProcessorStateStore.h"
#include "processor/WindowFacingProcessor.h"
#include "uikit/RemoveAndDeleteLater.h"
#include "views/routing/ModeOnboardingDialog.h"

namespace glimmerkey::editor
{
StartupDialogs::StartupDialogs (EditorContext& context) : ctx (context)
{
}

StartupDialogs::~StartupDialogs() = default;

void StartupDialogs::showModeOnboarding()
{
    auto& store = ctx.processor().stateStore();
    if (onboarding != nullptr || store.stateRestored.load() || store.onboardingChoiceReceived.load())
        return;
    onboarding = std::make_unique<ModeOnboardingDialog>();
    auto* editor = &ctx.window;
    auto* context = &ctx;
    onboarding->onChoice = [editor = juce::Component::SafePointer<juce::Component> (editor), context] (int mode) {
        if (editor == nullptr)
            return;
        auto& p = context->processor();
        p.processorSettings().midiOutputMode.exchange (mode);
        auto values = context->views.outputModePill.getValues();
        values.pitchWheel = mode == 1;
        context->views.outputModePill.setValues (values);
        context->relayout();
        p.stateStore().onboardingChoiceReceived.store (true);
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
    ctx.window.repaint();
}

void StartupDialogs::showWhatsNew (bool preferNews)
{
    if (whatsNew != nullptr)
        return;
    whatsNew = std::make_unique<WhatsNewDialog> (preferNews, version, ctx.services.online);
    whatsNew->onClose = [this] { closeWhatsNew(); };
    ctx.window.addAndMakeVisible (*whatsNew);
    whatsNew->setBounds (ctx.window.getLocalBounds());
    whatsNew->toFront (true);
}

void StartupDialogs::closeWhatsNew()
{
    uikit::removeAndDeleteLater (ctx.window, whatsNew);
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
} // namespace glimmerkey::editor
