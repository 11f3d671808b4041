/*
 * Exercises HttpClient against a FakeService on loopback. It checks the exact bytes of each
 * request and how the status code and line are kept across requests. It checks that redirects,
 * proxy variables, compression and non-HTTP schemes are not acted on, and it checks the body limit
 * and the order of progress notices. It also covers exceptions thrown from the notice callback,
 * and how each kind of failure is classified and worded by RequestErrorMessage. Each test gets a
 * fresh fixture, so the service starts from its default replies with an empty queue and log.
 * ScopedEnv sets environment variables for one test and UnansweredListener supplies a port that
 * never answers. The failure test swaps the loaded library through ScopedCurlOverride to reach
 * outcomes the network cannot give on demand.
 */
#include "net/HttpClient.h"

#include "net/CurlLibrary.h"
#include "net/WebProtocol.h"
#include "platform/Cp932.h"
#include "tests/TestSupport.h"
#include "tests/net/FakeService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// Members are built in declaration order, so the service is listening before the client exists.
// They are destroyed in reverse, so the client goes before the service thread is stopped.
class HttpClientTest : public ::testing::Test {
  protected:
    std::string Url(const std::string& document) const { return service.BaseUrl() + document; }

    FakeService service;
    HttpClient client;
    // An output buffer reused by the tests' Get calls.
    std::string body;
};

// Sets an environment variable for the scope.
class ScopedEnv {
  public:
    // Saves the old value, if any, before overwriting it. name_ keeps only the pointer, so the
    // name must outlive the object, as the string literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    // Empty when the variable was unset, so the destructor unsets it again rather than setting it
    // to an empty string.
    std::optional<std::string> old_;
};

// A listener on 127.0.0.1 whose backlog is full, so a further connection
// attempt is never answered.
class UnansweredListener {
  public:
    // accept is never called, so the queue filled by the two fillers never drains. The client's
    // own attempt then gets no answer until its connect timeout.
    UnansweredListener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // A backlog of 0 holds one connection; the SYNs after it are dropped.
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            ::listen(socket_, 0) != 0)
            throw std::runtime_error("cannot listen");
        port_ = ntohs(address.sin_port);
        for (int& filler : fillers_) {
            // Non-blocking, so connect returns at once even if its own attempt stalls. The result
            // is ignored.
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    // Fillers are closed before the listener they connect to.
    ~UnansweredListener() {
        for (int filler : fillers_)
            ::close(filler);
        ::close(socket_);
    }
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;

    int Port() const { return port_; }

  private:
    int socket_ = -1;
    int port_ = 0;
    int fillers_[2] = {-1, -1};
};

} // namespace

// Compares the whole head, so any extra header, or a different order, casing or spacing, would
// fail.
TEST_F(HttpClientTest, SendsExactlyTheRequestLineAndHeadersOfTheService) {
    ASSERT_TRUE(client.Get(Url("cl_recv.asp?id=user1&access=0a1b&game=GFV3&mode=upd"), body));
    auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].head, "GET /svc/cl_recv.asp?id=user1&access=0a1b&game=GFV3&mode=upd HTTP/1.1\r\n"
                                "Host: " +
                                    service.HostPort() +
                                    "\r\n"
                                    "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
                                    "Accept: text/html, */*\r\n"
                                    "\r\n");
}

TEST_F(HttpClientTest, UserAgentAndHostHeaderAreSettable) {
    client.SetUserAgent("VOTSRANEOS");
    client.SetHostHeader("updates.invalid");
    ASSERT_TRUE(client.Get(Url("cl_recv.asp"), body));
    auto request = service.Requests().at(0);
    EXPECT_EQ(request.Header("User-Agent"), "VOTSRANEOS");
    EXPECT_EQ(request.Header("Host"), "updates.invalid");
    // find and rfind agree only when "Host:" occurs once. A default Host sent beside the set one
    // would fail here.
    EXPECT_EQ(request.head.find("Host:"), request.head.rfind("Host:")) << "one Host header only";
}

