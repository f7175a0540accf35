#include "editor/bench/EditorBench.h"

#include "files/sketch/TemplateFiles.h"
#include "model/Arrangement.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (EditorFileCommands, OpeningASketchShowsTheDialogOverTheWindowAndAppliesTheChoice)
{
    test::EditorBench bench;
    auto& main = bench.processor().getMainSequence();
    main.addNote ({});
    const auto sketch = bench.folder().getChildFile ("Tune.gk");
    juce::MemoryBlock state;
    bench.processor().getStateInformation (state);
    ASSERT_TRUE (sketch.replaceWithData (state.getData(), state.getSize()));
    main.addNote ({});

    auto& files = bench.parts().files;
    files.sketches.openSketchFile (sketch);
    auto* dialog = files.openDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_EQ (dialog->getBounds(), bench.editor().getLocalBounds());
    EXPECT_EQ (bench.input().componentAt ({ 5, 5 }), dialog);

    // "Add to what's on the roll", then "MIDI only": the file's note lands on top, nothing is bound.
    const auto origin = dialog->getPosition();
    bench.input().click (origin + dialog->toggleBounds (0).getCentre().toInt());
    bench.input().click (origin + dialog->optionBounds (1).getCentre().toInt());
    bench.runPostedMessages();
    EXPECT_EQ (files.openDialog(), nullptr);
    EXPECT_EQ (main.noteCount(), 3);
    EXPECT_EQ (files.sketches.boundSketchPath(), "");
    EXPECT_NE (bench.input().componentAt ({ 5, 5 }), nullptr);
}

TEST (EditorFileCommands, TheTimerAppliesTheDefaultTemplateOnceAndAutosaves)
{
    test::EditorBench bench;
    auto& processor = bench.processor();

    // A template with a pattern of its own, saved as the default.
    {
        GlimmerkeyAudioProcessor source;
        files::FileCommandHost quiet;
        platform::FileChooserPresenter none;
        files::TemplateFiles templates { source, none, quiet };
        source.arrangement().addPattern ("From default", 4.0);
        ASSERT_TRUE (templates.saveTemplateFile (files::TemplateFiles::templatesFolder().getChildFile ("Default.gkt")));
    }

    bench.tick();
    const auto hasDefaultPattern = [&] {
        for (const auto& p : processor.arrangement().patterns())
            if (p->name == "From default")
                return true;
        return false;
    };
    EXPECT_TRUE (hasDefaultPattern());

    // A second window of the same instance does not apply it again.
    processor.arrangement().clearPatterns();
    bench.closeWindow();
    bench.reopenWindow();
    bench.tick();
    EXPECT_FALSE (hasDefaultPattern());

    // Two minutes of ticks later, with a note added, the autosave writes and says so.
    processor.getMainSequence().addNote ({});
    bench.clock().advance (2 * 60000);
    bench.tick();
    const auto written = bench.parts().files.autosave.lastWrittenFile();
    EXPECT_TRUE (written.existsAsFile());
    EXPECT_EQ (written.getParentDirectory(), prefs::Preferences::instance().autosavesFolder());
}
