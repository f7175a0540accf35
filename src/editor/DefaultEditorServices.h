#pragma once

#include "editor/EditorServices.h"
#include "editor/SystemFileChooserPresenter.h"
#include "platform/ThreadPoolJobRegistry.h"
#include "platform/TimeSource.h"
#include "platform/ToastSink.h"

namespace glimmerkey::editor
{
/** The services of a real window: the process-wide preferences, themes and shortcuts, the
    system's clocks and file chooser, a job pool, and a toast sink that the window's toast view
    replaces when it exists. */
class DefaultEditorServices
{
public:
    explicit DefaultEditorServices (processor::WindowFacingProcessor& processor);

    const EditorServices& services() const noexcept { return all; }

    /** Sends the toasts to the window's toast view from now on (null: back to dropping them). */
    void setToastSink (platform::ToastSink* sink) noexcept { toastSink.target = sink; }

private:
    /** Forwards to the window's toast view once it exists. */
    struct ForwardingToastSink : platform::ToastSink
    {
        platform::ToastSink* target = nullptr;
        void showToast (const juce::String& text, int durationMs) override
        {
            if (target != nullptr)
                target->showToast (text, durationMs);
        }
    };

    platform::TimeSource clock;
    ForwardingToastSink toastSink;
    SystemFileChooserPresenter fileChoosers;
    platform::ThreadPoolJobRegistry jobs;
    EditorServices all;
};
} // namespace glimmerkey::editor
