/*
 * Connects the roll's scale state to a ScaleHighlightDialog held in the tuning state. Opening
 * fills the dialog from that state, or from a key guessed by correlating note lengths with two key
 * profiles, and installs its callbacks. Edits flow back through onChange into copyBack, so the
 * roll follows live; closing runs copyBack once more, saves the preferences and then dismisses the
 * dialog. A guessed key stays in the dialog until keyChosen is set, the gate copyBack checks
 * before it writes root, spelling and mode.
 */
#include "pianoroll/tuning/ScaleHighlightPanel.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/DialogOwnership.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/tuning/ScaleSnap.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapState.h"
#include "pianoroll/core/TuningRoot.h"
#include "prefs/Preferences.h"
#include "theory/KeySpelling.h"
#include "theory/ScaleTable.h"

#include <array>
#include <cmath>

namespace glimmerkey::pianoroll::scalehighlight
{
namespace
{
// Weights by semitones above the root: index 0 is the root, index 7 the fifth. Only their shape
// counts, since the correlation removes mean and scale.
constexpr std::array<double, 12> majorProfile { 6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88 };
constexpr std::array<double, 12> minorProfile { 6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17 };

// Pearson correlation, from -1 to 1, with the histogram rotated so that root lines up with profile
// index 0. A flat histogram (all twelve pitch classes equally long) has no variance and gives 0
// instead of a division by zero.
double correlation (const std::array<double, 12>& histogram, int root, const std::array<double, 12>& profile)
{
    double hMean = 0.0, pMean = 0.0;
    for (int k = 0; k < 12; ++k)
    {
        hMean += histogram[(size_t) ((root + k) % 12)];
        pMean += profile[(size_t) k];
    }
    hMean /= 12.0;
    pMean /= 12.0;
    double num = 0.0, hh = 0.0, pp = 0.0;
    for (int k = 0; k < 12; ++k)
    {
        const double h = histogram[(size_t) ((root + k) % 12)] - hMean, p = profile[(size_t) k] - pMean;
        num += h * p;
        hh += h * h;
        pp += p * p;
    }
    return hh <= 0.0 || pp <= 0.0 ? 0.0 : num / std::sqrt (hh * pp);
}

float uiScaleOf (const RollContext& context)
{
    return context.services.preferences != nullptr ? context.services.preferences->uiScaleFactor() : 1.0f;
}

// The same grid test as in scalesnap::snapNotesToScale, so the out-of-scale row is offered just
// where its action can run; change both together.
bool lockRowShown (const RollContext& context)
{
    const int edo = context.state.grid.edo;
    return edo < 2 || edo == 12;
}

// Root, spelling and mode are written only once a key is chosen, so merely viewing a guess leaves
// the roll's key as it was. The other values are written regardless.
void copyBack (const RollContext& context, const ScaleHighlightDialog& d)
{
    auto& scale = context.state.scale;
    scale.highlight = d.enabled;
    if (scale.keyChosen)
    {
        scale.root = d.rootPitchClass;
        scale.flats = d.preferFlats;
        scale.mode = d.scaleIndex;
    }
    scale.predictor = d.predictor;
    scale.lock = d.lockToScale;
    scale.fold = d.foldToScale;
    scale.degreeLabels = d.nameRows;
    if (context.services.preferences != nullptr)
        context.services.preferences->scaleWashBrightness = juce::jlimit (0.0f, 3.0f, d.brightness);
}
} // namespace

KeyGuess guessKey (const std::vector<model::NoteData>& notes)
{
    std::array<double, 12> histogram {};
    bool any = false;
    for (const auto& note : notes)
        if (! note.ghosted && note.lengthBeats > 0.0)
        {
            // The remainder of a negative number is negative in C++, hence the second wrap: -1
            // gives -1, then 11.
            histogram[(size_t) (((note.noteNumber % 12) + 12) % 12)] += note.lengthBeats;
            any = true;
        }
    KeyGuess guess;
    if (! any)
        return guess;
    // Starts below the lowest possible correlation, so the first candidate is taken. The tiny
    // margin makes ties keep the earlier one: the lower root, and major before minor.
    double best = -2.0;
    for (int r = 0; r < 12; ++r)
    {
        if (const double c = correlation (histogram, r, majorProfile); c > best + 1e-12)
        {
            best = c;
            guess.root = r;
            guess.scaleIndex = 0;
        }
        if (const double c = correlation (histogram, r, minorProfile); c > best + 1e-12)
        {
            best = c;
            guess.root = r;
            guess.scaleIndex = 1;
        }
    }
    guess.guessed = true;
    return guess;
}

bool isOpen (const RollContext& context)
{
    return tuningactions::stateOf (context).scaleDialog != nullptr;
}

void open (const RollContext& context, juce::Component& roll)
{
    auto& st = tuningactions::stateOf (context);
    context.state.panels.helpShown = false;
    if (st.scaleDialog != nullptr)
    {
        // Its changes were applied live: it goes at once.
        roll.removeChildComponent (st.scaleDialog.get());
        st.scaleDialog.reset();
    }
    st.scaleDialog = std::make_unique<ScaleHighlightDialog> (*context.services.themes);
    auto& d = *st.scaleDialog;
    const auto& scale = context.state.scale;
    d.rootPitchClass = scale.root;
    d.scaleIndex = scale.mode;
    d.preferFlats = scale.flats;
    // Guesses only while no key was chosen and the highlight is off. The result goes into the
    // dialog alone, not into the scale state.
    if (! scale.keyChosen && ! scale.highlight)
        if (auto* sequence = keyedits::sequenceOf (context))
            if (const auto guess = guessKey (sequence->copyNotes()); guess.guessed)
            {
                d.rootPitchClass = guess.root;
                d.scaleIndex = guess.scaleIndex;
                d.preferFlats = theory::keyPrefersFlats (guess.root, theory::scaleTableMask (guess.scaleIndex));
                d.keyWasGuessed = true;
            }
    d.enabled = scale.highlight;
    d.predictor = scale.predictor;
    d.lockToScale = scale.lock;
    d.foldToScale = scale.fold;
    d.nameRows = scale.degreeLabels;
    d.brightness = context.services.preferences != nullptr ? context.services.preferences->scaleWashBrightness : 1.0f;
    d.showOutOfScale = lockRowShown (context);
    const float s = uiScaleOf (context);
    d.setUiScale (s);

    // The callbacks keep these two as pointers, so the context and the roll must outlive the
    // dialog.
    const RollContext* ctx = &context;
    juce::Component* rollPtr = &roll;
    const int openedRoot = d.rootPitchClass, openedScale = d.scaleIndex;
    d.onChange = [ctx, openedRoot, openedScale] {
        auto& state = tuningactions::stateOf (*ctx);
        if (state.scaleDialog == nullptr)
            return;
        auto& dialog = *state.scaleDialog;
        // Moving away from the key shown at opening, or having the highlight on, counts as
        // choosing a key. This must come before copyBack, which would otherwise skip the key. The
        // flag is not cleared here, so returning to the opening key afterwards is still written.
        if (dialog.rootPitchClass != openedRoot || dialog.scaleIndex != openedScale)
        {
            dialog.keyWasGuessed = false;
            ctx->state.scale.keyChosen = true;
        }
        else if (dialog.enabled)
            ctx->state.scale.keyChosen = true;
        copyBack (*ctx, dialog);
        ctx->host.repaintRoll();
    };
    d.onClose = [ctx, rollPtr] { close (*ctx, *rollPtr); };
    d.onEnabledChanged = [ctx, rollPtr] (bool on) {
        auto& state = tuningactions::stateOf (*ctx);
        if (state.scaleDialog == nullptr)
            return;
        auto& dialog = *state.scaleDialog;
        const int h = ScaleHighlightDialog::heightFor (on, dialog.showOutOfScale, uiScaleOf (*ctx));
        // Moves the dialog up if its new height would pass the bottom edge less 4 pixels: in a
        // roll 600 high, a dialog at 320 growing to 300 moves to 296. The header limit comes
        // second, so on a short roll the top stays visible and the bottom is cut.
        int top = juce::jmin (dialog.getY(), rollPtr->getHeight() - h - 4);
        top = juce::jmax (top, ctx->state.header.headerHeight);
        dialog.setBounds (dialog.getX(), top, dialog.getWidth(), h);
    };
    d.countOutOfScale = [ctx] (int root, int scaleIndex, bool& ofSelection) {
        return scalesnap::countNotesOutsideScale (*ctx, root, scaleIndex, ofSelection);
    };
    d.onOutOfScaleAction = [ctx] (bool deleteNotes) { scalesnap::snapNotesToScale (*ctx, deleteNotes); };
    // Taken from the roll's state, not from the dialog, so accepting a guessed root that differs
    // also counts as a change when closing.
    st.scaleRootAtOpen = scale.root;

    const int w = (int) (360.0f * s);
    const int h = ScaleHighlightDialog::heightFor (d.enabled, d.showOutOfScale, s);
    // Sits 20 pixels from the right and 70 from the bottom, but not nearer than 10 to the left or
    // 30 to the top. At scale 1.5 in a roll 1200 wide, the width is 540 and x is 640.
    d.setBounds (juce::jmax (10, roll.getWidth() - w - 20), juce::jmax (30, roll.getHeight() - h - 70), w, h);
    // It has no keys of its own: Escape, left to the roll, closes it as its close button does.
    markRollDialog (d, [&d] {
        // Calls a copy of the callback, because closing dismisses the dialog that holds the
        // original.
        if (auto close = d.onClose)
            close();
    });
    roll.addAndMakeVisible (d);
    d.toFront (false);
}

void preview (const RollContext& context)
{
    auto& st = tuningactions::stateOf (context);
    if (st.scaleDialog != nullptr && st.scaleDialog->onChange)
        st.scaleDialog->onChange();
}

// The order matters: copyBack needs the dialog alive, the root comparison needs the root it has
// just written, and save must follow the brightness it stores.
void close (const RollContext& context, juce::Component& roll)
{
    auto& st = tuningactions::stateOf (context);
    if (st.scaleDialog == nullptr)
        return;
    copyBack (context, *st.scaleDialog);
    const auto& grid = context.state.grid;
    if (grid.tuningSnap && tuningRootSource (context.state, context.services.preferences) == 1
        && context.state.scale.root != st.scaleRootAtOpen)
        tuningactions::showTuningFollowNotice (context);
    if (context.services.preferences != nullptr)
        context.services.preferences->save();
    dismissDialog (st.scaleDialog, roll);
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::scalehighlight
