/*
 * Runs a real HTTP server on its own thread and answers from tables that the test fills in, before
 * or during the requests. One mutex guards the answers, delays and counters, since handlers run on
 * the server's threads while the test calls the other methods. A request is counted first, then
 * held back if its path has a delay, and only then matched to an answer.
 */
#include "support/promo_server.h"

#include <algorithm>
#include <chrono>

namespace sky::test {

PromoServer::PromoServer() {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        ++hits_[request.path];
        mostAtOnce_ = std::max(mostAtOnce_, ++atOnce_);
        // Declared after the lock and so destroyed before it: on each way out the count drops
        // while the mutex is held.
        struct Leaving {
            std::unique_lock<std::mutex>& lock;
            int& atOnce;
            ~Leaving() {
                if (!lock.owns_lock()) lock.lock();
                --atOnce;
            }
        } leaving{lock, atOnce_};
        if (auto delay = delays_.find(request.path); delay != delays_.end()) {
            const auto wait = delay->second;
            // Held through the sleep, the mutex would keep other requests out and mostAtOnce_
            // could not pass 1.
            lock.unlock();
            std::this_thread::sleep_for(wait);
            lock.lock();
        }
        auto it = answers_.find(request.path);
        if (it == answers_.end()) {
            response.status = 404;
            return;
        }
        response.status = it->second.status;
        if (!it->second.chunked) {
            response.set_content(it->second.body, "application/octet-stream");
            return;
        }
        // The provider runs after the handler has released the mutex, so it shares ownership of
        // its own copy; a later serve cannot change a body being sent. 40,000 bytes go out as
        // 16,384, 16,384 and 7,232.
        auto body = std::make_shared<std::string>(it->second.body);
        response.set_chunked_content_provider(
            "application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                const std::size_t n = std::min<std::size_t>(16 * 1024, body->size() - offset);
                return sink.write(body->data() + offset, n);
            });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PromoServer::~PromoServer() {
    // Ends listen_after_bind, without which the join would wait forever.
    server_.stop();
    thread_.join();
}

void PromoServer::serve(const std::string& path, std::string body, int status) {
    std::lock_guard lock(mutex_);
    answers_[path] = {std::move(body), status, false};
}

void PromoServer::serveChunked(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    answers_[path] = {std::move(body), 200, true};
}

void PromoServer::delay(const std::string& path, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delays_[path] = delay;
}

int PromoServer::mostAtOnce() {
    std::lock_guard lock(mutex_);
    return mostAtOnce_;
}

int PromoServer::hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
}

std::string PromoServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace sky::test
