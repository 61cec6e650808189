/*
 * Runs HTTP requests through libcurl, either blocking on a single easy handle or sharing one multi
 * handle that poll() advances. Both routes build a Transfer, which owns the handle and the request
 * data curl points into, collects headers and body through callbacks, and turns curl's result code
 * into the response. start() files a request as active or as failed at start; poll() gathers those
 * that ended, then moves each response into its HttpPending and runs the callback. The lists carry
 * no lock, so start(), poll() and cancellation belong on one thread.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// The casts matter because std::tolower is undefined for negative values, which a plain char holds
// for bytes above 127 where it is signed.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The result is a view into the caller's buffer. Line ends are stripped only at the back, because
// curl hands over header lines with their CR LF still attached.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

void initCurlOnce() {
    // Called from the constructor, on the main thread, before any handle exists.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// Everything one transfer needs while it runs: the easy handle and the buffers it points into.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // curl keeps only a pointer to the POST body, so this copy must stay alive and unchanged until
    // the transfer is over.
    HttpRequest request;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The easy handle goes first because it still refers to the header list;
        // curl_slist_free_all accepts null.
        if (easy) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headerList);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t n = size * count;
        const size_t cap = self->request.maxBodyBytes;
        // With a cap of 100 and 90 bytes stored, a chunk of 10 fits exactly and one of 11 is
        // refused. Subtracting from the cap avoids the overflow that adding the sizes could cause,
        // and std::min keeps the unsigned difference from wrapping.
        if (cap > 0 && n > cap - std::min(cap, self->response.body.size())) {
            // Returning less than was handed over makes curl end the transfer.
            self->response.tooLarge = true;
            return 0;
        }
        self->response.body.append(data, n);
        return n;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // A new response begins (after a redirect or a 100 Continue): keep only the last.
            self->response.headers.clear();
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            // Only the first colon separates, so "Date: 08:49" gives the name Date and the value
            // 08:49. The blank line that ends the headers has no colon and is skipped.
            self->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                                std::string(trim(line.substr(colon + 1))));
        }
        return size * count;
    }

    // Sets up the easy handle; false (with response.error) when the request cannot be made.
    bool setUp() {
        if (request.method != "GET" && request.method != "POST") {
            response.error = "unsupported method " + request.method;
            return false;
        }
        easy = curl_easy_init();
        if (!easy) {
            response.error = "curl_easy_init failed";
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        // curl reads a time-out of 0 as no limit, so zero and negative values become 1 ms instead.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(request.timeoutMs, 1L));
        if (request.connectTimeoutMs > 0) {
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
        }
        if (request.maxBodyBytes > 0) {
            // Refused before any body arrives when the server declares a longer one.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        }
        for (const auto& [name, value] : request.headers) {
            headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        }
        // No "Expect: 100-continue" round trip before a body: it would cost a wait per POST.
        headerList = curl_slist_append(headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }

    // Fills the response from the transfer's result code.
    void finish(CURLcode code) {
        if (code == CURLE_OK) {
            response.ok = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
            return;
        }
        response.ok = false;
        response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        // Two paths lead here: curl refusing a declared length, and onBody() returning 0, which
        // curl reports as a write error that only the tooLarge flag tells apart. The partial body
        // is dropped.
        if (code == CURLE_FILESIZE_EXCEEDED || response.tooLarge) {
            response.tooLarge = true;
            response.body.clear();
            response.error = fmt::format("the answer is longer than {} bytes", request.maxBodyBytes);
        } else {
            // The buffer starts zeroed, so an empty first byte means curl wrote no detail and the
            // generic text for the code is used.
            response.error =
                errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
        }
        // Read on failure too, so a transfer that broke off in the middle of the body still
        // reports its status.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        logFailure();
    }

    void logFailure() const {
        logf("HttpClient: {} {} failed: {}", request.method, request.url, response.error);
    }
};

struct Active {
    std::unique_ptr<Transfer> transfer;
    std::shared_ptr<HttpPending> pending;
};

} // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoreCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<Active> active;        // added to the multi handle
    std::vector<Active> failedAtStart; // done at once; completed on the next poll()

    // Callers may still hold an HttpPending, so those in flight are marked done here. Easy handles
    // leave the multi handle before they are cleaned up, and the multi handle goes last, the order
    // libcurl asks for.
    ~Impl() {
        for (Active& a : active) {
            curl_multi_remove_handle(multi, a.transfer->easy);
            a.pending->response_.error = "cancelled";
            a.pending->done_ = true;
        }
        active.clear();
        if (multi) {
            curl_multi_cleanup(multi);
        }
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() = default;

HttpResponse HttpClient::request(const HttpRequest& req) {
    Transfer t;
    t.request = req;
    if (!t.setUp()) {
        t.logFailure();
        return std::move(t.response);
    }
    // Uses the easy handle alone, so requests begun with start() make no progress while this
    // waits.
    t.finish(curl_easy_perform(t.easy));
    return std::move(t.response);
}

std::shared_ptr<HttpPending> HttpClient::start(HttpRequest req, HttpPending::Callback onComplete) {
    std::shared_ptr<HttpPending> pending(new HttpPending());
    pending->onComplete_ = std::move(onComplete);
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(req);
    bool ok = transfer->setUp();
    if (ok && (!impl_->multi || curl_multi_add_handle(impl_->multi, transfer->easy) != CURLM_OK)) {
        transfer->response.error = "curl_multi_add_handle failed";
        ok = false;
    }
    // A failed start is parked rather than completed here, so the callback never runs inside
    // start(), before the caller has the returned pointer.
    if (!ok) {
        transfer->logFailure();
        impl_->failedAtStart.push_back({std::move(transfer), pending});
    } else {
        impl_->active.push_back({std::move(transfer), pending});
    }
    return pending;
}

void HttpClient::poll() {
    Impl& s = *impl_;
    // Taking the list out first means that a start() failing inside a callback lands in the
    // emptied member and waits for the next poll().
    std::vector<Active> finished = std::move(s.failedAtStart);
    s.failedAtStart.clear();

    // Cancelled requests leave before the transfer moves on.
    for (auto it = s.active.begin(); it != s.active.end();) {
        if (it->pending->cancelled_) {
            curl_multi_remove_handle(s.multi, it->transfer->easy);
            it->transfer->response = HttpResponse{};
            it->transfer->response.error = "cancelled";
            finished.push_back(std::move(*it));
            it = s.active.erase(it);
        } else {
            ++it;
        }
    }

    if (!s.active.empty()) {
        int running = 0;
        curl_multi_perform(s.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            auto it = std::find_if(s.active.begin(), s.active.end(),
                                   [&](const Active& a) { return a.transfer->easy == msg->easy_handle; });
            if (it == s.active.end()) {
                continue;
            }
            // The result must be read before the handle is removed, because removal invalidates
            // msg.
            it->transfer->finish(msg->data.result);
            curl_multi_remove_handle(s.multi, it->transfer->easy);
            finished.push_back(std::move(*it));
            s.active.erase(it);
        }
    }

    // Results are handed out after the multi handle is left alone, so a callback may start new
    // requests (they join `active` and run from the next poll()).
    for (Active& a : finished) {
        a.pending->response_ = std::move(a.transfer->response);
        a.pending->done_ = true;
        a.transfer.reset();
        // Cancellation is checked again at this point, since a callback earlier in this loop may
        // have cancelled a later request.
        if (!a.pending->cancelled_ && a.pending->onComplete_) {
            auto callback = std::move(a.pending->onComplete_);
            callback(a.pending->response_);
        }
        a.pending->onComplete_ = nullptr;
    }
}

size_t HttpClient::pendingCount() const {
    // Failed starts count until the next poll(). Requests being completed have already left both
    // lists, so a callback does not see its own.
    return impl_->active.size() + impl_->failedAtStart.size();
}

} // namespace engine
