/*
 * Declares the owner of one editor at a time, which keeps the scale and the host's GUI extension
 * needed to pass sizes between the two.
 */
#pragma once

#include "clap/ClapPluginTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The processor's editor embedded into a CLAP host's X11 window. Main thread only. */
class ClapEditorHost : private juce::ComponentListener
{
public:
    ClapEditorHost (juce::AudioProcessor& processor, const clapabi::Host* host);
    ~ClapEditorHost() override;

    static bool isApiSupported (const char* api, bool isFloating) noexcept;

    bool create (const char* api, bool isFloating);
    void destroy();
    bool setScale (double scale);
    bool getSize (uint32_t* width, uint32_t* height) const;
    bool canResize() const;
    bool getResizeHints (clapabi::GuiResizeHints* hints) const;
    bool adjustSize (uint32_t* width, uint32_t* height) const;
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (const clapabi::Window* window);
    bool show();
    bool hide();

    bool hasEditor() const noexcept { return editor != nullptr; }

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    juce::AudioProcessor& processor;
    const clapabi::Host* host;
    /* Stays null when the host offers no GUI extension; resize requests are then skipped. */
    const clapabi::HostGui* hostGui = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    /* Host pixels per logical unit, finite and above zero. */
    double scale = 1.0;
    /* True only while setSize is resizing the editor, to stop the change echoing back to the host. */
    bool settingSizeFromHost = false;
};
