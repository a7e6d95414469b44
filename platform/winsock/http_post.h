#pragma once
// HTTP/1.0 POSTs over libcurl: the only network calls of the engine. http and https only;
// https always checks the peer's certificate and name.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

struct HttpPostRequest {
    // "http://host[:port]/path" or "https://...".
    std::string url;
    // Whole header lines without their line end ("Accept: */*"); Host and Content-Length are
    // made from the URL and the body.
    std::vector<std::string> headers;
    const void* body = nullptr;
    std::size_t length = 0;
    std::uint32_t connectTimeoutMs = 3000;
    std::uint32_t totalTimeoutMs = 10000;
};

// Posts one request at a time; another thread may cut the posts short at once.
class HttpPoster {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    HttpPoster();
    ~HttpPoster();
    HttpPoster(const HttpPoster&) = delete;
    HttpPoster& operator=(const HttpPoster&) = delete;

    // The answer's HTTP status, or 0 when none came (no connection, a time-out, a refused
    // certificate, the end set by EndBy); outError then names why. The answer's body is read
    // and dropped. Not to be called from two threads at once.
    int Post(const HttpPostRequest& request, std::string& outError);

    // From any thread: the post running now and every later one end by the deadline, the
    // running one woken at once to learn of it.
    void EndBy(TimePoint deadline);

private:
    void* multi_ = nullptr;
    std::atomic<TimePoint::rep> endBy_{TimePoint::max().time_since_epoch().count()};
};

} // namespace Velto
