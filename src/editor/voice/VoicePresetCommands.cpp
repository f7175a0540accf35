/*
 * Carries the voice panel's whole state between a preset file and the live objects. Loading and
 * saving both bundle the processor's engine settings, its input controls and the window's panel
 * state into one set of targets for the preset file code, so a load writes into the objects in
 * use. A load that succeeds then has the voice switch rebuild the panel, and outcomes are told in
 * the roll's banner unless the load is quiet.
 */
#include "editor/voice/VoicePresetCommands.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/MemoryRefusal.h"
#include "editor/EditorServices.h"
#include "editor/voice/VoiceInputSwitch.h"
#include "platform/FileChooserPresenter.h"
#include "platform/PostFromAnyThread.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingVoice.h"
#include "views/voice/presets/VoicePresetFile.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/profile/VoiceProfileStore.h"
#include "voice/recorder/VoiceInputControls.h"

namespace glimmerkey::editor
{
VoicePresetCommands::VoicePresetCommands (EditorContext& context, VoiceInputSwitch& voiceSwitch) : ctx (context), switcher (voiceSwitch) {}

VoicePresetCommands::~VoicePresetCommands() = default;

bool VoicePresetCommands::loadVoicePreset (const juce::File& file, bool quiet)
{
    auto& p = processor::voiceFacet (ctx.processor());
    // The route rows are stored through the switch, which owns the copying into the processor's
    // saved state.
    views::VoicePresetTargets targets { p.voiceEngineSettings(), p.voiceInputControls(), ctx.views.voicePanel,
                                        [this] { switcher.storeVoiceRouteSlots(); } };
    const auto read = views::VoicePresetFile::readFile (file, targets);
    if (! read.ok)
    {
        if (! quiet)
            ctx.views.roll.showWarning ("Could not read preset", file.getFileName());
        return false;
    }
    // Live input is touched only when the preset carried panel state that differs from the current
    // one, so a preset that agrees leaves a running analysis alone.
    if (! quiet && read.hadUi && read.previewMonitor != ctx.views.voicePanel.voiceInputEnabled)
        switcher.setVoiceInputEnabled (read.previewMonitor);
    // Comes after the input change, so the fresh panel is built on the final state. A quiet load
    // needs it too.
    switcher.rebuildVoiceSettingsPanel();
    if (! quiet)
        ctx.views.roll.showWarning ("Preset loaded: " + file.getFileNameWithoutExtension(), "All tabs applied.");
    return true;
}

bool VoicePresetCommands::saveVoicePreset (const juce::File& file)
{
    auto& p = processor::voiceFacet (ctx.processor());
    const views::VoicePresetTargets targets { p.voiceEngineSettings(), p.voiceInputControls(), ctx.views.voicePanel, {} };
    if (! views::VoicePresetFile::writeFile (file, targets))
    {
        // A preset that did not reach the disk is never reported as saved.
        ctx.views.roll.showWarning ("Could not save preset", file.getFullPathName());
        return false;
    }
    ctx.views.roll.showWarning ("Preset saved: " + file.getFileName(), "Everything in the voice panel, one file.");
    return true;
}

void VoicePresetCommands::openSaveVoicePresetChooser()
{
    const auto initial = voice::VoiceProfileStore::voicePresetFolder().getChildFile ("MyVoice.gvp");
    // The window's chooser warns before a file is overwritten when it saves.
    ctx.services.fileChoosers.chooseFile ({ "Save voice preset", initial, "*.gvp", true },
                                          [weak = juce::WeakReference<VoicePresetCommands> (this)] (const juce::File& chosen) {
                                              // The chooser answers later, when this object may be
                                              // gone. An empty file means nothing was chosen.
                                              if (weak == nullptr || chosen == juce::File())
                                                  return;
                                              auto file = chosen;
                                              // The ending is appended, not swapped: "Take.txt"
                                              // becomes "Take.txt.gvp".
                                              if (! file.hasFileExtension ("gvp"))
                                                  file = juce::File (file.getFullPathName() + ".gvp");
                                              weak->saveVoicePreset (file);
                                              // The panel asked from its own button: it is rebuilt once that
                                              // handler has returned.
                                              platform::postFromAnyThread ([weak] {
                                                  // Checked again, because the object may be destroyed
                                                  // between the posting and the run.
                                                  if (weak != nullptr)
                                                      outOfMemory::refusing (weak->ctx.window, [&] { weak->switcher.rebuildVoiceSettingsPanel(); });
                                              });
                                          });
}

void VoicePresetCommands::loadDefaultPresetForFirstWindow()
{
    // Asked before the file is looked for, whether or not a default preset exists.
    if (! processor::voiceFacet (ctx.processor()).takeFirstVoiceWindow())
        return;
    const auto file = voice::VoiceProfileStore::voicePresetFolder().getChildFile ("Default.gvp");
    // A missing or unreadable default is no error here: the result is ignored and nothing is
    // shown.
    if (file.existsAsFile())
        loadVoicePreset (file, true);
}
} // namespace glimmerkey::editor
