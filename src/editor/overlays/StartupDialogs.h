#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ModeOnboardingDialog;

namespace glimmerkey::editor
{
struct EditorContext;
struct TickContext;
class SettingsResetNotice;
class WhatsNewDialog;

/** The two dialogs the window opens by itself: the output-mode onboarding of a new instance and
    the what's-new dialog of a new version, each in an owned slot over the whole window; and the
    notice of settings that had to be reset, in front of them. */
class StartupDialogs
{
public:
    static constexpr const char* version = "0.9.10.1";

    explicit StartupDialogs (EditorContext& context);
    ~StartupDialogs();

    void showModeOnboarding();
    void closeModeOnboarding();
    /** Opens the what's-new dialog (nothing when it is open): on News when `preferNews` is set
        and there is news, else on Release Notes. */
    void showWhatsNew (bool preferNews);
    void closeWhatsNew();
    /** The timer's step: the what's-new decision, once per window, not before 1400 ms: quiet on
        the first run, else open when news is unseen or the version is new since last shown. */
    void considerWhatsNew (TickContext& tick);
    /** The timer's step: the roll's help card opens by itself once per process, not before
        1400 ms and not over one of the two dialogs. */
    void considerHelpCard (TickContext& tick);

    /** Shows "Some settings were reset" with what was reset (a new problem replaces the text of
        a notice still up). */
    void showSettingsReset (const juce::String& detail);
    /** The timer's step: the notice stays in front of every dialog opened after it, and at the
        foot of the window as it is resized. */
    void keepNoticeInFront();
    SettingsResetNotice* settingsNotice() const noexcept { return notice.get(); }

    bool isModalDialogOpen() const noexcept { return onboarding != nullptr || whatsNew != nullptr; }
    ModeOnboardingDialog* onboardingDialog() const noexcept { return onboarding.get(); }
    WhatsNewDialog* whatsNewDialog() const noexcept { return whatsNew.get(); }

private:
    void giveKeysBackToTheRoll();
    EditorContext& ctx;
    std::unique_ptr<ModeOnboardingDialog> onboarding;
    std::unique_ptr<WhatsNewDialog> whatsNew;
    std::unique_ptr<SettingsResetNotice> notice;
};
} // namespace glimmerkey::editor
