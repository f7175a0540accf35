#include "pianoroll/core/RollBreadcrumbs.h"

#include "hosting/LoadBreadcrumbs.h"

namespace glimmerkey::pianoroll
{
void appendRollBreadcrumb (const juce::String& text)
{
    // The same log and line form as the other non-loading writers of the process.
    hosting::LoadBreadcrumbs::appendTimed (text);
}
} // namespace glimmerkey::pianoroll
