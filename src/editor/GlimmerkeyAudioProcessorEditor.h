#pragma once

#include "editor/DefaultEditorServices.h"
#include "editor/EditorServices.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The plug-in window. It sees the processor only through its window-facing interface, and
    everything else through its services. */
class GlimmerkeyAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    /** A window over the processor with the real services (what the plug-in opens). */
    explicit GlimmerkeyAudioProcessorEditor (glimmerkey::processor::WindowFacingProcessor& processor);
    /** A window over the given services (tests pass fakes); they must outlive the window. */
    explicit GlimmerkeyAudioProcessorEditor (const glimmerkey::editor::EditorServices& services);
    ~GlimmerkeyAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    const glimmerkey::editor::EditorServices& getServices() const noexcept { return services; }

private:
    GlimmerkeyAudioProcessorEditor (std::unique_ptr<glimmerkey::editor::DefaultEditorServices> own,
                                    const glimmerkey::editor::EditorServices* given);

    std::unique_ptr<glimmerkey::editor::DefaultEditorServices> ownServices;
    const glimmerkey::editor::EditorServices services;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlimmerkeyAudioProcessorEditor)
};