TEST_F(HttpClientTest, KeepsTheLastRepliesStatusCodeAndLine) {
    // Before any request the code is -1 and the line is empty.
    EXPECT_EQ(client.StatusCode(), -1);
    EXPECT_EQ(client.StatusLine(), "");
    service.QueueReply(FakeService::Closing());
    EXPECT_FALSE(client.Get(Url("cl_send.asp"), body));
    // A connection closed with no status line leaves -1, while ErrorText still says why the
    // request failed.
    EXPECT_EQ(client.StatusCode(), -1);
    EXPECT_NE(client.ErrorText(), "");

    service.QueueReply(FakeService::Body("VOSTRANE.NET:0"));
    ASSERT_TRUE(client.Get(Url("cl_deluser.asp"), body));
    EXPECT_EQ(body, "VOSTRANE.NET:0");
    EXPECT_EQ(client.StatusCode(), 200);
    EXPECT_EQ(client.StatusLine(), "HTTP/1.1 200 OK");

    service.QueueReply(FakeService::CutShort("VOSTRANE.NET:0")); // short of its Content-Length
    EXPECT_FALSE(client.Get(Url("cl_send.asp"), body));
    // The status line arrived before the body fell short, so the failed Get still keeps 200.
    EXPECT_EQ(client.StatusCode(), 200);

    service.QueueReply(FakeService::Status("HTTP/1.1 404 Not Found", "gone"));
    // A 404 makes Get return false but still sets the code and line from the reply.
    EXPECT_FALSE(client.Get(Url("cl_deluser.asp"), body));
    EXPECT_EQ(client.StatusCode(), 404);
    EXPECT_EQ(client.StatusLine(), "HTTP/1.1 404 Not Found");

    // No reply at all leaves the last reply's values.
    service.QueueReply(FakeService::Closing());
    EXPECT_FALSE(client.Get(Url("cl_deluser.asp"), body));
    EXPECT_EQ(client.StatusCode(), 404);
    EXPECT_EQ(client.StatusLine(), "HTTP/1.1 404 Not Found");
}

TEST_F(HttpClientTest, RedirectIsReportedAndNotFollowed) {
    std::vector<HttpNotice> notices;
    client.SetNotify([&](const HttpNotice& n) { notices.push_back(n); });
    service.QueueReply(FakeService::Redirect(Url("elsewhere.asp")));
    EXPECT_FALSE(client.Get(Url("cl_recv.asp"), body));
    EXPECT_EQ(client.StatusCode(), 302);
    // A single recorded request shows the Location was not fetched.
    EXPECT_EQ(service.Requests().size(), 1u);
    int redirects = 0;
    for (const HttpNotice& n : notices) {
        if (n.kind != HttpNotice::Kind::Redirect) continue;
        ++redirects;
        // The notice carries the Location value unchanged and a count of 1.
        EXPECT_EQ(n.text, Url("elsewhere.asp"));
        EXPECT_EQ(n.count, 1);
    }
    EXPECT_EQ(redirects, 1);
}

TEST_F(HttpClientTest, CookiesStayWithTheClientThatReceivedThem) {
    FakeService::Reply withCookie = FakeService::Body("VOSTRANE.NET:0");
    withCookie.headers.push_back("Set-Cookie: session=abc123; path=/");
    // Only this first reply sets the cookie. The later ones come from the standing cl_send.asp
    // reply.
    service.QueueReply(withCookie);
    ASSERT_TRUE(client.Get(Url("cl_send.asp"), body));
    ASSERT_TRUE(client.Get(Url("cl_send.asp"), body));
    HttpClient other;
    ASSERT_TRUE(other.Get(Url("cl_send.asp"), body));

    auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[0].HasHeader("Cookie"));
    // Only name=value is sent back; the path attribute is not echoed.
    EXPECT_EQ(requests[1].Header("Cookie"), "session=abc123");
    EXPECT_FALSE(requests[2].HasHeader("Cookie"));
    EXPECT_NE(requests[0].connection, requests[1].connection); // one connection per request
}

