/*
 * Formats the scan display's frequency band, opens the prompt that edits it, and runs a small text
 * field for changing the active layer's tempo in place. Both editors start from the active scan
 * layer's analyzer and do not open without one. The open tempo field is held in the roll's folder
 * state, so opening, lookup and closing reach the same slot. Its attached callback leads to
 * commitBpmField, which reads the text, empties the slot and, on commit, stores the tempo and
 * starts a new analysis.
 */
#include "pianoroll/scan/ScanDisplayRange.h"

#include "pianoroll/core/DeferredCallbacks.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/panels/ScanRangePrompt.h"
#include "pianoroll/scan/ScanPanel.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "platform/CheckedNumbers.h"
#include "prefs/ThemeStore.h"
#include "spectral/ScanLayerControls.h"
#include "uikit/UiFonts.h"

#include <cmath>
#include <sstream>

namespace glimmerkey::pianoroll::scanDisplayRange
{
namespace
{
/** The field's home: one at a time, over the tempo value. */
struct ScanNumberField
{
    // Null while no field is open; bpmField and commitBpmField use that as the test.
    std::unique_ptr<juce::TextEditor> field;
};

// Null when there is no layer set or no active layer. The pointer is borrowed from the layer, so
// callers fetch it anew on each call and do not store it.
spectral::SpectralAnalyzer* activeAnalyzer (const RollContext& context)
{
    auto* set = context.services.scanLayers;
    auto* active = set != nullptr ? set->activeLayer() : nullptr;
    return active != nullptr ? active->analyzer.get() : nullptr;
}

// Empties the slot at once but destroys the component later, from the message loop. After this
// call the slot can take a new field even though the old one still exists.
void dropField (std::unique_ptr<juce::TextEditor>& owned)
{
    if (owned == nullptr)
        return;
    owned->setVisible (false);
    if (auto* parent = owned->getParentComponent())
        parent->removeChildComponent (owned.get());
    // The field may be the caller (its Return key or focus loss): it goes once that has returned.
    std::shared_ptr<juce::TextEditor> doomed (owned.release());
    // The lambda's copy of the shared pointer keeps the field alive until the message loop has run
    // and dropped it.
    juce::MessageManager::callAsync ([doomed] {});
}
} // namespace

// From 1000 up the value is in thousands with two decimals, so 1000 gives "1.00k". Below that the
// stream's default of six significant digits applies: 27.5 stays "27.5" and 123.4567 becomes
// "123.457".
juce::String formatHzShort (double hz)
{
    if (hz >= 1000.0)
        return juce::String (hz / 1000.0, 2) + "k";
    std::ostringstream out; // the general form: as many digits as the number needs
    out << hz;
    return juce::String (out.str());
}

juce::String label (const ScanFrequencyRange& range)
{
    // A band needs a low edge above 0 and strictly below the high edge; 0 to 0 or 500 to 500 reads
    // "Full".
    if (range.lowHz > 0.0 && range.lowHz < range.highHz)
        return formatHzShort (range.lowHz) + "-" + formatHzShort (range.highHz) + " Hz";
    return "Full";
}

void openDialog (const RollContext& context)
{
    auto* analyzer = activeAnalyzer (context);
    if (analyzer == nullptr)
        return;
    const auto snapshot = analyzer->analysisSnapshot();
    // Without analysed audio the rate falls back to 44100, which hands the prompt's callback an
    // upper limit of 22050 Hz.
    const double rate = snapshot != nullptr && snapshot->source != nullptr ? snapshot->source->sampleRate : 44100.0;
    const double nyquist = rate * 0.5;
    const auto& range = scanPanel::stateOf (context).range;
    // The window must outlive this function, so the modal callback below shares its ownership. The
    // outer shared pointer lets a copyable lambda hold the unique pointer.
    auto window = std::make_shared<std::unique_ptr<juce::AlertWindow>> (std::make_unique<juce::AlertWindow> (
        "Scan display range",
        "Show only this frequency band. Display only: audio, extraction and tuning are untouched, and the keyboard stays aligned.\n"
        "Leave both empty for the full range. Analysis covers 27.5 Hz (A0) to 4186 Hz (C8).",
        juce::MessageBoxIconType::QuestionIcon, context.hooks.rollComponent()));
    auto& prompt = **window;
    // An edge that is not above 0 counts as unset and shows as an empty box.
    prompt.addTextEditor ("min", range.lowHz > 0.0 ? juce::String (range.lowHz, 1) : juce::String(), "Min Hz");
    prompt.addTextEditor ("max", range.highHz > 0.0 ? juce::String (range.highHz, 1) : juce::String(), "Max Hz");
    prompt.addButton ("OK", 1);
    prompt.addButton ("Cancel", 0);
    std::shared_ptr<juce::ModalComponentManager::Callback> apply (scanRangePrompt::makeCallback (context, prompt, nyquist));
    // The callback reads the window's text boxes, so it runs first. The window is reset from the
    // message loop, after its own modal callback has returned, and for that reason the last
    // argument tells JUCE not to delete it.
    prompt.enterModalState (true, juce::ModalCallbackFunction::create ([window, apply] (int result) {
                                apply->modalStateFinished (result);
                                juce::MessageManager::callAsync ([window] { window->reset(); });
                            }),
                            false);
}

juce::TextEditor* bpmField (const RollContext& context)
{
    return context.registries.folderStates.get<ScanNumberField>().field.get();
}

void openBpmField (const RollContext& context, juce::Rectangle<float> r)
{
    auto* analyzer = activeAnalyzer (context);
    auto* roll = context.hooks.rollComponent();
    // An empty rectangle means there is no value on screen to lay the field over.
    if (analyzer == nullptr || roll == nullptr || r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;
    auto& owned = context.registries.folderStates.get<ScanNumberField>().field;
    if (owned != nullptr)
    {
        // Opening again replaces the field without committing it.
        owned->onReturnKey = owned->onEscapeKey = owned->onFocusLost = nullptr;
        dropField (owned);
    }
    owned = std::make_unique<juce::TextEditor> ("scan tempo");
    auto& field = *owned;
    const auto accent = context.services.themes != nullptr ? context.services.themes->accent() : juce::Colours::skyblue;
    // Font and colours come before setText because a JUCE TextEditor applies them to text added
    // afterwards.
    field.setFont (uikit::uiFontSemiBold (11.0f));
    field.setJustification (juce::Justification::centred);
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0a0f1a));
    field.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    field.setColour (juce::TextEditor::outlineColourId, accent.withAlpha ((juce::uint8) 0xcc));
    field.setColour (juce::TextEditor::focusedOutlineColourId, accent);
    field.setInputRestrictions (6, "0123456789.");
    const double tempo = analyzer->fileTempo.load();
    // The false suppresses the change notification. A tempo not above 0 means none is set and
    // leaves the field empty.
    field.setText (tempo > 0.0 ? juce::String (tempo, 1) : juce::String(), false);
    // Grows the value's rectangle by 6 on the left and right and 3 above and below: 40 by 14
    // becomes 52 by 20.
    field.setBounds (juce::Rectangle<float> (r.getX() - 6.0f, r.getY() - 3.0f, r.getWidth() + 12.0f, r.getHeight() + 6.0f).toNearestInt());
    roll->addAndMakeVisible (field);
    if (field.isShowing())
        field.grabKeyboardFocus();
    // Only the address is captured, so the context has to outlive the open field.
    const RollContext* c = &context;
    deferred::attachInlineField (field, [c] (bool commit) { commitBpmField (*c, commit); }, true);
}

void commitBpmField (const RollContext& context, bool commit)
{
    // With the slot already empty this returns, so a second closing event after the first does not
    // commit again.
    auto& owned = context.registries.folderStates.get<ScanNumberField>().field;
    if (owned == nullptr)
        return;
    // The text is read before dropField, which leaves the slot null.
    const auto text = owned->getText().trim();
    dropField (owned);
    if (auto* analyzer = commit ? activeAnalyzer (context) : nullptr)
    {
        const double v = platform::CheckedNumbers::doubleValue (text);
        // Anything not finite and above 0 is stored as -1.0, the mark for no tempo: "120.5" gives
        // 120.5, "0" gives -1.0. The store precedes reanalyse so the new run can pick it up.
        analyzer->fileTempo = std::isfinite (v) && v > 0.0 ? v : -1.0;
        analyzer->reanalyse();
        context.host.startRollTimer (idleTickMs);
    }
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::scanDisplayRange
