#include "editor/services/OnlineServices.h"

#include "editor/ServiceClient.h"
#include "editor/services/LinkRules.h"
#include "editor/services/NewsFeed.h"

namespace glimmerkey::editor
{
OnlineServices& OnlineServices::processWide()
{
    static OnlineServices services { ServiceClient::instance(), NewsFeed::instance(), &openServiceLink };
    return services;
}
} // namespace glimmerkey::editor
