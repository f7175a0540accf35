#include "editor/SystemFileChooserPresenter.h"

#include "editor/frame/KeyboardReturn.h"

namespace glimmerkey::editor
{
void SystemFileChooserPresenter::chooseFile (const Request& request, Answer answer)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    int flags = request.forSaving ? Flags::saveMode | Flags::warnAboutOverwriting : Flags::openMode;
    flags |= request.forFolders ? Flags::canSelectDirectories : Flags::canSelectFiles;
    if (request.filesAndFolders)
        flags |= Flags::canSelectFiles | Flags::canSelectDirectories;

    // Replacing the chooser drops the old one's callback with it. The desktop's own dialogs pick
    // either files or folders, never both: a request for both gets the framework's dialog.
    open = std::make_unique<juce::FileChooser> (request.title, request.startingPoint, request.patterns, ! request.filesAndFolders);
    std::weak_ptr<int> presenterAlive = alive;
    open->launchAsync (flags, [presenterAlive, answer = std::move (answer)] (const juce::FileChooser& chooser) {
        // The desktop's own chooser is a window of another process: the keyboard it had may
        // have fallen to no window when it closed.
        KeyboardReturn::otherProcessWindowClosed();
        if (presenterAlive.expired() || ! answer)
            return;
        answer (chooser.getResult());
    });
}
} // namespace glimmerkey::editor
