#include "platform/winsock/http_post.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace Velto {
namespace {

std::size_t DropAnswer(char*, std::size_t size, std::size_t count, void*) { return size * count; }

int AskCancelled(void* request, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const HttpPostRequest*>(request)->cancelled() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

int HttpPost(const HttpPostRequest& request, std::string& outError) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    outError.clear();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        outError = "no transfer handle";
        return 0;
    }
    CURL* curl = handle.get();
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (const std::string& line : request.headers) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown) {
            outError = "out of memory";
            return 0;
        }
        headers.release();
        headers.reset(grown);
    }
    // HTTP/1.0 never asks for a continue, and the name says so to every peer.
    curl_slist* grown = curl_slist_append(headers.get(), "Expect:");
    if (grown) {
        headers.release();
        headers.reset(grown);
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // A configured address names a web service, never a file or another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    // Time-outs by alarm signal would reach the game's threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs));
    if (request.cancelled) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AskCancelled);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<HttpPostRequest*>(&request));
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.length));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DropAnswer);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
        outError = errorText[0] ? errorText : curl_easy_strerror(result);
        return 0;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0)
        outError = "no HTTP status";
    return static_cast<int>(status);
}

} // namespace Velto
