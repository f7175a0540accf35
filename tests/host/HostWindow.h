// The window the test host shows a plug-in's editor in.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::testhost
{
/** A top-level window holding the plug-in's editor, as a DAW opens one: at the editor's size,
    with the desktop's own title bar, following the editor when it changes size. It can be
    resized: JUCE's VST3 editor asks the plug-in what size it takes, so a plug-in that keeps its
    size keeps it. Owns the editor; the close button calls `onClose`, which must not delete it. */
class HostWindow final : public juce::DocumentWindow
{
public:
    HostWindow (const juce::String& title, juce::AudioProcessorEditor* editor, std::function<void()> onClose);

    void closeButtonPressed() override;

private:
    std::function<void()> closed;
};
} // namespace glimmerkey::testhost
