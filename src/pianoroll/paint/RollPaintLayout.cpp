/*
 * Registers the named layout steps through which painted controls get their clickable areas.
 * Nothing is laid out here: each step is a function that later receives the layout context and
 * writes targets into the RollLayout it is given. The steps capture nothing and work from the
 * context's state and geometry, with preferences or shortcuts where a step needs them.
 */
#include "pianoroll/paint/RollPaintLayout.h"

#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/Banners.h"
#include "pianoroll/paint/HeaderSideButtons.h"
#include "pianoroll/paint/HelpOverlay.h"
#include "pianoroll/paint/LfoControlsLayout.h"
#include "pianoroll/paint/ModePills.h"
#include "pianoroll/paint/NavigationBar.h"
#include "pianoroll/paint/PlaybackBarLayout.h"
#include "pianoroll/paint/QuickActionBar.h"
#include "pianoroll/paint/Ruler.h"

namespace glimmerkey::pianoroll
{
void registerRollPaintLayout (RollLayoutSteps& steps)
{
    steps.add ("timeSelectionClose", [] (const RollLayoutContext& c, RollLayout& layout) {
        // An empty rectangle means there is no button to press, so no target is added for it.
        const auto button = timeSelectionCloseButton (c.state, c.geometry);
        if (! button.isEmpty())
            layout.addTarget ("timeSelectionClose", button);
    });
    steps.add ("rulerSound", [] (const RollLayoutContext& c, RollLayout& layout) {
        if (const auto chip = rulerSoundChip (c.state, c.geometry); ! chip.isEmpty())
            layout.addTarget ("rulerSound", chip);
    });
    steps.add ("modePills", [] (const RollLayoutContext& c, RollLayout& layout) {
        // Preferences may be null in a layout context; the pills then get no targets, and the
        // other steps are unaffected.
        if (c.preferences != nullptr)
            layoutModePillTargets (c.state, c.geometry, *c.preferences, layout);
    });
    steps.add ("navigation", [] (const RollLayoutContext& c, RollLayout& layout) { layoutNavigation (c.state, c.geometry, layout); });
    steps.add ("quickBar", [] (const RollLayoutContext& c, RollLayout& layout) {
        layoutQuickBarTargets (c.state, c.geometry, layout);
    });
    // The key label (and so the tool strip's room) follows the highlighted key.
    steps.add ("playbackBar", [] (const RollLayoutContext& c, RollLayout& layout) { layoutPlaybackBar (c.state, c.geometry, layout); },
               [] (const RollLayoutContext& c, LayoutDigest& d) {
                   // The second function adds to the digest the scale fields behind the key label.
                   // If the label comes to depend on another field, that field belongs here too.
                   const auto& scale = c.state.scale;
                   d.add (scale.highlight);
                   d.add (scale.root);
                   d.add (scale.mode);
                   d.add (scale.flats);
               });
    steps.add ("headerSideButtons", [] (const RollLayoutContext& c, RollLayout& layout) {
        layoutHeaderSideButtons (c.state, c.geometry, layout);
    });
    // Both functions already have the form a step takes, so they are passed without a lambda.
    steps.add ("lfoControls", layoutLfoControls, digestLfoControlInputs);
    steps.add ("banners", [] (const RollLayoutContext& c, RollLayout& layout) { layoutBanners (c.state, c.geometry, layout); });
    // Over everything else while it shows.
    steps.add ("helpOverlay", [] (const RollLayoutContext& c, RollLayout& layout) {
        // Without shortcuts the overlay gets no targets.
        if (c.shortcuts != nullptr)
            layoutHelpOverlayTargets (c.state, c.geometry, *c.shortcuts, layout);
    });
}
} // namespace glimmerkey::pianoroll
