#pragma once

#include <juce_gui_basics/juce_gui_basics.h>


namespace glimmerkey::editor
{
struct EditorContext;
class VoiceInputSwitch;

/** The window's voice presets: save the whole voice panel to a ".gvp" file (through the save
    chooser, or to a given file), load one (loudly from the panel, quietly for "Default.gvp" when
    the first window opens on a processor), and rebuild the panel so every control shows what was
    loaded. */
class VoicePresetCommands
{
public:
    VoicePresetCommands (EditorContext& context, VoiceInputSwitch& voiceSwitch);
    ~VoicePresetCommands();

    /** Reads the preset into the engine, the recorder and the window's voice state. A loud load
        reports in the banner and lets the preset switch live voice input; a quiet one does
        neither. False when the file is not a readable voice preset (nothing is changed). */
    bool loadVoicePreset (const juce::File& file, bool quiet);
    /** Writes the preset and says so in the banner, or says that it could not. */
    bool saveVoicePreset (const juce::File& file);
    /** "Save voice preset", starting at MyVoice.gvp in Voice Presets; ".gvp" is added when missing. */
    void openSaveVoicePresetChooser();
    /** Loads "Default.gvp" from Voice Presets quietly when this is the first window on the processor. */
    void loadDefaultPresetForFirstWindow();

private:
    EditorContext& ctx;
    VoiceInputSwitch& switcher;
    JUCE_DECLARE_WEAK_REFERENCEABLE (VoicePresetCommands)
};
} // namespace glimmerkey::editor
