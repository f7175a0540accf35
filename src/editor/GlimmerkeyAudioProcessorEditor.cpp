#include "editor/GlimmerkeyAudioProcessorEditor.h"

#include "editor/overlays/PillCallout.h"
#include "editor/report/WindowReport.h"
#include "processor/WindowFacingProcessor.h"

#include <new>

using glimmerkey::editor::DefaultEditorServices;
using glimmerkey::editor::EditorServices;

GlimmerkeyAudioProcessorEditor::GlimmerkeyAudioProcessorEditor (juce::AudioProcessor& framework,
                                                                glimmerkey::processor::WindowFacingProcessor& p)
    : GlimmerkeyAudioProcessorEditor (framework, std::make_unique<DefaultEditorServices> (p), nullptr)
{
}

GlimmerkeyAudioProcessorEditor::GlimmerkeyAudioProcessorEditor (juce::AudioProcessor& framework, const EditorServices& given)
    : GlimmerkeyAudioProcessorEditor (framework, nullptr, &given)
{
}

// Exactly one of `own` and `given` supplies the services.
GlimmerkeyAudioProcessorEditor::GlimmerkeyAudioProcessorEditor (juce::AudioProcessor& framework,
                                                                std::unique_ptr<DefaultEditorServices> own,
                                                                const EditorServices* given)
    : juce::AudioProcessorEditor (framework),
      ownServices (std::move (own)),
      services (ownServices != nullptr ? ownServices->services() : *given),
      views (services.processor.getMainSequence(), services)
{
    lifetime.open();
    if (ownServices != nullptr)
        ownServices->setToastSink (nullptr);
}

GlimmerkeyAudioProcessorEditor::~GlimmerkeyAudioProcessorEditor()
{
    lifetime.close();
}

void GlimmerkeyAudioProcessorEditor::paint (juce::Graphics& g)
{
    parts.painter.paint (g);
}

void GlimmerkeyAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    parts.painter.paintOverChildren (g);
}

void GlimmerkeyAudioProcessorEditor::resized()
{
    parts.layout.run();
}

void GlimmerkeyAudioProcessorEditor::mouseMove (const juce::MouseEvent& e)
{
    auto& header = state.header;
    const bool over = header.brandBounds.contains (e.position);
    if (over == header.brandHover)
        return;
    header.brandHover = over;
    setMouseCursor (over ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void GlimmerkeyAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    if (parts.quickStart.isShowing())
        return parts.quickStart.click (e.position);
    if (! state.overlays.calloutCloseBounds.isEmpty() && state.overlays.calloutCloseBounds.contains (e.position))
        return glimmerkey::editor::PillCallout::dismiss (context);
    if (state.header.brandBounds.contains (e.position))
        juce::URL ("https://glimmerkey.example/").launchInDefaultBrowser();
}

bool GlimmerkeyAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // A roll key typed while the keyboard rests on the editor goes to the roll first, as it
    // would with the roll focused.
    try
    {
        return parts.frame.passRestingKey (key) || parts.keys.keyPressed (key);
    }
    catch (const std::bad_alloc&)
    {
        views.roll.refuseForLackOfMemory();
        return true;
    }
}

bool GlimmerkeyAudioProcessorEditor::keyStateChanged (bool isKeyDown)
{
    return parts.keys.keyStateChanged (isKeyDown);
}

void GlimmerkeyAudioProcessorEditor::setScaleFactor (float newScale)
{
    parts.frame.setScaleFactor (newScale);
    juce::AudioProcessorEditor::setScaleFactor (newScale);
}

void GlimmerkeyAudioProcessorEditor::updateSynthTabLabel (const juce::String& label)
{
    parts.panels.updateSynthTabLabel (label);
}

void GlimmerkeyAudioProcessorEditor::writeWindowReport()
{
    glimmerkey::editor::WindowReport::write (context, glimmerkey::editor::WindowReport::defaultFile());
}