TEST_F(HttpClientTest, ProxyFromTheEnvironmentIsIgnored) {
    // Each proxy points at port 1 on loopback. A client that honoured any of them would not reach
    // the service, so one recorded request shows all three were ignored. The variables are
    // restored when the test ends.
    ScopedEnv http("http_proxy", "http://127.0.0.1:1");
    ScopedEnv upper("HTTP_PROXY", "http://127.0.0.1:1");
    ScopedEnv all("ALL_PROXY", "http://127.0.0.1:1");
    EXPECT_TRUE(client.Get(Url("cl_send.asp"), body));
    EXPECT_EQ(service.Requests().size(), 1u);
}

TEST_F(HttpClientTest, NoCompressionIsAskedForOrUndone) {
    FakeService::Reply encoded = FakeService::Body("raw bytes");
    encoded.headers.push_back("Content-Encoding: gzip");
    service.QueueReply(encoded);
    ASSERT_TRUE(client.Get(Url("cl_recv.asp"), body));
    // The body comes back byte for byte, so the gzip header was not acted on.
    EXPECT_EQ(body, "raw bytes");
    EXPECT_FALSE(service.Requests().at(0).HasHeader("Accept-Encoding"));
}

TEST_F(HttpClientTest, OnlyPlainHttpIsSpoken) {
    TempDir dir;
    WriteFileBytes(dir.File("local.txt"), "local");
    EXPECT_FALSE(client.Get("file://" + dir.File("local.txt"), body));
    // body was empty before this call, so this shows the failed Get did not fill it with the local
    // file's contents.
    EXPECT_EQ(body, "");
    EXPECT_FALSE(client.Get("https://" + service.HostPort() + "/svc/cl_send.asp", body));
    EXPECT_FALSE(client.Get("ftp://" + service.HostPort() + "/svc/cl_send.asp", body));
    // None of the three produced a request that the service recorded.
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(HttpClientTest, AddressGoesOutAsComposedAndOneWithABlankIsRefused) {
    // Dot segments, a percent escape and a slash in the query must reach the service unchanged.
    const std::string target = "/svc/./old/../cl_send.asp?id=a%2E&x=/../y";
    ASSERT_TRUE(client.Get("http://" + service.HostPort() + target, body));
    // The address with a raw blank is refused, so only the first request is logged.
    EXPECT_FALSE(client.Get(Url("cl_recv.asp?id=a b"), body));
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].target, target);
}

TEST_F(HttpClientTest, BodyLimitAppliesWithAndWithoutContentLength) {
    // The limit is inclusive: 1000 bytes pass and 1001 fail. This holds both when the length is
    // announced and when the body ends at the close.
    client.SetBodyLimit(1000);
    service.QueueReply(FakeService::Body(std::string(1000, 'a')));
    EXPECT_TRUE(client.Get(Url("cl_recv.asp"), body));
    EXPECT_EQ(body.size(), 1000u);
    service.QueueReply(FakeService::Body(std::string(1001, 'a')));
    EXPECT_FALSE(client.Get(Url("cl_recv.asp"), body));
    service.QueueReply(FakeService::NoLength(std::string(1001, 'a')));
    EXPECT_FALSE(client.Get(Url("cl_recv.asp"), body));
    service.QueueReply(FakeService::NoLength(std::string(999, 'a')));
    EXPECT_TRUE(client.Get(Url("cl_recv.asp"), body));

    HttpClient fresh; // 16 MiB unless set
    // 16 MiB plus one byte, 16777217, is one byte over the default.
    service.QueueReply(FakeService::NoLength(std::string(16u * 1024 * 1024 + 1, 'a')));
    EXPECT_FALSE(fresh.Get(Url("cl_recv.asp"), body));
    // Whatever was kept before giving up stays within the limit.
    EXPECT_LE(body.size(), HttpClient::kDefaultBodyLimit);
}

