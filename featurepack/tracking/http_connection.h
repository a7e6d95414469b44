#pragma once
// The client that posts tracking batches to "/index.php" of the configured endpoint.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/winsock/http_post.h"

namespace Velto {

class CHttpConnection {
public:
    // "http://host[:port]" or "https://host[:port]", a trailing '/' allowed; false for
    // anything else (another scheme, a path, a user, blanks or control characters).
    static bool ParseEndpoint(const std::string& endpoint, std::string& outBase);

    // endpoint must have passed ParseEndpoint.
    explicit CHttpConnection(const std::string& endpoint);

    const std::string& GetUrl() const { return url_; }
    // The answer's status, or 0 when none came; outError then says why. One post at a time.
    int Post(const std::vector<std::uint8_t>& body, std::uint32_t connectTimeoutMs, std::uint32_t totalTimeoutMs,
             std::string& outError);
    // From any thread: the post under way and every later one end by the deadline.
    void EndBy(std::chrono::steady_clock::time_point deadline) { poster_.EndBy(deadline); }

private:
    std::string url_;
    HttpPoster poster_;
};

} // namespace Velto
