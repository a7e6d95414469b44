#pragma once
// The client that posts tracking batches to "/index.php" of the configured endpoint.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Velto {

class CHttpConnection {
public:
    // "http://host[:port]" or "https://host[:port]", a trailing '/' allowed; false for
    // anything else (another scheme, a path, a user, blanks or control characters).
    static bool ParseEndpoint(const std::string& endpoint, std::string& outBase);

    // endpoint must have passed ParseEndpoint.
    explicit CHttpConnection(const std::string& endpoint);

    const std::string& GetUrl() const { return url_; }
    // The answer's status, or 0 when none came; outError then says why. cancelled, when given,
    // is asked while the post runs and ends it once it answers true.
    int Post(const std::vector<std::uint8_t>& body, std::uint32_t connectTimeoutMs, std::uint32_t totalTimeoutMs,
             std::string& outError, std::function<bool()> cancelled = {}) const;

private:
    std::string url_;
};

} // namespace Velto
