#include "views/voice/VoiceCalTrigTabs.h"

#include "voice/engine/VoiceEngine.h"
#include "voice/profile/VoiceCalibrator.h"

namespace glimmerkey::views
{
void VoiceCalTab::build (VoiceTabBuild& b)
{
    ctx = &b.ctx;
    b.button (guidedSetup, "START GUIDED SETUP", "Measures your voice: hold each vowel when asked.");
    guidedSetup.onClick = [this] {
        if (calibrator == nullptr)
        {
            ctx->warn ("Guided setup unavailable", "This window has no calibration to run.");
            return;
        }
        if (calibrator->isRunning())
        {
            calibrator->cancel();
            if (turnedInputOn && ctx->setVoiceInputEnabled)
                ctx->setVoiceInputEnabled (false);
            turnedInputOn = false;
            return;
        }
        // A capture that needs the voice switches it on and remembers to switch it off again.
        if (! ctx->state.voiceInputEnabled && ctx->setVoiceInputEnabled)
        {
            ctx->setVoiceInputEnabled (true);
            turnedInputOn = true;
        }
        calibrator->start();
    };
    profiles.build (b, calibrator);
    configureCaption (b.panel, step, {});
    configureCaption (b.panel, instruction, {});
    instruction.setFont (instruction.getFont().withHeight (11.0f));
}

void VoiceCalTab::tick()
{
    profiles.tick();
    if (calibrator == nullptr)
        return;
    const bool running = calibrator->isRunning();
    const juce::String button = running ? "EXIT" : "START GUIDED SETUP";
    if (guidedSetup.getButtonText() != button)
        guidedSetup.setButtonText (button);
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
    auto out = profiles.rows();
    for (auto& row : std::vector<VoicePanelRow> { { "Guided setup", 28, { { &guidedSetup, 0 } } },
                                                  { {}, 22, { { &step, 0 } } },
                                                  { {}, 40, { { &instruction, 0 } } } })
        out.push_back (row);
    return out;
}

std::vector<juce::Component*> VoiceCalTab::controls()
{
    auto out = profiles.controls();
    out.insert (out.end(), { &guidedSetup, &step, &instruction });
    return out;
}

void VoiceTrigTab::build (VoiceTabBuild& b)
{
    auto& s = b.ctx.engine.settings;
    b.toggle (active, "Triggers active", s.triggersActive.load(),
              "Master switch for voice triggers. Off, nothing here listens or fires; your sung notes are untouched either way.");
    active.onClick = [this, &s] {
        s.triggersActive.exchange (active.getToggleState());
        notice.setVisible (! active.getToggleState() && active.isVisible());
    };
    b.combo (identitySpeed, { "Fastest - may jump a frame", "Balanced", "Accurate - waits when unsure" }, 1,
             juce::jlimit (1, 3, s.trigWait.load()),
             "How long identity waits after a hit opens. Faster leans harder on the learned velocity bloom and judges the "
             "shape on fewer frames; Accurate is steadiest.");
    identitySpeed.onChange = [this, &s] {
        const int id = identitySpeed.getSelectedId();
        s.trigWait.exchange (id <= 0 ? 1 : juce::jlimit (1, 3, id));
    };
    configureCaption (b.panel, notice, "Triggers are off.");
    notice.setColour (juce::Label::textColourId, juce::Colour (0xff64748b));
}

std::vector<VoicePanelRow> VoiceTrigTab::rows()
{
    return { { {}, 22, { { &active, 0 } } }, { {}, 24, { { &identitySpeed, 0 } } }, { {}, 22, { { &notice, 0 } } } };
}

std::vector<juce::Component*> VoiceTrigTab::controls() { return { &active, &identitySpeed, &notice }; }
} // namespace glimmerkey::views