TEST_F(HttpClientTest, NoticesOfOneRequestFollowItsCourse) {
    std::vector<HttpNotice> notices;
    client.SetNotify([&](const HttpNotice& n) { notices.push_back(n); });
    ASSERT_TRUE(client.Get(Url("cl_send.asp"), body));

    using Kind = HttpNotice::Kind;
    // Returns the index of the first notice of that kind, matched on status for Status notices and
    // on mode for the others, or notices.size() when none matches.
    auto first = [&](Kind kind, HttpWorkMode mode, HttpStatus status = HttpStatus::Resolving) {
        auto it = std::find_if(notices.begin(), notices.end(), [&](const HttpNotice& n) {
            return n.kind == kind && (kind == Kind::Status ? n.status == status : n.mode == mode);
        });
        return it - notices.begin();
    };
    const auto resolving = first(Kind::Status, {}, HttpStatus::Resolving);
    const auto statusLine = first(Kind::Status, {}, HttpStatus::Text);
    const std::ptrdiff_t course[] = {resolving,
                                     first(Kind::Status, {}, HttpStatus::Connecting),
                                     first(Kind::Connected, HttpWorkMode::Read),
                                     first(Kind::WorkBegin, HttpWorkMode::Write),
                                     statusLine,
                                     first(Kind::WorkEnd, HttpWorkMode::Read),
                                     first(Kind::Disconnected, HttpWorkMode::Read)};
    // Sorted indices mean the stages came in this order. A missing stage gives notices.size(),
    // which could still sort.
    EXPECT_TRUE(std::is_sorted(std::begin(course), std::end(course)));
    // Because the indices are sorted, finding the last stage proves every earlier stage was found
    // too.
    ASSERT_LT(course[6], static_cast<std::ptrdiff_t>(notices.size()));
    // Reading begins before it ends.
    EXPECT_LT(first(Kind::WorkBegin, HttpWorkMode::Read), course[5]);
    EXPECT_EQ(notices[static_cast<std::size_t>(statusLine)].text, "HTTP/1.1 200 OK");
    EXPECT_EQ(notices[static_cast<std::size_t>(resolving)].text, "Resolving hostname 127.0.0.1.");

    long long lastRead = -1;
    for (const HttpNotice& n : notices)
        if (n.kind == Kind::Work && n.mode == HttpWorkMode::Read) lastRead = n.count;
    // The last Read work notice must report the whole body's length.
    EXPECT_EQ(lastRead, static_cast<long long>(body.size()));
}

TEST_F(HttpClientTest, NotifyThatThrowsEndsTheRequestWithItsException) {
    using Kind = HttpNotice::Kind;
    struct Row {
        const char* callback; // the libcurl callback the notice is raised in
        bool (*throwsOn)(const HttpNotice&);
    };
    const Row rows[] = {
        {"open socket",
         [](const HttpNotice& n) { return n.kind == Kind::Status && n.status == HttpStatus::Connecting; }},
        {"debug", [](const HttpNotice& n) { return n.kind == Kind::Connected; }},
        {"header",
         [](const HttpNotice& n) { return n.kind == Kind::Status && n.status == HttpStatus::Text; }},
        {"write", [](const HttpNotice& n) { return n.kind == Kind::Work && n.mode == HttpWorkMode::Read; }},
        {"close socket", [](const HttpNotice& n) { return n.kind == Kind::Disconnected; }},
    };
    // One client serves every row, so each row also shows the client is usable after an exception
    // ended a request part-way.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.callback);
        bool thrown = false;
        int noticesAfter = 0;
        // thrown stays true after the throw, so any notice that still arrives is counted instead
        // of throwing again.
        client.SetNotify([&](const HttpNotice& n) {
            if (thrown) {
                ++noticesAfter;
            } else if (row.throwsOn(n)) {
                thrown = true;
                throw std::runtime_error(row.callback);
            }
        });
        try {
            // The exception must come out of Get itself, carrying the text that was thrown.
            client.Get(Url("cl_send.asp"), body);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), row.callback);
        }
        // No notice may follow the throw.
        EXPECT_EQ(noticesAfter, 0);

        // With the callback removed, the same client must complete a normal request and get the
        // standing cl_send.asp reply.
        client.SetNotify(nullptr);
        EXPECT_TRUE(client.Get(Url("cl_send.asp"), body));
        EXPECT_EQ(body, "VOSTRANE.NET:0");
    }
}

