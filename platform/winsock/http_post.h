#pragma once
// One HTTP/1.0 POST over libcurl: the only network call of the engine. http and https only;
// https always checks the peer's certificate and name.
#include <cstdint>
#include <functional>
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
    // Asked while the post runs; true ends it at once, as a time-out does.
    std::function<bool()> cancelled;
};

// The answer's HTTP status, or 0 when none came (no connection, a time-out, a refused
// certificate); outError then names why. The answer's body is read and dropped.
int HttpPost(const HttpPostRequest& request, std::string& outError);

} // namespace Velto
