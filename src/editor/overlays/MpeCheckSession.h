#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class MpeCheckDialog;

namespace glimmerkey::processor
{
struct MpeCheckResult;
}

namespace glimmerkey::editor
{
struct EditorContext;

/** The window's half of the MPE check: it starts the processor's check of the hosted synth, shows
    the dialog over the whole window while it runs, then the findings with their buttons, and
    answers them (match the bend range, check again, or fall back to pitch-wheel output). */
class MpeCheckSession
{
public:
    explicit MpeCheckSession (EditorContext& context);
    ~MpeCheckSession();

    /** Does nothing without a hosted synth, with an empty name or while a check runs. */
    void startMpeCheck();
    void ensureMpeCheckDialog();
    void closeMpeCheckDialog();
    void showMpeCheckResult (const processor::MpeCheckResult& result, const juce::String& synthName);
    void useMidiPitchWheel();
    /** A hosted synth finished loading: keeps its MPE set-up hint (from the scanner's column for
        it and the output mode) for the check's findings. */
    void synthLoaded();

    MpeCheckDialog* dialog() const noexcept { return checkDialog.get(); }

private:
    void pressed (int buttonIndex);

    EditorContext& ctx;
    std::unique_ptr<MpeCheckDialog> checkDialog;
    juce::StringArray shownButtons;
    int offeredRange = 0;
};
} // namespace glimmerkey::editor
