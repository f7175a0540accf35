#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::processor
{
class WindowFacingSketch;
}
namespace glimmerkey::platform
{
class FileChooserPresenter;
}

namespace glimmerkey::files
{
class FileCommandHost;

/** Templates (".gkt"): the saved state as readable XML without the main notes, trigger cues and
    CC lanes. Applying one takes everything it holds but keeps the instance's notes, cues and lanes.
    "Default.gkt" is applied once to a fresh, empty instance when its first editor opens.

    Owned by the editor; chooser answers arriving after it is gone do nothing. Message thread. */
class TemplateFiles
{
public:
    TemplateFiles (processor::WindowFacingSketch& sketch, platform::FileChooserPresenter& choosers, FileCommandHost& host);
    ~TemplateFiles();

    /** Documents/"Glimmerkey Templates", created when missing. */
    static juce::File templatesFolder();

    /** Shows the "Open Template" chooser and applies the chosen file. */
    void openTemplate();
    /** Shows the "Save Template" chooser and writes the chosen file. */
    void saveTemplate();
    /** Writes the current state as a template; false (after a box) when it failed. */
    bool saveTemplateFile (juce::File file);
    /** Applies a template; false when the file is not one (nothing changes then). */
    bool applyTemplateState (const juce::File& file, bool quiet);

    /** The first editor of a fresh instance with no notes applies "Default.gkt" quietly. Returns
        whether it did. `firstEditor` is the processor's flag, taken once per instance. */
    bool applyDefaultTemplateIfFresh (bool firstEditor);

    /** Largest template file read (a state with every pattern's notes stays far below it). */
    static constexpr juce::int64 maxTemplateBytes = 256 * 1024 * 1024;

private:
    processor::WindowFacingSketch& sketch;
    platform::FileChooserPresenter& choosers;
    FileCommandHost& host;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TemplateFiles)
};
} // namespace glimmerkey::files
