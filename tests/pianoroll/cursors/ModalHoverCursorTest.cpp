// What the pointer shows over the roll's Tuning Snap modal, MPE record modal, Design panel and the
// REC ARMED pill's panel: the roll's own pointing hand over what a click acts on, the arrow over
// the rest of a card, the crosshair while the Design panel's eyedropper is armed, and the hint the
// record-arm pill and rows give.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHoverState.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/design/DesignState.h"
#include "pianoroll/recording/MpeRecordModal.h"
#include "pianoroll/recording/RecArmPanel.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapModal.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
/** A surface opened on the bench, and two places on it: one on a control, one on the card's
    plain ground (empty when the surface has none to test). */
struct Places
{
    juce::Rectangle<float> control;
    juce::Point<float> plain { -1.0f, -1.0f };
    /** The hint the control gives, when it gives one. */
    juce::String hint;
};

struct Case
{
    const char* name;
    std::function<Places (RollBench&)> open;
};

const pr::RollContext& context (RollBench& bench)
{
    return bench.roll().context();
}

/** A point inside the card's border, where no control lies. */
juce::Point<float> insideCorner (juce::Rectangle<float> card)
{
    return card.getTopLeft() + juce::Point<float> (3.0f, card.getHeight() * 0.5f);
}

const Case cases[] = {
    { "tuningSnap",
      [] (RollBench& b) {
          pr::tuningactions::openModal (context (b));
          const auto l = pr::tuningmodal::layOut (pr::tuningmodal::inputsOf (context (b)));
          return Places { l.closeButtonBounds, insideCorner (l.modalBounds), {} };
      } },
    { "tuningSnapDivisionChip",
      [] (RollBench& b) {
          pr::tuningactions::openModal (context (b));
          const auto l = pr::tuningmodal::layOut (pr::tuningmodal::inputsOf (context (b)));
          return Places { l.edoButtons.empty() ? juce::Rectangle<float>() : l.edoButtons.front().bounds, { -1.0f, -1.0f }, {} };
      } },
    { "mpeRecordModal",
      [] (RollBench& b) {
          pr::mperecordmodal::open (context (b));
          const auto l = pr::mperecordmodal::build (pr::mperecordmodal::inputsOf (context (b)));
          return Places { l.bendOptions[1], insideCorner (l.panel), {} };
      } },
    { "designPanel",
      [] (RollBench& b) {
          pr::designactions::open (context (b));
          const auto l = pr::designpanel::build (pr::designpanel::inputsOf (context (b)));
          return Places { l.themeTiles.empty() ? juce::Rectangle<float>() : l.themeTiles.front(), insideCorner (l.card), {} };
      } },
    { "recordArmPill",
      [] (RollBench& b) {
          b.processor()->processorSettings().recordingArmed = true;
          b.render();
          return Places { pr::recarmpanel::inputsOf (context (b)).pill, {},
                          "Click: what gets recorded  |  Right-click: capture + reduction settings" };
      } },
    { "recordArmRow",
      [] (RollBench& b) {
          b.processor()->processorSettings().recordingArmed = true;
          b.state().panels.recArmPanelOpen = true;
          b.render();
          const auto l = pr::recarmpanel::layOut (pr::recarmpanel::inputsOf (context (b)));
          juce::Rectangle<float> row;
          for (const auto& r : l.rows)
              if (! r.hit.isEmpty() && row.isEmpty())
                  row = r.hit;
          return Places { row, {}, "Click a row to arm or disarm it" };
      } },
};

juce::Point<int> pixel (juce::Point<float> p)
{
    return p.roundToInt();
}
} // namespace

TEST (ModalHoverCursor, TheHandOverControlsTheArrowOverTheCardAndTheirHints)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RollBench bench (RollBench::Options { 1200, 760, 1.0f, true });
        bench.render();
        const auto places = c.open (bench);
        bench.render();
        ASSERT_FALSE (places.control.isEmpty());
        const auto& hand = pr::rollcursors::of (context (bench)).hand();

        bench.moveToPoint (pixel (places.control.getCentre()));
        EXPECT_TRUE (bench.roll().getMouseCursor() == hand) << "no hand over the control " << places.control.toString();
        if (places.hint.isNotEmpty())
        {
            EXPECT_EQ (bench.state().hover.hoverHelp, places.hint);
        }

        if (places.plain.x >= 0.0f)
        {
            bench.moveToPoint (pixel (places.plain));
            EXPECT_TRUE (bench.roll().getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor))
                << "not the arrow on the card's ground";
        }
    }
}

TEST (ModalHoverCursor, TheDesignPanelsArmedEyedropperShowsTheCrosshairEverywhereOnIt)
{
    RollBench bench (RollBench::Options { 1200, 760, 1.0f, true });
    pr::designactions::open (context (bench));
    bench.render();
    const auto l = pr::designpanel::build (pr::designpanel::inputsOf (context (bench)));
    bench.roll().registries().folderStates.get<pr::DesignState>().eyedropperActive = true;
    const juce::MouseCursor crosshair (juce::MouseCursor::CrosshairCursor);
    for (const auto p : { l.close.getCentre(), insideCorner (l.card), l.card.getCentre() })
    {
        bench.moveToPoint (pixel (p));
        EXPECT_TRUE (bench.roll().getMouseCursor() == crosshair) << "at " << p.toString();
    }
}
