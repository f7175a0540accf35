// The window's saved values: the built-in keys at their old places, keys a window part declares
// after every other attribute, and the mirror a processor keeps between editors.
#include "StateTestSupport.h"

#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/SavedRootAttributes.h"
#include "processor/state/ViewStateSchema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;
using processor::state::ViewKey;
using processor::state::ViewStateSchema;
namespace viewkeys = processor::state::viewkeys;

namespace
{
// The schema is one instance shared by the whole test program, so a key declared in one test would
// still be there in the next. Forgetting the declared keys after each test keeps the counts and
// the attribute order independent of the order in which tests run.
class ViewStateTest : public ::testing::Test
{
protected:
    void TearDown() override { ViewStateSchema::instance().forgetDeclaredKeysForTesting(); }
    static ViewStateSchema& schema() { return ViewStateSchema::instance(); }
};
} // namespace

// Two sets of defaults exist. A new processor starts with its own values, such as a width of 1400,
// while a restore fills a missing attribute with the reader's default, such as 1000.
TEST_F (ViewStateTest, ANewProcessorStartsWithItsOwnValuesARestoreWithTheReaderDefaults)
{
    GlimmerkeyAudioProcessor fresh;
    auto& view = fresh.viewState();
    EXPECT_EQ (view.get (viewkeys::editorW), 1400);
    EXPECT_EQ (view.get (viewkeys::editorH), 850);
    EXPECT_FLOAT_EQ (view.get (viewkeys::pitchPointSize), 12.0f);
    EXPECT_FLOAT_EQ (view.get (viewkeys::viewZoomX), 2.0f);

    view.set (viewkeys::viewZoomX, 6.5f);
    view.set (viewkeys::videoPath, juce::String ("/clips/take.mp4"));
    const auto saved = saveState (fresh);
    ASSERT_NE (saved.xml, nullptr);
    EXPECT_EQ (saved.xml->getStringAttribute ("viewZoomX"), "6.5");
    // A value that was never set is saved too, so a restore from this state does not fall back to
    // the reader's 1000.
    EXPECT_EQ (saved.xml->getStringAttribute ("editorW"), "1400");

    GlimmerkeyAudioProcessor restored;
    restoreState (restored, saved.block);
    EXPECT_FLOAT_EQ (restored.viewState().get (viewkeys::viewZoomX), 6.5f);
    EXPECT_EQ (restored.viewState().get (viewkeys::videoPath), "/clips/take.mp4");

    // The processor already holds a zoom of 6.5 and a path. A root without attributes must replace
    // them with the reader's defaults instead of leaving the earlier values standing.
    juce::XmlElement bare ("Glimmerkey");
    restoreXml (restored, bare);
    EXPECT_EQ (restored.viewState().get (viewkeys::editorW), 1000);
    EXPECT_FLOAT_EQ (restored.viewState().get (viewkeys::pitchPointSize), 10.0f);
    EXPECT_TRUE (restored.viewState().get (viewkeys::videoPath).isEmpty());
}

TEST_F (ViewStateTest, ADeclaredKeyIsSavedAfterEveryOtherAttributeAndReadBack)
{
    const auto panelWidth = schema().declare<int> ("rollPanelW", 240);
    const auto tint = schema().declare<juce::uint32> ("rollTint", 0xff102030u);
    ASSERT_TRUE (panelWidth.isValid() && tint.isValid());
    // The second default, 999, is ignored, as the 240 read from the new processor below confirms.
    EXPECT_EQ (schema().declare<int> ("rollPanelW", 999).index, panelWidth.index); // declared again: the same key

    GlimmerkeyAudioProcessor p;
    EXPECT_EQ (p.viewState().get (panelWidth), 240);
    p.viewState().set (panelWidth, 312);
    p.viewState().set (tint, 0xff22c55eu);
    const auto saved = saveState (p);
    ASSERT_NE (saved.xml, nullptr);
    // Declared keys come last and in the order of their declaration, so they are addressed from
    // the end. The size check keeps count - 2 from going negative.
    const int count = saved.xml->getNumAttributes();
    ASSERT_GE (count, 2);
    EXPECT_EQ (saved.xml->getAttributeName (count - 2), "rollPanelW");
    EXPECT_EQ (saved.xml->getAttributeValue (count - 2), "312");
    EXPECT_EQ (saved.xml->getAttributeName (count - 1), "rollTint");
    // The colour is saved as a signed 32-bit number: 0xff22c55e is 4280468830 unsigned, and less
    // 4294967296 that gives -14498466. Reading must turn it back into the same unsigned value.
    EXPECT_EQ (saved.xml->getAttributeValue (count - 1), "-14498466");

    GlimmerkeyAudioProcessor restored;
    restoreState (restored, saved.block);
    EXPECT_EQ (restored.viewState().get (panelWidth), 312);
    EXPECT_EQ (restored.viewState().get (tint), 0xff22c55eu);

    // An older sketch without the key, or with a value that is not a number, gives the default.
    auto older = std::make_unique<juce::XmlElement> (*saved.xml);
    // The processor holds 312 at this point, so a result of 240 shows that the missing attribute
    // resets the key to its declared default.
    older->removeAttribute ("rollPanelW");
    restoreXml (restored, *older);
    EXPECT_EQ (restored.viewState().get (panelWidth), 240);
    // Plain number parsing would turn this text into 0. The reader has to notice that it is no
    // number and use the default.
    older->setAttribute ("rollPanelW", "wide");
    restoreXml (restored, *older);
    EXPECT_EQ (restored.viewState().get (panelWidth), 240);
}

