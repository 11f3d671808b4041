/*
 * Provides the dialog for creating and deleting a server account and for sending song records to
 * the server or receiving them. The constructor routes every notice of the HTTP client into
 * memLog, and FormCreate loads the account and server address from the "link" settings and sets
 * which buttons are enabled. Each button handler opens a HandlerScope, so a close asked for while
 * it runs (done) waits until the outermost handler ends. Every request goes through Request, which
 * remembers the address for the error block. Send and receive end by writing the whole log to
 * kNetworkLogFileName.
 */
#include "net/SendForm.h"

#include "data/DataUnit.h"
#include "data/TextHelpers.h"
#include "data/Unitini.h"
#include "net/AccForm.h"
#include "net/WebProtocol.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/gui/BusyRequest.h"
#include "platform/gui/CaptionRoom.h"
#include "platform/gui/EnterPressesButton.h"
#include "platform/gui/EventGuard.h"
#include "platform/gui/FixedFills.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>

// Filled from the "link"/"server" setting in FormCreate and used as the prefix of every request
// address; ServerGuard refuses any server action while it is blank after trimming.
SjisString ServerAddress;

namespace {

// Record groups per send request.
constexpr int32_t kBatchSize = 1;

// The dialog's fixed texts, each converted once.
const SjisString& Text(const char* utf8) {
    // Keyed by the UTF-8 text. The returned reference stays valid across later calls because
    // std::map never moves an element when another is inserted.
    static std::map<std::string, SjisString> converted;
    auto found = converted.find(utf8);
    if (found == converted.end()) found = converted.emplace(utf8, Utf8ToSjis(utf8)).first;
    return found->second;
}

// Kept as UTF-8 and converted through Text only when first shown.
const char* const kNoServer = "VOSTRANE.NETサーバーが指定されていないため実行できません。";
const char* const kAskDelete =
    "アカウントを削除します。よろしいですか？\r\n！！サーバー上のデータがすべて削除されます！！";
const char* const kDeleted = "アカウントを削除しました。";
const char* const kNotDeleted = "削除できませんでした！！";
const char* const kSent = "送信しました。";
const char* const kNothingToSend = "送信対象データがありませんでした。";
const char* const kSending = "サーバーへ送信しています...";

// The account fields are display-only; the grey fill sets them apart from editable fields.
void PaintReadOnly(QLineEdit* edit) {
    edit->setReadOnly(true);
    PaintFixedFill(*edit, QPalette::Base, QColor(221, 221, 221));
}

} // namespace

// Marks a handler as running; when the outermost one ends, a close asked for
// meanwhile is carried out.
class SendForm::HandlerScope {
  public:
    // Counts running handlers rather than using a flag, because a handler can be entered again
    // while another waits in a modal box or in RunPendingEvents.
    explicit HandlerScope(SendForm& form) : form_(form) { ++form_.handlerDepth_; }
    // Calls QDialog::done directly, since the pending close has already been recorded.
    // closePending_ is cleared first, so the close is carried out only once.
    ~HandlerScope() {
        if (--form_.handlerDepth_ == 0 && form_.closePending_) {
            form_.closePending_ = false;
            form_.QDialog::done(form_.pendingResult_);
        }
    }
    // Copying would decrement handlerDepth_ twice for one increment.
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

  private:
    SendForm& form_;
};

SendForm::SendForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SendForm");
    BuildControls();
    // Set before FormCreate runs, so every connect, disconnect or other notice of a request
    // becomes log lines through IdHTTP1Notice.
    IdHTTP1.SetNotify([this](const HttpNotice& notice) { IdHTTP1Notice(notice); });
    Guarded([this] { FormCreate(); });
}

SendForm::~SendForm() = default;

