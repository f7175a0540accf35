/*
 * Checks how an answer to the scan offset prompt becomes the active layer's offset in beats, and
 * when it must leave that offset alone. The tests use a roll linked to a set with one layer, and
 * either pass a result code and a text to answer or let a modal callback read the prompt's own
 * field. Both ways end in the same atomic offset of the layer's analyzer, which is read back. Code
 * 1 accepts and 0 cancels.
 */
#include "pianoroll/core/RollServices.h"
#include "pianoroll/panels/ScanOffsetPrompt.h"
#include "pianoroll/support/RollBench.h"
#include "spectral/ScanLayerSet.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;

namespace
{
/** A roll whose scan panel has one layer (its file is missing, so nothing is analysed). */
struct OffsetPromptRoll
{
    // Declared before the bench and so destroyed after it: the roll holds a pointer to this set
    // through its services.
    spectral::ScanLayerSet layers;
    test::RollBench bench;

    OffsetPromptRoll()
    {
        layers.addLayer ("/nowhere/take.wav", "Take", 0, false, false);
        pianoroll::RollServices services;
        services.clock = &bench.clock();
        services.scanLayers = &layers;
        bench.roll().linkServices (services);
    }
    double offset() const { return layers.activeLayer()->analyzer->userOffsetBeats.load(); }
};
} // namespace

TEST (ScanOffsetPrompt, TheOffsetIsTheNumberTheTextBeginsWith)
{
    struct Case
    {
        const char* text;
        double beats;
    };
    // Trailing text and an exponent without digits are dropped, so "2e" gives 2. Text with no
    // number gives 0, and results are held within a million either way: "1e7" becomes 1.0e6.
    const Case cases[] = {
        { "-1.5", -1.5 }, { "2 beats", 2.0 },  { "  3.25  ", 3.25 }, { "+4", 4.0 }, { ".5", 0.5 },
        { "1e2", 100.0 }, { "2e", 2.0 },       { "abc", 0.0 },       { "", 0.0 },   { "-", 0.0 },
        { "1e7", 1.0e6 }, { "-5e6", -1.0e6 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        OffsetPromptRoll roll;
        // Starts away from every expected value, so that a 0 for "abc" proves a write and not an
        // untouched offset.
        roll.layers.activeLayer()->analyzer->userOffsetBeats = 9.0;
        pianoroll::scanOffsetPrompt::answer (roll.bench.roll().context(), 1, c.text);
        EXPECT_DOUBLE_EQ (roll.offset(), c.beats);
    }
}

TEST (ScanOffsetPrompt, CancelAnUnreadableNumberOrNoLayerChangeNothing)
{
    OffsetPromptRoll roll;
    auto& analyzer = *roll.layers.activeLayer()->analyzer;
    analyzer.userOffsetBeats = 1.0;
    const auto& context = roll.bench.roll().context();
    pianoroll::scanOffsetPrompt::answer (context, 0, "4");
    EXPECT_DOUBLE_EQ (roll.offset(), 1.0) << "Cancel";

    // A number past what a double holds would put infinity into the time mapping.
    pianoroll::scanOffsetPrompt::answer (context, 1, "1e999");
    // Refused with a warning rather than limited as "1e7" is, so the old offset stays.
    EXPECT_DOUBLE_EQ (roll.offset(), 1.0);
    EXPECT_EQ (roll.bench.state().panels.warning.title, juce::String ("Offset not applied"));

    roll.layers.clear();
    pianoroll::scanOffsetPrompt::answer (context, 1, "4"); // no layer: no fault
    SUCCEED();
}

TEST (ScanOffsetPrompt, TheCallbackReadsTheOffsetFieldOnlyWhileRollAndPromptExist)
{
    struct Prompt : juce::Component
    {
        juce::TextEditor field { "offset" };
        Prompt()
        {
            addAndMakeVisible (field);
            field.setText ("2.5");
        }
    };
    {
        OffsetPromptRoll roll;
        Prompt prompt;
        // Owned here because the callback is called by hand and not given to the modal manager,
        // which would delete it.
        std::unique_ptr<juce::ModalComponentManager::Callback> callback (
            pianoroll::scanOffsetPrompt::makeCallback (roll.bench.roll().context(), prompt));
        callback->modalStateFinished (1);
        EXPECT_DOUBLE_EQ (roll.offset(), 2.5);

        auto gone = std::make_unique<Prompt>();
        gone->field.setText ("7");
        std::unique_ptr<juce::ModalComponentManager::Callback> orphan (
            pianoroll::scanOffsetPrompt::makeCallback (roll.bench.roll().context(), *gone));
        // The prompt goes while the roll lives on. The 7 in its field can no longer be read, so
        // the offset stays at 2.5.
        gone.reset();
        orphan->modalStateFinished (1);
        EXPECT_DOUBLE_EQ (roll.offset(), 2.5);
    }
    // The other way round: this prompt outlives the roll its callback was made for.
    Prompt prompt;
    std::unique_ptr<juce::ModalComponentManager::Callback> callback;
    {
        OffsetPromptRoll roll;
        callback.reset (pianoroll::scanOffsetPrompt::makeCallback (roll.bench.roll().context(), prompt));
    }
    callback->modalStateFinished (1); // the roll is gone: no effect, no fault
}
