/*
 * Turns a configured endpoint into the address that batches are posted to and sends each body
 * there through poster_. The constructor runs ParseEndpoint once and keeps the result in url_;
 * every Post then builds a fresh request from url_, so calls share only the address and the
 * poster.
 */
#include "featurepack/tracking/http_connection.h"

namespace Velto {

bool CHttpConnection::ParseEndpoint(const std::string& endpoint, std::string& outBase) {
    const std::string& text = endpoint;
    std::size_t start = 0;
    if (text.rfind("http://", 0) == 0)
        start = 7;
    else if (text.rfind("https://", 0) == 0)
        start = 8;
    else
        return false;
    std::string authority = text.substr(start);
    // Only one trailing slash is taken off. After a second one the host or port check below still
    // meets a '/' and refuses the text.
    if (!authority.empty() && authority.back() == '/')
        authority.pop_back();
    if (authority.empty())
        return false;
    // The last colon splits host from port, so "a:1:2" gives the host "a:1", which the character
    // check refuses for its colon.
    const std::size_t colon = authority.rfind(':');
    const std::string host = colon == std::string::npos ? authority : authority.substr(0, colon);
    if (host.empty())
        return false;
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '-';
        if (!allowed)
            return false;
    }
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // At most five digits reach std::stol, so the largest value is 99999, which fits a long
        // and cannot throw; the range check then refuses 65536 to 99999.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const long number = std::stol(port);
        if (number < 1 || number > 65535)
            return false;
    }
    outBase = text.substr(0, start) + authority;
    return true;
}

CHttpConnection::CHttpConnection(const std::string& endpoint) {
    std::string base;
    // The parsed base has no trailing slash, so an endpoint written with or without one gets a
    // single slash before the page name.
    url_ = (ParseEndpoint(endpoint, base) ? base : endpoint) + "/index.php";
}

int CHttpConnection::Post(const std::vector<std::uint8_t>& body, std::uint32_t connectTimeoutMs,
                          std::uint32_t totalTimeoutMs, std::string& outError) {
    HttpPostRequest request;
    request.url = url_;
    // The body is a zlib stream all the same; the service reads it without a Content-Encoding.
    request.headers = {"Accept: */*", "User-Agent: Mozilla/4.0", "Accept-Language: en-us",
                       "Content-Type: application/json"};
    request.body = body.data();
    request.length = body.size();
    request.connectTimeoutMs = connectTimeoutMs;
    request.totalTimeoutMs = totalTimeoutMs;
    return poster_.Post(request, outError);
}

} // namespace Velto
