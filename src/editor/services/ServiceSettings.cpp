#include "editor/services/ServiceSettings.h"

#include "processor/state/SavedRootAttributes.h"

#ifndef GK_SERVICE_UPDATE_URL
 #error "The online services' build settings are missing (cmake/GlimmerkeyServices.cmake)"
#endif

namespace glimmerkey::editor
{
ServiceSettings ServiceSettings::builtIn()
{
    static constexpr ScrambledLiteral update { GK_SERVICE_UPDATE_URL };
    static constexpr ScrambledLiteral usage { GK_SERVICE_USAGE_URL };
    static constexpr ScrambledLiteral news { GK_SERVICE_NEWS_URL };
    static constexpr ScrambledLiteral notes { GK_SERVICE_RELEASE_NOTES_URL };

    ServiceSettings s = offline();
    s.updateEndpoint = ScrambledText (update);
    s.usageEndpoint = ScrambledText (usage);
    s.newsEndpoint = ScrambledText (news);
    s.releaseNotesEndpoint = ScrambledText (notes);
    return s;
}

ServiceSettings ServiceSettings::offline()
{
    ServiceSettings s;
    s.runningVersion = processor::state::savedStateVersion;
    s.defaultDownloadPage = GK_DOWNLOAD_PAGE;
    s.webDomain = GK_MAKER_DOMAIN;
    return s;
}

const juce::StringArray& makerDomains()
{
    static const juce::StringArray domains { juce::String (GK_MAKER_DOMAIN).toLowerCase(), juce::String (GK_MAKER_DOMAIN_2).toLowerCase() };
    return domains;
}

const juce::String& backendDomain()
{
    static const juce::String domain = juce::String (GK_BACKEND_DOMAIN).toLowerCase();
    return domain;
}

juce::String makerCopyrightLine()
{
    return juce::String::fromUTF8 ("\xc2\xa9 2025 Glimmerkey. All rights reserved.");
}
} // namespace glimmerkey::editor
