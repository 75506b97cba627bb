#include "platform/net/http_client.h"

// What every platform's web client shares: the request's answer, and the one client.

namespace sky {

void HttpRequest::finish(HttpResponse response) {
    response_ = std::move(response);
    done_.store(true, std::memory_order_release);
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

}  // namespace sky
