/*
 * Fetches web addresses with libcurl's blocking calls on a fixed set of threads. `get` checks the
 * address and queues a shared request, a thread in `work` takes it, and `fetch` turns the transfer
 * into the response that `finish` publishes. The mutex guards the queue, while running transfers
 * read the atomic `stopping_` without it, so shutdown can interrupt them. Refused requests and
 * those still queued at shutdown are finished too, so whoever waits gets an answer.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace sky {

namespace {

struct Transfer {
    std::string body;
    std::size_t limit;
    bool tooLarge = false;
    // Points at the client's own flag, which outlives the transfer because the destructor joins
    // the workers.
    const std::atomic<bool>* stopping;
};

// MAXFILESIZE alone does not stop a chunked body, so the limit is kept here as the bytes come.
std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The body never grows past the limit, so the subtraction cannot wrap: with 90 of 100 bytes
    // held, 10 more fit and 11 are refused.
    if (bytes > transfer.limit - transfer.body.size()) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// libcurl calls this during a transfer, and a nonzero result aborts it, so closing need not wait
// out the total timeout.
int keepGoing(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool loopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

}  // namespace

HttpClient::HttpClient() {
    // Global setup comes before the first worker, since it is not thread-safe in every libcurl
    // build.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (int i = 0; i < kWorkers; ++i)
        workers_.emplace_back([this] { work(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker between testing its condition and falling asleep cannot
        // miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
    // The workers have been joined, so nothing else takes from the queue.
    for (auto& request : queue_)
        request->finish({false, 0, "", "the game is closing"});
    curl_global_cleanup();
}

std::string HttpClient::refusalOf(std::string_view url) {
    if (url.empty()) return "no address";
    CURLU* parts = curl_url();
    std::string address(url);
    std::string refusal;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(parts, CURLUPART_URL, address.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(parts, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        refusal = "not a web address";
    } else if (const std::string s = lower(scheme);
               s != "https" && !(s == "http" && loopbackHost(lower(host)))) {
        refusal = "only https addresses are fetched";
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parts);
    return refusal;
}

std::shared_ptr<const HttpRequest> HttpClient::get(std::string url, std::size_t maxBytes) {
    auto request = std::make_shared<HttpRequest>(std::move(url), maxBytes);
    if (std::string refusal = refusalOf(request->url()); !refusal.empty()) {
        request->finish({false, 0, "", refusal});
        return request;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(request);
    }
    wake_.notify_one();
    return request;
}

void HttpClient::work() {
    for (;;) {
        std::shared_ptr<HttpRequest> request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping wins over queued work, which is left for the destructor to finish.
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock, so a slow transfer blocks neither `get` nor the other workers.
        request->finish(fetch(*request));
    }
}

HttpResponse HttpClient::fetch(const HttpRequest& request) {
    CURL* curl = curl_easy_init();
    if (!curl) return {false, 0, "", "the web client could not start"};
    Transfer transfer{"", request.maxBytes(), false, &stopping_};
    char errorText[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, request.url().c_str());
    // Keeps libcurl from using signals for timeouts, which is unsuitable with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Without this libcurl never calls `keepGoing`.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, keepGoing);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    const std::string limit = std::to_string(request.maxBytes());
    // Tested before the general failure, because an abort by `keepBody` arrives as a plain write
    // error.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return {false, status, "", "the answer is larger than " + limit + " bytes"};
    if (code != CURLE_OK)
        return {false, status, "", *errorText ? errorText : curl_easy_strerror(code)};
    if (status < 200 || status > 299) return {false, status, "", "HTTP " + std::to_string(status)};
    return {true, status, std::move(transfer.body), ""};
}

}  // namespace sky
