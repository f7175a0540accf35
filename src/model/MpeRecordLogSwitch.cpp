/*
 * Composes the two default paths; startMpeRecordLog creates the log's parent folder when logging
 * starts.
 */
#include "model/MpeRecordLogSwitch.h"

#include "platform/AppFolders.h"

namespace glimmerkey::model
{
MpeRecordLogPlaces MpeRecordLogPlaces::standard()
{
    return { juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
             platform::AppFolders::userData().getChildFile ("mpe_record.log") };
}
} // namespace glimmerkey::model
