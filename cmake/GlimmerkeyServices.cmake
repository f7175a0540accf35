# The addresses of the maker's online services, chosen when the build is configured. The window
# keeps the four endpoints scrambled in the binary and turns them into text only when it builds a
# request. Tests never use these: they point their own clients at a server on 127.0.0.1.
set(GK_SERVICE_UPDATE_URL "https://api.glimmerkey.example/v1/update" CACHE STRING "Update check endpoint")
set(GK_SERVICE_USAGE_URL "https://api.glimmerkey.example/v1/usage" CACHE STRING "Usage ping endpoint")
set(GK_SERVICE_NEWS_URL "https://api.glimmerkey.example/v1/news" CACHE STRING "News feed endpoint")
set(GK_SERVICE_RELEASE_NOTES_URL "https://api.glimmerkey.example/v1/release-notes" CACHE STRING "Release notes endpoint")
# The maker's two web domains: links from the services open only on these or their subdomains.
set(GK_MAKER_DOMAIN "glimmerkey.example" CACHE STRING "The maker's main web domain (lower case)")
set(GK_MAKER_DOMAIN_2 "glimmerkey-audio.example" CACHE STRING "The maker's second web domain (lower case)")
# News pictures may also come from subdomains of the hosted backend.
set(GK_BACKEND_DOMAIN "glimmerkey-cloud.example" CACHE STRING "The hosted backend's domain (lower case)")
set(GK_DOWNLOAD_PAGE "https://glimmerkey.example/download" CACHE STRING "The default download page")

function(gk_add_service_settings target)
    target_compile_definitions(${target} PRIVATE
        GK_SERVICE_UPDATE_URL="${GK_SERVICE_UPDATE_URL}"
        GK_SERVICE_USAGE_URL="${GK_SERVICE_USAGE_URL}"
        GK_SERVICE_NEWS_URL="${GK_SERVICE_NEWS_URL}"
        GK_SERVICE_RELEASE_NOTES_URL="${GK_SERVICE_RELEASE_NOTES_URL}"
        GK_MAKER_DOMAIN="${GK_MAKER_DOMAIN}"
        GK_MAKER_DOMAIN_2="${GK_MAKER_DOMAIN_2}"
        GK_BACKEND_DOMAIN="${GK_BACKEND_DOMAIN}"
        GK_DOWNLOAD_PAGE="${GK_DOWNLOAD_PAGE}")
endfunction()
