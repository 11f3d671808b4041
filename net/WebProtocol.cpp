/*
 * Builds the addresses of the server's account, send, receive, recompute and public pages, with
 * the account values passed through UrlEncode. Formats one song's result as a record group for
 * sending. Parses received lines, read at fixed byte columns, back into MusicTable. Maps server
 * replies and client failures to tokens and messages, and splits a request URL into host, port,
 * path and query. The send side writes four-digit fields, and the receive side reads four-byte
 * columns.
 */
#include "net/WebProtocol.h"

#include "data/TextHelpers.h"
#include "net/Encode.h"
#include "net/HttpClient.h"
#include "platform/AppError.h"
#include "platform/Cp932.h"
#include "platform/IntConv.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shared by the add-user, add-access and delete pages; all three values are URL-encoded.
SjisString AccountQuery(const SjisString& account, const SjisString& password, const SjisString& accessCode) {
    return "id=" + UrlEncode(account) + "&pass=" + UrlEncode(password) + "&access=" + UrlEncode(accessCode);
}

// Columns are counted in bytes from 1; a column beyond the line's end is empty.
std::string Columns(const std::string& line, std::size_t first, std::size_t length) {
    // Bytes are counted from 1. For example, Columns("0123AB", 5, 1) gives "A". A start past the
    // end gives an empty string, and substr shortens a field that runs off the end.
    if (first - 1 >= line.size()) return std::string();
    return line.substr(first - 1, length);
}

int32_t NumberOrZero(const std::string& line, std::size_t first) {
    int32_t value = 0;
    // A four-byte field that cannot be read as a number gives 0 rather than failing the line.
    return TryStrToInt(Columns(line, first, 4), value) ? value : 0;
}

// Why a request that got no reply failed.
SjisString FailureReason(const HttpClient& client) {
    // Failures the client can classify get a fixed Japanese reason. None and Other fall through to
    // the client's own error text.
    switch (client.Failure()) {
    case HttpFailure::NoLibrary:
        return Utf8ToSjis("通信ライブラリ libcurl を読み込めません");
    case HttpFailure::HttpsAddress:
        return Utf8ToSjis("https のアドレスには対応していません");
    case HttpFailure::UnknownHost:
        return Utf8ToSjis("ホスト名を解決できません");
    case HttpFailure::CannotConnect:
        return Utf8ToSjis("サーバーに接続できません");
    case HttpFailure::NoResponse:
        return Utf8ToSjis("サーバーから応答がありません");
    case HttpFailure::EmptyReply:
        return Utf8ToSjis("サーバーが応答せずに接続を閉じました");
    case HttpFailure::SendFailed:
        return Utf8ToSjis("サーバーへの送信に失敗しました");
    case HttpFailure::ReceiveFailed:
        return Utf8ToSjis("サーバーからの受信に失敗しました");
    case HttpFailure::UnreadableReply:
        return Utf8ToSjis("サーバーの応答を読み取れません");
    case HttpFailure::None:
    case HttpFailure::Other:
        break;
    }
    // libcurl's own text is ASCII, so it is Shift-JIS as it stands.
    return client.ErrorText();
}

} // namespace

SjisString ApplicationUrl(const SjisString& server, bool accessOnly, const SjisString& account,
                          const SjisString& password, const SjisString& accessCode) {
    // accessOnly chooses the page that adds an access code instead of a new user.
    return server + (accessOnly ? "cl_addac.asp?" : "cl_adduser.asp?") +
           AccountQuery(account, password, accessCode);
}

SjisString DeleteUserUrl(const SjisString& server, const SjisString& account, const SjisString& password,
                         const SjisString& accessCode) {
    return server + "cl_deluser.asp?" + AccountQuery(account, password, accessCode);
}

SjisString SendUrl(const SjisString& server, const SjisString& account, const SjisString& accessCode,
                   const SjisString& gameCode, int32_t count, const SjisString& pendingQuery) {
    // gameCode and pendingQuery are appended unencoded; pendingQuery already starts with "&" for
    // each record group.
    return server + "cl_send.asp?id=" + UrlEncode(account) + "&access=" + UrlEncode(accessCode) +
           "&game=" + gameCode + "&cnt=" + std::to_string(count) + pendingQuery;
}

SjisString RecompUrl(const SjisString& server, const SjisString& account, const SjisString& gameCode) {
    return server + "edit_recomp.asp?userid=" + UrlEncode(account) + "&acid=import&edit=" + gameCode;
}