// Without any reply the message says why the request failed; a failure after
// a reply keeps that reply's status code and line.
TEST_F(HttpClientTest, FailureWithoutAReplySaysWhyInTheMessage) {
    // The real library but for the name lookup: a name that cannot resolve
    // would still be asked of the DNS server, which no test may contact.
    CurlLibrary cannotResolve = *Curl();
    // Only easy_perform is replaced; every other entry is copied from the loaded library.
    cannotResolve.easy_perform = [](CURL*) { return CURLE_COULDNT_RESOLVE_HOST; };
    // A send broken by the peer depends on timing: the request usually fits
    // the socket's buffer before a reset arrives.
    CurlLibrary cannotSend = *Curl();
    cannotSend.easy_perform = [](CURL*) { return CURLE_SEND_ERROR; };
    // Real keeps the loaded library and Missing installs none along with a load-error text. The
    // other two install the edited copies.
    enum class Library { Real, Missing, CannotResolve, CannotSend };
    struct Row {
        const char* what;
        std::function<std::string(HttpClient&)> prepare; // returns the address
        HttpFailure failure;
        const char* message; // nullptr: "CODE:-1 MESSAGE:" and libcurl's error text
        Library library = Library::Real;
    };
    // Computed once: a loopback port nobody listens on, used by two rows.
    const std::string closed = "http://127.0.0.1:" + std::to_string(FakeService::UnusedPort()) + "/svc/";
    // Built once and shared; only the connect time-out row uses its port.
    const UnansweredListener unanswered;
    const Row rows[] = {
        {"closed port", [&](HttpClient&) { return closed; }, HttpFailure::CannotConnect,
         "エラーが発生しました。CODE:-1 MESSAGE:サーバーに接続できません"},
        {"connect time-out",
         [&](HttpClient& c) {
             // Kept short so the row ends quickly once the unanswered connect stalls.
             c.SetConnectTimeoutMs(300);
             return "http://127.0.0.1:" + std::to_string(unanswered.Port()) + "/svc/";
         },
         HttpFailure::CannotConnect, "エラーが発生しました。CODE:-1 MESSAGE:サーバーに接続できません"},
        {"silent host",
         [&](HttpClient& c) {
             // One second, so the Silent reply ends this row quickly.
             c.SetStallTimeoutSeconds(1);
             service.QueueReply(FakeService::Silent());
             return Url("cl_send.asp");
         },
         HttpFailure::NoResponse, "エラーが発生しました。CODE:-1 MESSAGE:サーバーから応答がありません"},
        {"https", [&](HttpClient&) { return "HTTPS://" + service.HostPort() + "/svc/cl_send.asp"; },
         HttpFailure::HttpsAddress,
         "エラーが発生しました。CODE:-1 MESSAGE:https のアドレスには対応していません"},
        {"unknown host", [](HttpClient&) { return std::string("http://nowhere.invalid/svc/cl_send.asp"); },
         HttpFailure::UnknownHost, "エラーが発生しました。CODE:-1 MESSAGE:ホスト名を解決できません",
         Library::CannotResolve},
        {"no libcurl", [&](HttpClient&) { return Url("cl_send.asp"); }, HttpFailure::NoLibrary,
         "エラーが発生しました。CODE:-1 MESSAGE:通信ライブラリ libcurl を読み込めません", Library::Missing},
        {"closed without a reply",
         [&](HttpClient&) {
             service.QueueReply(FakeService::Closing());
             return Url("cl_send.asp");
         },
         HttpFailure::EmptyReply,
         "エラーが発生しました。CODE:-1 MESSAGE:サーバーが応答せずに接続を閉じました"},
        {"connection reset",
         [&](HttpClient&) {
             service.QueueReply(FakeService::Reset());
             return Url("cl_send.asp");
         },
         HttpFailure::ReceiveFailed,
         "エラーが発生しました。CODE:-1 MESSAGE:サーバーからの受信に失敗しました"},
        {"send failure", [&](HttpClient&) { return Url("cl_send.asp"); }, HttpFailure::SendFailed,
         "エラーが発生しました。CODE:-1 MESSAGE:サーバーへの送信に失敗しました", Library::CannotSend},
        {"reply without a status line",
         [&](HttpClient&) {
             service.QueueReply(FakeService::NotHttp("SSH-2.0-OpenSSH_9.2\r\n"));
             return Url("cl_send.asp");
         },
         HttpFailure::UnreadableReply,
         "エラーが発生しました。CODE:-1 MESSAGE:サーバーの応答を読み取れません"},
        {"status line it cannot read",
         [&](HttpClient&) {
             service.QueueReply(FakeService::NotHttp("HTTP/1.1 2x0 OK\r\n\r\n"));
             return Url("cl_send.asp");
         },
         HttpFailure::UnreadableReply,
         "エラーが発生しました。CODE:-1 MESSAGE:サーバーの応答を読み取れません"},
        {"ftp", [&](HttpClient&) { return "ftp://" + service.HostPort() + "/svc/cl_send.asp"; },
         HttpFailure::Other, nullptr},
        {"error status",
         [&](HttpClient&) {
             service.QueueReply(FakeService::Status("HTTP/1.1 404 Not Found"));
             return Url("cl_send.asp");
         },
         HttpFailure::None, "エラーが発生しました。CODE:404 MESSAGE:HTTP/1.1 404 Not Found"},
        {"body over the limit",
         [&](HttpClient& c) {
             c.SetBodyLimit(10);
             service.QueueReply(FakeService::Body(std::string(11, 'a')));
             return Url("cl_send.asp");
         },
         HttpFailure::None, "エラーが発生しました。CODE:200 MESSAGE:HTTP/1.1 200 OK"},
        {"no reply after an earlier one",
         [&](HttpClient& c) {
             // Runs with the real library before any override, so the client has a 200 to keep
             // when the later connect fails.
             EXPECT_TRUE(c.Get(Url("cl_send.asp"), body));
             return closed;
         },
         HttpFailure::CannotConnect, "エラーが発生しました。CODE:200 MESSAGE:HTTP/1.1 200 OK"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh client per row keeps an earlier row's status code out of the CODE:-1
        // expectations.
        HttpClient fresh;
        // prepare runs before any override is installed, so its own requests use the real library.
        const std::string url = row.prepare(fresh);
        // Scoped to the loop body, so any override exists only around this row's Get.
        std::optional<ScopedCurlOverride> library;
        if (row.library == Library::Missing)
            library.emplace(nullptr,
                            "libcurl could not be loaded: libcurl.so.4: cannot open shared object file");
        if (row.library == Library::CannotResolve) library.emplace(&cannotResolve, "");
        if (row.library == Library::CannotSend) library.emplace(&cannotSend, "");
        EXPECT_FALSE(fresh.Get(url, body));
        EXPECT_EQ(fresh.Failure(), row.failure);
        if (row.message != nullptr) {
            // The message bytes are converted with SjisToUtf8 before being compared with the UTF-8
            // literal.
            EXPECT_EQ(SjisToUtf8(RequestErrorMessage(fresh)), row.message);
        } else {
            // For the ftp row the text comes from libcurl. So only its presence and its place
            // after the fixed prefix are checked.
            EXPECT_NE(fresh.ErrorText(), "");
            EXPECT_EQ(RequestErrorMessage(fresh),
                      Sj("エラーが発生しました。CODE:-1 MESSAGE:") + fresh.ErrorText());
        }
    }
}