TEST_F (ViewStateTest, NamesThatCannotBeSavedOrBelongToTheProcessorAreRefused)
{
    // Taken before the loop, so that the size afterwards shows that a refused name leaves nothing
    // behind in the schema.
    const int before = schema().size();
    struct Case
    {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        { "1stPanel", false },        // not an attribute name
        { "panel width", false },     // not an attribute name
        { "tempoBpm", false },        // the processor's own
        { "bisCutoff", false },       // the built-in synthesiser's family
        { "triggerModRoute9Src", false },
        { "keepArrangement", false },
        { "panelWidthOk", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (schema().declare<int> (c.name, 1).isValid(), c.accepted);
    }
    EXPECT_EQ (schema().size(), before + 1);

    // A built-in name finds the built-in key; under another kind it is refused.
    EXPECT_EQ (schema().declare<float> ("viewZoomX", 1.0f).index, viewkeys::viewZoomX.index);
    // A key's type is part of its identity: viewZoomX holds a float, and an int handle to it would
    // read the value as the wrong kind.
    EXPECT_FALSE (schema().declare<int> ("viewZoomX", 1).isValid());

    // An invalid handle reads the type's default and ignores writes.
    GlimmerkeyAudioProcessor p;
    // A default-constructed handle is what a part holds when it never declared its key, so reading
    // or writing through it must do no harm.
    const ViewKey<int> invalid;
    p.viewState().set (invalid, 5);
    EXPECT_EQ (p.viewState().get (invalid), 0);
}

TEST_F (ViewStateTest, EveryBuiltInKeyIsAWindowValueTheProcessorDoesNotOwn)
{
    ASSERT_EQ (schema().builtInCount(), processor::state::numBuiltInViewKeys);
    ASSERT_GE (processor::state::numBuiltInViewKeys, 52);
    // Built-in keys occupy the first indices, so the loop index doubles as the key's index.
    // Looking a name up must lead back to that index, which fails if two keys share a name, since
    // one name can give one index at most.
    for (int i = 0; i < schema().builtInCount(); ++i)
    {
        const auto name = schema().declaration (i).name;
        SCOPED_TRACE (name.toStdString());
        // A name claimed by both sides would give one attribute two owners.
        EXPECT_FALSE (processor::state::isProcessorRootAttributeName (name));
        EXPECT_EQ (schema().find (name), i);
    }
    // The counter-check: without it, a function that returned false for any name would pass the
    // loop above.
    EXPECT_TRUE (processor::state::isProcessorRootAttributeName ("loopEndBeat"));
}

// The window stores every one of its values on each tick, nearly always unchanged; what is made
// of the values (the saved-state summary's text) is made again only when the generation moves.
TEST_F (ViewStateTest, StoringAnEqualValueLeavesTheGenerationAChangedValueOrARestoreRaisesIt)
{
    GlimmerkeyAudioProcessor p;
    auto& view = p.viewState();
    const auto start = view.generation();
    // The three values equal those a new processor starts with, so ten rounds of storing them must
    // count as no change.
    for (int tick = 0; tick < 10; ++tick)
        p.editViewValues ([] (processor::state::ViewStateValues& values) {
            values.set (viewkeys::editorW, 1400);
            values.set (viewkeys::viewZoomX, 2.0f);
            values.set (viewkeys::videoPath, juce::String());
        });
    EXPECT_EQ (view.generation(), start);

    const struct
    {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        { "a number", [&] { view.set (viewkeys::viewZoomX, 6.5f); } },
        { "a text", [&] { view.set (viewkeys::videoPath, juce::String ("/clips/take.mp4")); } },
        { "a flag among unchanged values", [&] {
             // One changed value in a batch is enough to raise the generation, even when its
             // neighbours are stored unchanged.
             p.editViewValues ([] (processor::state::ViewStateValues& values) {
                 values.set (viewkeys::editorW, 1400);
                 values.set (viewkeys::loopMarkerGhosted, ! values.get (viewkeys::loopMarkerGhosted));
             });
         } },
        { "a restore of the same values", [&] { restoreState (p, saveState (p).block); } },
    };
    // The entries run in order on the same processor, and the last one saves and restores what the
    // earlier ones set. The generation is therefore read anew before each change.
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.change);
        const auto before = view.generation();
        c.make();
        EXPECT_GT (view.generation(), before);
    }
    // The final restore raised the generation but must have brought back the same contents.
    EXPECT_FLOAT_EQ (view.get (viewkeys::viewZoomX), 6.5f);
    EXPECT_EQ (view.get (viewkeys::videoPath), "/clips/take.mp4");
}
