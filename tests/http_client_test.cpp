#include <gtest/gtest.h>

#include "platform/net/http_client.h"

namespace sky {
namespace {

// The addresses the web client takes, on every platform's client (libcurl's parser on the
// desktop, the browser build's own reading of the address).
TEST(HttpClient, FetchesOnlyHttpsOrTheLoopbackAddress) {
    struct Case {
        const char* url;
        bool fetched;
    };
    const Case cases[] = {
        {"https://promo.example.com/a.json", true},
        {"HTTPS://Promo.Example.com/a.json", true},
        {"http://127.0.0.1:8080/a.json", true},
        {"http://localhost/a", true},
        {"http://[::1]:8080/a", true},
        {"http://promo.example.com/a.json", false},
        // A loopback name as the user or the start of another host is no loopback address.
        {"http://localhost@promo.example.com/a", false},
        {"http://127.0.0.1.promo.example.com/a", false},
        {"ftp://127.0.0.1/a", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"not an address", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpClient::refusalOf(c.url).empty(), c.fetched) << c.url;
}

}  // namespace
}  // namespace sky
