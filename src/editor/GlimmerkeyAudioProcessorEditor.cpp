#include "editor/GlimmerkeyAudioProcessorEditor.h"

#include "processor/WindowFacingProcessor.h"

using glimmerkey::editor::DefaultEditorServices;
using glimmerkey::editor::EditorServices;

GlimmerkeyAudioProcessorEditor::GlimmerkeyAudioProcessorEditor (glimmerkey::processor::WindowFacingProcessor& p)
    : GlimmerkeyAudioProcessorEditor (std::make_unique<DefaultEditorServices> (p), nullptr)
{
}

GlimmerkeyAudioProcessorEditor::GlimmerkeyAudioProcessorEditor (const EditorServices& given)
    : GlimmerkeyAudioProcessorEditor (nullptr, &given)
{
}

// Exactly one of `own` and `given` supplies the services.
GlimmerkeyAudioProcessorEditor::GlimmerkeyAudioProcessorEditor (std::unique_ptr<DefaultEditorServices> own,
                                                                const EditorServices* given)
    : juce::AudioProcessorEditor ((own != nullptr ? own->services() : *given).processor.audioProcessor()),
      ownServices (std::move (own)),
      services (ownServices != nullptr ? ownServices->services() : *given)
{
    services.processor.ensureArrangement();
    setResizable (true, true);
    setResizeLimits (640, 400, 4096, 2160);
    setSize (1200, 760);
}

GlimmerkeyAudioProcessorEditor::~GlimmerkeyAudioProcessorEditor() = default;

void GlimmerkeyAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff15171c));
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.setFont (22.0f);
    g.drawText (processor.getName(), getLocalBounds().removeFromTop (60), juce::Justification::centred);
}

void GlimmerkeyAudioProcessorEditor::resized() {}