void SendForm::BuildControls() {
    setWindowTitle(UiText("データ送受信"));
    auto label = [](const char* utf8) { return new QLabel(UiText(utf8)); };
    auto button = [this](const char* name, const char* utf8) {
        auto* b = new QPushButton(UiText(utf8), this);
        b->setObjectName(name);
        // Enter is left to EnterPressesFocusedButton rather than to a default button.
        b->setAutoDefault(false);
        return b;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        PaintReadOnly(e);
        return e;
    };

    edAccount = edit("edAccount");
    edAccess = edit("edAccess");
    edUrl = edit("edUrl");
    btnAdd = button("btnAdd", "アカウント作成");
    btnDel = button("btnDel", "アカウント削除");
    btnSend = button("btnSend", "<< サーバーへデータ送信");
    btnRecv = button("btnRecv", "サーバーからデータ受信 >>");
    btnCancel = button("btnCancel", "閉じる");
    cmbMode = new QComboBox(this);
    cmbMode->setObjectName("cmbMode");
    cmbMode->addItem(UiText("更新したデータのみ"));
    cmbMode->addItem(UiText("全て転送"));
    lbStat = new QLabel(this);
    lbStat->setObjectName("lbStat");
    lbStatNum = new QLabel(this);
    lbStatNum->setObjectName("lbStatNum");

    auto* group = new QGroupBox(UiText("アカウント"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(label("アカウント名"), 0, 0);
    grid->addWidget(edAccount, 0, 1);
    grid->addWidget(label("アクセスコード"), 1, 0);
    grid->addWidget(edAccess, 1, 1);
    grid->addWidget(label("公開用URL"), 2, 0);
    grid->addWidget(edUrl, 2, 1);
    auto* accountButtons = new QHBoxLayout;
    accountButtons->addStretch();
    accountButtons->addWidget(btnAdd);
    accountButtons->addWidget(btnDel);
    grid->addLayout(accountButtons, 3, 0, 1, 2);

    for (QPushButton* b : {btnAdd, btnDel, btnSend, btnRecv})
        KeepCaptionRoom(*b);
    auto* transfer = new QHBoxLayout;
    transfer->addWidget(btnSend);
    transfer->addWidget(cmbMode);
    transfer->addWidget(btnRecv);
    auto* progress = new QHBoxLayout;
    progress->addWidget(lbStat);
    progress->addStretch();
    progress->addWidget(lbStatNum);

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(group);
    pageLayout->addLayout(transfer);
    pageLayout->addLayout(progress);
    auto* pages = new QTabWidget(this);
    pages->addTab(page, UiText("サーバーリンク"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(bottom);
    // A fixed dialog of the size its captions need; 480 x 300 cut them.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Buttons are disabled while a handler runs; a click cannot start a second one.
    connect(btnAdd, &QPushButton::clicked, this, [this] { Guarded([this] { btnAddClick(); }); });
    connect(btnDel, &QPushButton::clicked, this, [this] { Guarded([this] { btnDelClick(); }); });
    connect(btnSend, &QPushButton::clicked, this, [this] { Guarded([this] { btnSendClick(); }); });
    connect(btnRecv, &QPushButton::clicked, this, [this] { Guarded([this] { btnRecvClick(); }); });
    // reject goes through done, so a close during a handler is deferred like any other.
    connect(btnCancel, &QPushButton::clicked, this, [this] { Guarded([this] { reject(); }); });
    EnterPressesFocusedButton(*this);
}

// accept and reject both land here. While a handler runs, the result is stored and the close is
// left to HandlerScope, so the dialog does not finish while a handler still uses its widgets and
// BusyRequest. A second close in the meantime replaces the stored result.
void SendForm::done(int result) {
    if (handlerDepth_ > 0) {
        closePending_ = true;
        pendingResult_ = result;
        return;
    }
    QDialog::done(result);
}

// An empty Account means no account exists: only "アカウント作成" is enabled. With an account, the send
// and receive buttons keep their enabled state. The log gets the account name and a "----" line
// after the "VOSTRANE.NET" line the log starts with.
void SendForm::FormCreate() {
    lbStat->clear();
    lbStatNum->clear();
    btnCancel->setEnabled(true);
    Account = IniReadString("link", "account", "");
    Password = IniReadString("link", "password", "");
    AccessCode = IniReadString("link", "access", "");
    ServerAddress = IniReadString("link", "server", "");
    cmbMode->setCurrentIndex(0);
    if (!Account.empty()) {
        ShowAccount();
        btnAdd->setEnabled(false);
        btnDel->setEnabled(true);
    } else {
        edAccount->clear();
        edAccess->clear();
        edUrl->clear();
        btnAdd->setEnabled(true);
        btnDel->setEnabled(false);
        btnSend->setEnabled(false);
        btnRecv->setEnabled(false);
    }
    memLog.Add(Account);
    memLog.Add("----");
}

// An address of only spaces counts as none; a notice is shown and the caller stops.
bool SendForm::ServerGuard() const {
    if (!TrimText(ServerAddress).empty()) return true;
    ShowNotice(Text(kNoServer));
    return false;
}

void SendForm::ShowAccount() {
    edAccount->setText(SjisToQString(Account));
    edAccess->setText(SjisToQString(AccessCode));
    // The public page address is built from the server, the game code and the account name.
    edUrl->setText(SjisToQString(PublicPageUrl(ServerAddress, CurrentEdition().GameCode, Account)));
}

// btnAdd is not in the list, so its state is left untouched by the busy period.
BusyRequest SendForm::RequestBusy() {
    return BusyRequest(*this, {btnDel, btnCancel, btnRecv, btnSend});
}

// lastUrl_ is set before the request so that LogHttpError, which always follows a Request, can
// name the address that failed. Get blocks, so the busy state is painted first.
bool SendForm::Request(BusyRequest& busy, const SjisString& url, std::string& body) {
    lastUrl_ = url;
    busy.PaintBeforeRequest();
    return IdHTTP1.Get(url, body);
}

// Appends the eight-line error block with the last request's address, status code and status line.
void SendForm::LogHttpError() {
    memLog.Add(
        ErrorBlockLines(lastUrl_, IdHTTP1.StatusCode(), IdHTTP1.StatusLine(), HttpClient::LibraryVersion()));
}

void SendForm::ReportFailedRequest() {
    LogHttpError();
    ShowNotice(RequestErrorMessage(IdHTTP1));
}

// Called by the client during Get. Now() gives the time shown on connect and disconnect lines.
void SendForm::IdHTTP1Notice(const HttpNotice& notice) {
    memLog.Add(NoticeLogLines(notice, Now()));
}

void SendForm::btnAddClick() {
    HandlerScope scope(*this);
    if (!ServerGuard()) return;
    // Nothing happens without an account dialog or when it is not accepted. Afterwards, whatever
    // Account, Password and AccessCode hold is saved and shown.
    if (accForm_ == nullptr || RunModal(*accForm_) != QDialog::Accepted) return;
    IniWriteString("link", "account", Account);
    IniWriteString("link", "password", Password);
    IniWriteString("link", "access", AccessCode);
    ShowAccount();
    btnAdd->setEnabled(false);
    btnDel->setEnabled(true);
    btnSend->setEnabled(true);
    btnRecv->setEnabled(true);
}

void SendForm::btnDelClick() {
    HandlerScope scope(*this);
    if (!ServerGuard()) return;
    // Only Yes deletes; No and Cancel both leave everything as it was.
    if (AskYesNoCancel(Text(kAskDelete)) != BoxAnswer::Yes) return;
    BusyRequest busy = RequestBusy();

    std::string body;
    // A failed request logs the error block and shows the error. A reply other than exactly
    // "VOSTRANE.NET:0" only shows kNotDeleted and keeps the account.
    if (!Request(busy, DeleteUserUrl(ServerAddress, Account, Password, AccessCode), body)) {
        ReportFailedRequest();
    } else if (EvaluateReply(body) == ReplyToken::Success) {
        // Both the saved settings and the in-memory account are cleared, so reopening the dialog
        // finds no account.
        IniWriteString("link", "account", "");
        IniWriteString("link", "password", "");
        IniWriteString("link", "access", "");
        Account.clear();
        Password.clear();
        AccessCode.clear();
        edAccount->clear();
        edAccess->clear();
        ShowNotice(Text(kDeleted));
        // No account is left to delete or transfer; only "閉じる" comes back.
        busy.SetEndState({btnDel, btnSend, btnRecv}, false);
        reject(); // carried out when this handler ends
    } else {
        ShowNotice(Text(kNotDeleted));
    }
}

// Sends the PendingCount record groups gathered in PendingQuery as one request. In either outcome
// the batch is emptied, so the next song starts a fresh one.
void SendForm::SendPending(BusyRequest& busy, std::vector<int32_t>& pendingSongs) {
    std::string body;
    SjisString url =
        SendUrl(ServerAddress, Account, AccessCode, CurrentEdition().GameCode, PendingCount, PendingQuery);
    if (Request(busy, url, body)) {
        lbStat->setText(UiText(kSending));
        // SendIndex is the zero-based index of the last song sent. With 10 songs, the last request
        // shows "9/10".
        lbStatNum->setText(UiText("%1/%2").arg(SendIndex).arg(MusicCount));
        // The server's reply is logged as it stands.
        memLog.Add(body);
    } else {
        // The song did not reach the server: keep it for the next
        // "更新したデータのみ" send.
        for (int32_t index : pendingSongs)
            MusicTable[static_cast<std::size_t>(index)].Changed = true;
        // The Changed flags were cleared when queued; restoring them here keeps the songs for the
        // next changed-only send.
        ReportFailedRequest();
    }
    PendingQuery.clear();
    PendingCount = 0;
    pendingSongs.clear();
}

void SendForm::btnSendClick() {
    HandlerScope scope(*this);
    if (!ServerGuard()) return;
    {
        // busy lives only in this block, so the buttons are restored before the log file is
        // written.
        BusyRequest busy = RequestBusy();
        PendingQuery.clear();
        PendingCount = 0;
        std::vector<int32_t> pendingSongs;
        bool requested = false;

        for (int32_t i = 0; i < MusicCount; ++i) {
            TMusicList& music = MusicTable[static_cast<std::size_t>(i)];
            // Read anew for every song: the player may change it between requests.
            auto mode = cmbMode->currentIndex() == 1 ? TransferMode::All : TransferMode::ChangedOnly;
            if (!IsSelectedForSend(music, mode)) continue;
            SendIndex = i;
            // Cleared as the song is queued; SendPending sets it again if the request fails.
            music.Changed = false;
            // Each group adds "&spdata=...&comment=..." to the query, and SendUrl appends these
            // after "&cnt=".
            PendingQuery += "&" + SendRecordGroup(music);
            ++PendingCount;
            pendingSongs.push_back(i);
            // With kBatchSize at 1, every selected song is sent as its own request.
            if (PendingCount >= kBatchSize) {
                SendPending(busy, pendingSongs);
                requested = true;
                // Between records the dialog repaints its progress, and the mode list can be changed.
                busy.RunPendingEvents();
            }
        }

        // The recompute request is made only when at least one send request was attempted, even if
        // some failed. Its failure goes to the log alone, and kSent is shown either way.
        if (requested) {
            std::string body;
            if (!Request(busy, RecompUrl(ServerAddress, Account, CurrentEdition().GameCode), body))
                LogHttpError();
            ShowNotice(Text(kSent));
        } else {
            ShowNotice(Text(kNothingToSend));
        }
        lbStat->setText(UiText("  "));
        lbStatNum->setText(UiText("  "));
    }
    // Written after every send, whatever the outcome. WriteFile raises AppError when the file
    // cannot be written.
    memLog.WriteFile(kNetworkLogFileName);
}

void SendForm::ApplyReceivedData(const std::string& body) {
    // count is the number of reply lines that named a known song. For example, 3 gives "3件
    // 更新しました。".
    int32_t count = ApplyReceivedLines(body);
    ShowNotice(ReceivedCountMessage(count));
}

void SendForm::btnRecvClick() {
    HandlerScope scope(*this);
    if (!ServerGuard()) return;
    bool all = cmbMode->currentIndex() == 1;
    // The mode is read once, before the request: index 1 asks for all records, otherwise only
    // updated ones.
    SjisString url = ReceiveUrl(ServerAddress, Account, AccessCode, CurrentEdition().GameCode, all);
    {
        BusyRequest busy = RequestBusy();
        std::string body;
        bool ok = Request(busy, url, body);
        if (ok) {
            // An exception while applying the reply is reported the same way as a failed request,
            // with the client's last status.
            try {
                ApplyReceivedData(body);
            } catch (const std::exception&) {
                ok = false;
            }
        }
        if (!ok) ReportFailedRequest();
    }
    memLog.WriteFile(kNetworkLogFileName);
}
