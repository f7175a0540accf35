/*
 * Sets a roll's starting look and panel state from presets and preferences, after refreshing the
 * shared theme list.
 */
#include "pianoroll/RollOpeningState.h"

#include "pianoroll/core/RollState.h"
#include "prefs/Preferences.h"
#include "prefs/SavedThemeList.h"
#include "spectral/ExpressionGradientPresets.h"

namespace glimmerkey::pianoroll
{
void loadOpeningState (RollState& state, const prefs::Preferences& preferences)
{
    // This acts on the shared list, not on the state passed in.
    prefs::SavedThemeList::shared().reload();
    state.look.expressionGradients = spectral::makeExpressionGradientPresets();
    // The preferences are only read here.
    state.panels.scanAnchorSnap = preferences.scanAnchorSnap;
    state.panels.quickBarCollapsed = preferences.quickBarCollapsed;
    state.panels.navBarVisible = preferences.navBarVisible;
}
} // namespace glimmerkey::pianoroll
