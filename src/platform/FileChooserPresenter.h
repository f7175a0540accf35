#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace glimmerkey::platform
{
/** Asks the user for a file. The window shows the system's chooser; headless code and tests use
    this form, which answers at once as if the user cancelled, or a fake that answers with a file. */
class FileChooserPresenter
{
public:
    struct Request
    {
        juce::String title;
        juce::File startingPoint;
        juce::String patterns;     ///< e.g. "*.mid;*.midi"; empty for any file
        bool forSaving = false;
        bool forFolders = false;
        /** Files or folders (a plug-in bundle is a folder here). */
        bool filesAndFolders = false;
    };

    /** Called once on the message thread with the chosen file, or a default juce::File when the
        user cancelled. Whatever the callback touches must be checked to still exist (the window
        may have closed meanwhile). */
    using Answer = std::function<void (const juce::File&)>;

    virtual ~FileChooserPresenter() = default;

    virtual void chooseFile (const Request& request, Answer answer)
    {
        juce::ignoreUnused (request);
        if (answer)
            answer (juce::File());
    }
};
} // namespace glimmerkey::platform
