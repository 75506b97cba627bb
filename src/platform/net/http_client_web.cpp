/*
 * Implements HttpClient on Emscripten's fetch, with no worker thread or queue. get checks the
 * address, starts the fetch and returns; one of two callbacks later finishes the request. The
 * callbacks are plain C function pointers, so the request travels through userData as a
 * heap-allocated shared_ptr, which also keeps it alive if the caller lets go early.
 */
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/net/http_client.h"

namespace sky {

// In a browser the page's own fetch does the work, in the background, with the browser's TLS
// and redirects; each answer is checked against the request's limits here as it lands.

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// hostOf leaves the brackets on an IPv6 host, so only the bracketed form is listed.
bool loopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// The host of scheme://[user@]host[:port][/...], as written; empty when there is none.
std::string hostOf(std::string_view rest) {
    // The path goes first, so an '@' or ':' in it is not mistaken for part of the host. From
    // "user@[::1]:8080/x" this leaves "user@[::1]:8080", and the steps below reduce that to
    // "[::1]".
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    // A missing ']' makes find return npos, and npos + 1 is 0, so the host comes out empty and the
    // address is refused.
    if (rest.starts_with('[')) return std::string(rest.substr(0, rest.find(']') + 1));
    return std::string(rest.substr(0, rest.find(':')));
}

// The request a fetch was for, handed back once as the fetch ends.
std::shared_ptr<HttpRequest> takeRequest(emscripten_fetch_t* fetch) {
    auto* held = static_cast<std::shared_ptr<HttpRequest>*>(fetch->userData);
    std::shared_ptr<HttpRequest> request = std::move(*held);
    delete held;
    return request;
}

HttpResponse responseOf(const emscripten_fetch_t& fetch, std::size_t limit) {
    const long status = fetch.status;
    // The body is already in memory by now, so the limit decides what is handed on, not how much
    // is downloaded.
    if (fetch.numBytes > limit)
        return {false, status, "", "the answer is larger than " + std::to_string(limit) + " bytes"};
    if (status < 200 || status > 299) return {false, status, "", "HTTP " + std::to_string(status)};
    return {true, status, std::string(fetch.data, std::size_t(fetch.numBytes)), ""};
}

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

std::string HttpClient::refusalOf(std::string_view url) {
    if (url.empty()) return "no address";
    const std::size_t colon = url.find("://");
    // Spaces, control characters and DEL are refused anywhere in the address.
    const bool plain = std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
    });
    const std::string host = colon == std::string_view::npos ? "" : hostOf(url.substr(colon + 3));
    // An address without "://" has an empty host and stops here, so colon is a real position
    // below.
    if (!plain || host.empty()) return "not a web address";
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme != "https" && !(scheme == "http" && loopbackHost(lower(host))))
        return "only https addresses are fetched";
    return "";
}

std::shared_ptr<const HttpRequest> HttpClient::get(std::string url, std::size_t maxBytes) {
    auto request = std::make_shared<HttpRequest>(std::move(url), maxBytes);
    if (std::string refusal = refusalOf(request->url()); !refusal.empty()) {
        request->finish({false, 0, "", refusal});
        return request;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Without this flag the body would not be in fetch->data for responseOf.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = kTotalTimeoutSeconds * 1000;
    attr.userData = new std::shared_ptr<HttpRequest>(request);
    attr.onsuccess = [](emscripten_fetch_t* fetch) {
        std::shared_ptr<HttpRequest> request = takeRequest(fetch);
        // responseOf copies the body, which has to happen before the close frees it.
        request->finish(responseOf(*fetch, request->maxBytes()));
        emscripten_fetch_close(fetch);
    };
    attr.onerror = [](emscripten_fetch_t* fetch) {
        const long status = fetch->status;
        // A status of 0 means that no HTTP answer came at all.
        takeRequest(fetch)->finish(
            {false, status, "",
             status ? "HTTP " + std::to_string(status) : "the address cannot be reached"});
        emscripten_fetch_close(fetch);
    };
    emscripten_fetch(&attr, request->url().c_str());
    return request;
}

}  // namespace sky
