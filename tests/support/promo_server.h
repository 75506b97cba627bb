#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace sky::test {

// An HTTP server on 127.0.0.1 at a free port, for the game's web requests in tests. Paths
// answer what `serve` set (anything else is a 404); `hits` counts the requests of a path.
class PromoServer {
public:
    PromoServer();
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    void serve(const std::string& path, std::string body, int status = 200);
    // The body sent in chunks, with no length given beforehand.
    void serveChunked(const std::string& path, std::string body);
    // Answers the path only after `delay`.
    void delay(const std::string& path, std::chrono::milliseconds delay);
    int hits(const std::string& path);
    // The most requests that were being answered at the same time.
    int mostAtOnce();
    std::string url(const std::string& path) const;

private:
    struct Answer {
        std::string body;
        int status;
        bool chunked;
    };
    httplib::Server server_;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::chrono::milliseconds> delays_;
    int atOnce_ = 0;
    int mostAtOnce_ = 0;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace sky::test
