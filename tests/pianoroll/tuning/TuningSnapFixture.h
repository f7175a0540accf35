#pragma once

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapModal.h"
#include "pianoroll/tuning/TuningSnapState.h"
#include "pianoroll/tuning/TuningSnapping.h"
#include "platform/AppFolders.h"
#include "pianoroll/support/RollBench.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "theory/TuningDefinition.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace glimmerkey::test
{
/** A roll over its own user folder (custom tunings and preferences land there). */
class TuningSnapRoll : public ::testing::Test
{
protected:
    explicit TuningSnapRoll (RollBench::Options options = { 1000, 700 }) : bench (options)
    {
        pianoroll::tuningactions::attachRoll (ctx(), bench.roll());
    }
    // Closed panels and prompts are deleted by posted messages.
    ~TuningSnapRoll() override { runPostedMessages(); }

    const pianoroll::RollContext& ctx() { return bench.roll().context(); }
    pianoroll::TuningSnapState& folder() { return pianoroll::tuningactions::stateOf (ctx()); }
    pianoroll::tuningmodal::ModalLayout layout() { return pianoroll::tuningmodal::layOut (pianoroll::tuningmodal::inputsOf (ctx())); }
    void pressAt (juce::Rectangle<float> box) { bench.input().click (box.getCentre().toInt()); }

    /** The combined list index of a built-in tuning. */
    static int indexOf (const juce::String& name)
    {
        const auto list = theory::builtInTunings();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name)
                return (int) i;
        return -1;
    }

    void chooseTuning (const juce::String& name, int divisions = 12)
    {
        bench.state().grid.edo = divisions;
        folder().tuningIndex = indexOf (name);
        bench.state().grid.tuningSnap = true;
        pianoroll::tuningactions::refreshSnapTuning (ctx());
    }

    int addBent (int key, double start, double from, double to)
    {
        const int id = bench.addNote (key, start, 1.0);
        bench.sequence().insertPitchPoint (id, 0.0, from);
        bench.sequence().insertPitchPoint (id, 1.0, to);
        return id;
    }

    /** Writes a picture into the folder GK_SCREENSHOTS names, for a person reviewing a change. */
    static void keepPicture (const juce::Image& image, const juce::String& name)
    {
        const char* folder = std::getenv ("GK_SCREENSHOTS");
        if (folder == nullptr || *folder == 0)
            return;
        juce::FileOutputStream out (juce::File (juce::String (folder)).getChildFile (name + ".png"));
        if (out.openedOk())
        {
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }

    double firstPoint (int id) { return pianoroll::tuningsnap::firstPointValue (*bench.note (id)); }

    /** Points the user folder at a temporary one for the fixture's lifetime (before the roll). */
    struct UserFolder
    {
        TempFolder temp;
        UserFolder() { platform::AppFolders::overrideRootForTesting (temp.get()); }
        ~UserFolder() { platform::AppFolders::overrideRootForTesting ({}); }
    };

    UserFolder userFolder;
    RollBench bench;
};
} // namespace glimmerkey::test
