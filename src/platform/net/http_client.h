#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/time/routine.h"

namespace sky {

// What a finished GET brought: the body of a 2xx answer, or the reason it failed.
struct HttpResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

// One GET in flight. A routine waits for it with `co_await waitUntil(request)`; the response
// may be read once it is ready. Shared by the routine and the worker, so a routine that stops
// early leaves nothing dangling.
class HttpRequest : public Pollable {
public:
    HttpRequest(std::string url, std::size_t maxBytes)
        : url_(std::move(url)), maxBytes_(maxBytes) {}
    bool ready() const override { return done_.load(std::memory_order_acquire); }
    const HttpResponse& response() const { return response_; }
    const std::string& url() const { return url_; }
    std::size_t maxBytes() const { return maxBytes_; }

private:
    friend class HttpClient;
    void finish(HttpResponse response);

    std::string url_;
    std::size_t maxBytes_;
    HttpResponse response_;
    std::atomic<bool> done_{false};
};

// Web GETs through libcurl on a few worker threads, started in the order asked, so that a slow
// answer holds up no more than its own worker.
// Only https leaves the device; plain http is taken for the device's own loopback address
// (127.0.0.1, localhost, ::1), where test and demo servers run. Redirects stay on https.
// Every answer is cut off at the request's size limit, and every transfer has a time limit.
class HttpClient {
public:
    static HttpClient& shared();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<const HttpRequest> get(std::string url, std::size_t maxBytes);

    // Why the client would not fetch this address; empty when it would.
    static std::string refusalOf(std::string_view url);

    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kTotalTimeoutSeconds = 30;
    static constexpr int kWorkers = 4;

private:
    void work();
    HttpResponse fetch(const HttpRequest& request);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<HttpRequest>> queue_;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;
};

}  // namespace sky
