#pragma once

#include "pianoroll/panels/CustomNoteSettingsDialog.h"

#include <memory>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Opening the row settings dialog and applying what it returns. */
namespace customNoteSettings
{
/** Opens the dialog for a row beside the keys at the click's height (replacing one already
    open), wired to apply its result and to close itself through a posted message. */
void open (const RollContext& context, juce::Component& roll, std::unique_ptr<CustomNoteSettingsDialog>& holder, int row,
           float clickY, const juce::String& pitchName);

/** Clear erases the row's entry; otherwise a name or an automatic colour is kept (nothing: the
    entry goes). The key column is measured again, the processor's copy refilled, and with the
    automatic colour on, the row's notes take the colour in one undo step. */
void applyResult (const RollContext& context, int row, const CustomNoteSettingsDialog::Result& result);
} // namespace customNoteSettings
} // namespace glimmerkey::pianoroll
