#include "views/voice/VoiceCalTrigTabs.h"

#include "voice/engine/VoiceEngine.h"
#include "voice/profile/VoiceCalibrator.h"

namespace glimmerkey::views
{
void VoiceCalTab::build (VoiceTabBuild& b)
{
    ctx = &b.ctx;
    b.button (guidedSetup, "START GUIDED SETUP", "Walks the three measurements in order, one step at a time. Every take applies itself; nothing else to "
                                                      "decide until it is done.");
    setup = std::make_unique<GuidedSetupPanel> (b);
    guidedSetup.onClick = [this] { setup->toggleRunning(); };
    profiles.build (b, calibrator);
    // The profile row's RESET brings the whole tab back to its first look, the guided setup too.
    profiles.onReset = [this] { setup->reset(); };
    configureCaption (b.panel, step, {});
    configureCaption (b.panel, instruction, {});
    instruction.setFont (instruction.getFont().withHeight (11.0f));
}

void VoiceCalTab::tick()
{
    profiles.tick();
    if (setup != nullptr)
    {
        setup->tick();
        const juce::String button = setup->setup().isRunning() ? "EXIT" : "START GUIDED SETUP";
        if (guidedSetup.getButtonText() != button)
            guidedSetup.setButtonText (button);
    }
    if (calibrator == nullptr)
        return;
    const bool running = calibrator->isRunning();
    const auto stepText = running ? calibrator->stepText() : juce::String();
    if (step.getText() != stepText)
        step.setText (stepText, juce::dontSendNotification);
    const auto instructionText = running ? calibrator->instructionText() : juce::String();
    if (instruction.getText() != instructionText)
        instruction.setText (instructionText, juce::dontSendNotification);
    if (! running && turnedInputOn && ctx->setVoiceInputEnabled)
    {
        ctx->setVoiceInputEnabled (false);
        turnedInputOn = false;
    }
}

std::vector<VoicePanelRow> VoiceCalTab::rows()
{
    // The guided setup's button centred over its stages, the profile row 8 below them.
    VoicePanelRow start { {}, 28, { { &guidedSetup, 230 } } };
    start.centred = true;
    start.gapAfter = 8;
    std::vector<VoicePanelRow> r { start };
    if (setup != nullptr)
        for (auto& row : setup->rows())
            r.push_back (row);
    r.back().gapAfter = 8;
    for (auto& row : profiles.rows())
        r.push_back (row);
    r.push_back ({ {}, 22, { { &step, 0 } } });
    r.push_back ({ {}, 40, { { &instruction, 0 } } });
    return r;
}

std::vector<juce::Component*> VoiceCalTab::controls()
{
    auto c = profiles.controls();
    c.insert (c.end(), { &guidedSetup, &step, &instruction });
    if (setup != nullptr)
        for (auto* part : setup->controls())
            c.push_back (part);
    return c;
}

} // namespace glimmerkey::views