SjisString ReceiveUrl(const SjisString& server, const SjisString& account, const SjisString& accessCode,
                      const SjisString& gameCode, bool all) {
    return server + "cl_recv.asp?id=" + UrlEncode(account) + "&access=" + UrlEncode(accessCode) +
           "&game=" + gameCode + (all ? "&mode=all" : "&mode=upd");
}

SjisString PublicPageUrl(const SjisString& server, const SjisString& gameCode, const SjisString& account) {
    return server + gameCode + ".asp?id=" + account;
}

bool IsSelectedForSend(const TMusicList& music, TransferMode mode) {
    // Changed-only mode needs a change and a best chart other than -1. All mode needs only a best
    // skill above 0, whatever the Changed flag says.
    if (mode == TransferMode::ChangedOnly) return music.Changed && music.SkillList.BestChart != -1;
    return music.SkillList.BestSkill > 0;
}

SjisString FormatSongCode(int32_t code) {
    char text[16];
    // A precision of 4 pads to at least four digits: 7 gives "0007", while 12345 stays "12345".
    std::snprintf(text, sizeof text, "%4.4d", static_cast<int>(code));
    return text;
}

SjisString FormatRecordValue(int32_t value) {
    // Clamping to 0..9999 keeps every value within four digits. For example, 12000 is sent as 9999
    // and -3 as 0.
    return ZeroPad(std::to_string(std::clamp<int32_t>(value, 0, 9999)), 4);
}

SjisString SendRecordGroup(const TMusicList& music) {
    const TSkillList& skills = music.SkillList;
    // The clamp keeps the Chart index in range even when BestChart is -1, as all mode can select
    // such a song. The record itself still carries the unclamped BestChart.
    int chart = std::clamp<int32_t>(skills.BestChart, 0, kMaxChartCount - 1);
    const TChartResult& result = skills.Chart[static_cast<std::size_t>(chart)];

    // The record is the four-digit code, the best chart, the input mode, then either one rate or
    // six percentages or six counts. A mode matching none of these sends no values.
    SjisString record =
        FormatSongCode(music.Code) + std::to_string(skills.BestChart) + std::to_string(result.InputMode);
    if (result.InputMode == InputRate) {
        record += FormatRecordValue(result.Rate);
    } else if (result.InputMode == InputPercents) {
        for (int32_t value : {result.PerfectPct, result.GreatPct, result.GoodPct, result.PoorPct,
                              result.MissPct, result.ComboPct})
            record += FormatRecordValue(value);
    } else if (result.InputMode == InputCounts) {
        for (int32_t value : {result.PerfectCount, result.GreatCount, result.GoodCount, result.PoorCount,
                              result.MissCount, result.ComboCount})
            record += FormatRecordValue(value);
    }
    // Only the first 100 bytes of the comment are sent.
    return "spdata=" + record + "&comment=" + UrlEncode(music.Comment.substr(0, 100));
}

ReplyToken EvaluateReply(const std::string& body) {
    // Matches the whole body exactly, so any extra byte, such as a trailing line break, yields
    // Other.
    if (body == "VOSTRANE.NET:0") return ReplyToken::Success;
    if (body == "VOSTRANE.NET:1") return ReplyToken::AlreadyRegistered;
    if (body == "VOSTRANE.NET:2") return ReplyToken::InvalidCharacters;
    if (body == "VOSTRANE.NET:9") return ReplyToken::Missing;
    return ReplyToken::Other;
}

