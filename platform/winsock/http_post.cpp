/*
 * Sends each POST through a libcurl multi handle, so that a transfer waiting on the network can be
 * woken from another thread. The constructor makes the multi handle, and Post attaches a fresh
 * easy handle to it, then alternates between advancing the transfer and sleeping until it
 * finishes, fails or reaches the deadline. That deadline, endBy_, is the one value EndBy and Post
 * share; it is atomic and stays in force for later posts. Failures of set-up or transfer come back
 * as status 0 with a reason in outError.
 */
#include "platform/winsock/http_post.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace Velto {
namespace {

// Claiming the full size tells libcurl the data was consumed; a smaller count would abort the
// transfer as a write error.
std::size_t DropAnswer(char*, std::size_t size, std::size_t count, void*) { return size * count; }

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The longest single wait: libcurl's own timers shorten it, and EndBy wakes it.
constexpr long kLongestWaitMs = 1000;

} // namespace

HttpPoster::HttpPoster() {
    // The flag is shared by all posters, so libcurl's process-wide set-up runs once however many
    // are made.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

HttpPoster::~HttpPoster() {
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpPoster::EndBy(TimePoint deadline) {
    // Stored before the wake-up: in the other order the woken loop could read the old deadline and
    // go back to sleep.
    endBy_.store(deadline.time_since_epoch().count());
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

int HttpPoster::Post(const HttpPostRequest& request, std::string& outError) {
    outError.clear();
    CURLM* multi = static_cast<CURLM*>(multi_);
    // A multi handle that could not be made in the constructor is reported here, as a null easy
    // handle.
    std::unique_ptr<CURL, CurlDeleter> handle(multi ? curl_easy_init() : nullptr);
    if (!handle) {
        outError = "no transfer handle";
        return 0;
    }
    CURL* curl = handle.get();
    // libcurl keeps the pointer to this list rather than a copy, so the list must live until the
    // transfer is over.
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (const std::string& line : request.headers) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown) {
            outError = "out of memory";
            return 0;
        }
        // The grown list contains the old nodes, so ownership is given up first; a plain reset
        // would free them.
        headers.release();
        headers.reset(grown);
    }
    // HTTP/1.0 never asks for a continue, and the name says so to every peer.
    curl_slist* grown = curl_slist_append(headers.get(), "Expect:");
    if (grown) {
        headers.release();
        headers.reset(grown);
    }
    // Starts out empty because libcurl does not fill it for every error; the check after the
    // transfer relies on that.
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
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // The body is not copied and must stay valid until Post returns. Its length is given
    // separately, so it may contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.length));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DropAnswer);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);

    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        outError = "no transfer handle";
        return 0;
    }
    CURLcode result = CURLE_OK;
    bool finished = false;
    for (;;) {
        int running = 0;
        const CURLMcode step = curl_multi_perform(multi, &running);
        if (step != CURLM_OK) {
            outError = curl_multi_strerror(step);
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                result = message->data.result;
                finished = true;
            }
        }
        // A finished transfer is accepted before the deadline is looked at, so an answer that
        // arrives just in time still counts.
        if (finished || running == 0)
            break;
        const auto now = std::chrono::steady_clock::now();
        const TimePoint endBy{TimePoint::duration(endBy_.load())};
        if (now >= endBy) {
            outError = "ended unanswered: no time left";
            // A name lookup still running is left to end by itself rather than waited for.
            curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
            break;
        }
        // Rounded up so that a last fraction of a millisecond does not become a zero wait and a
        // busy loop: 0.3 ms left waits 1 ms, while 2500.2 ms gives 2501 and is capped at 1000.
        const long untilEnd =
            static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(endBy - now).count());
        const CURLMcode waited =
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min(untilEnd, kLongestWaitMs)), nullptr);
        if (waited != CURLM_OK) {
            outError = curl_multi_strerror(waited);
            break;
        }
    }
    // Each way out of the loop passes here, because the easy handle must leave the multi handle
    // before its owner cleans it up.
    curl_multi_remove_handle(multi, curl);
    if (!finished) {
        if (outError.empty())
            outError = "the transfer ended without a result";
        return 0;
    }
    if (result != CURLE_OK) {
        outError = errorText[0] ? errorText : curl_easy_strerror(result);
        return 0;
    }
    // An HTTP error such as 404 is still an answer: it is returned as it is, with outError empty.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0)
        outError = "no HTTP status";
    return static_cast<int>(status);
}

} // namespace Velto