int32_t ApplyReceivedLines(const std::string& body) {
    int32_t count = 0;
    // A received chart above the game's highest is stored in chart 0.
    const int highestChart = ChartCount() - 1;
    for (const std::string& line : SplitLines(body)) {
        if (TrimText(line).empty()) continue;

        // The song is looked up before any other column is read, so a line of
        // an unknown song is skipped even when the rest of it is unreadable;
        // with no songs at all nothing is read.
        if (MusicCount <= 0) continue;
        // Column layout: 1–4 song code, 5 chart, 6 kind, 7–30 six counts, 31–54 six percentages,
        // 55–58 total notes or rate, 59–62 received value, 63 onward comment.
        int32_t code = StrToInt(Columns(line, 1, 4));
        TMusicList* music = nullptr;
        for (int32_t i = 0; i < MusicCount; ++i) {
            if (MusicTable[static_cast<std::size_t>(i)].Code == code) {
                music = &MusicTable[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (music == nullptr) continue;

        int32_t chart = StrToInt(Columns(line, 5, 1));
        // For example, with ChartCount() of 4, a received chart 7 is stored in chart 0.
        if (chart > highestChart) chart = 0;
        int32_t kind = StrToInt(Columns(line, 6, 1));
        TChartResult& result = music->SkillList.Chart[static_cast<std::size_t>(chart)];

        // Set for every known song, whatever the kind.
        result.RecvValue = NumberOrZero(line, 59);
        // The comment may come with TABs or control bytes that would break the
        // comments file.
        SjisString comment = SanitizeFieldText(Columns(line, 63, 100));
        // Kind 0 sets counts, 1 percentages and 2 a rate, each also taking the comment and setting
        // the input mode. Any other kind changes only RecvValue but is still counted.
        if (kind == 0) {
            int32_t* counts[] = {&result.PerfectCount, &result.GreatCount, &result.GoodCount,
                                 &result.PoorCount,    &result.MissCount,  &result.ComboCount};
            for (std::size_t k = 0; k < 6; ++k)
                *counts[k] = NumberOrZero(line, 7 + 4 * k);
            result.TotalNotes = NumberOrZero(line, 55);
            music->Comment = comment;
            result.InputMode = InputCounts;
        } else if (kind == 1) {
            int32_t* percents[] = {&result.PerfectPct, &result.GreatPct, &result.GoodPct,
                                   &result.PoorPct,    &result.MissPct,  &result.ComboPct};
            for (std::size_t k = 0; k < 6; ++k)
                *percents[k] = NumberOrZero(line, 31 + 4 * k);
            music->Comment = comment;
            result.InputMode = InputPercents;
        } else if (kind == 2) {
            result.Rate = NumberOrZero(line, 55);
            result.InputMode = InputRate;
            music->Comment = comment;
        }
        // Counts each line that named a known song.
        ++count;
    }
    return count;
}

SjisString ReceivedCountMessage(int32_t count) {
    static const SjisString kTail = Utf8ToSjis("件 更新しました。");
    return std::to_string(count) + kTail;
}

SjisString RequestErrorMessage(int statusCode, const std::string& statusLine) {
    static const SjisString kHead = Utf8ToSjis("エラーが発生しました。CODE:");
    // For example, status 404 with status line "Not Found" gives "エラーが発生しました。CODE:404 MESSAGE:Not
    // Found".
    return kHead + std::to_string(statusCode) + " MESSAGE:" + statusLine;
}

SjisString RequestErrorMessage(const HttpClient& client) {
    // A status code of -1 means no status came back, so the failure reason takes the place of the
    // status line.
    if (client.StatusCode() != -1) return RequestErrorMessage(client.StatusCode(), client.StatusLine());
    return RequestErrorMessage(-1, FailureReason(client));
}

RequestUrlParts SplitRequestUrl(const std::string& url) {
    RequestUrlParts parts;
    // Without "://", the whole URL is read as starting with the authority.
    std::size_t scheme = url.find("://");
    std::size_t authorityStart = scheme == std::string::npos ? 0 : scheme + 3;
    std::size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) authorityEnd = url.size();
    std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
    std::size_t at = authority.rfind('@');
    // Anything up to the last '@' is user information and is dropped.
    if (at != std::string::npos) authority.erase(0, at + 1);

    std::size_t colon = authority.rfind(':');
    std::size_t bracket = authority.rfind(']');
    // A colon counts as the port separator only after any ']'. "[::1]" keeps its colons, while
    // "[::1]:80" gives port 80. Text after the colon that is not all digits is dropped, and Port
    // keeps its default.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        int32_t port = 0;
        std::string digits = authority.substr(colon + 1);
        if (IsDigits(digits) && TryStrToInt(digits, port)) parts.Port = port;
        authority.erase(colon);
    }
    parts.Host = authority;

    std::size_t query = url.find('?', authorityEnd);
    std::string path =
        url.substr(authorityEnd, query == std::string::npos ? std::string::npos : query - authorityEnd);
    std::size_t lastSlash = path.rfind('/');
    parts.Path = lastSlash == std::string::npos ? "/" : path.substr(0, lastSlash + 1);
    if (query != std::string::npos) parts.Query = url.substr(query);
    return parts;
}
