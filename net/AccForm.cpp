/*
 * Runs a dialog in which the player requests an account or only an access code. The constructor
 * builds the widgets, registers the dialog with the SendForm it was given, and loads that form's
 * stored account, password and access code. Submitting makes a fresh access code from the current
 * time, the credentials and the computer name, and sends all three to the server with IdHTTP1.
 * Only a successful reply copies them back into SendForm and closes the dialog; the destructor
 * removes the registration.
 */
#include "net/AccForm.h"

#include "data/TextHelpers.h"
#include "net/AccessCode.h"
#include "net/ComputerName.h"
#include "net/SendForm.h"
#include "net/WebProtocol.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/gui/BusyRequest.h"
#include "platform/gui/CaptionRoom.h"
#include "platform/gui/EnterPressesButton.h"
#include "platform/gui/EventGuard.h"
#include "platform/gui/FixedFills.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An untouched field gives back the stored bytes rather than a re-encoding of their display form;
// any edit, even one that restores the same text by hand after a change, is compared only by its
// current text.
SjisString EditBytes(const QLineEdit* edit, const SjisString& loaded, const QString& shown) {
    return edit->text() == shown ? loaded : QStringToSjis(edit->text());
}

} // namespace

// Controls must exist before FormCreate fills them. Registration comes first so SendForm can reach
// the dialog while it loads.
AccForm::AccForm(SendForm& sendForm, QWidget* parent) : QDialog(parent), sendForm_(&sendForm) {
    setObjectName("AccForm");
    BuildControls();
    sendForm.SetAccForm(this);
    Guarded([this] { FormCreate(); });
}

// sendForm_ comes from a reference and is never cleared here, so the registration is always
// withdrawn and SendForm keeps no pointer to a destroyed dialog.
AccForm::~AccForm() {
    if (sendForm_) sendForm_->SetAccForm(nullptr);
}

void AccForm::BuildControls() {
    setWindowTitle(UiText("アカウント申請"));
    auto edit = [this](const char* name, const char* hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setToolTip(UiText(hint));
        return e;
    };
    edAccount = edit("edAccount", "アカウント名を入力します（数字と英字のみ");
    edPassword = edit("edPassword", "パスワードを入力します（数字と英字のみ）");
    edAccess = edit("edAccess", "アクセスコードはランダムに生成されます");
    // Both credentials are capped at 16 characters; the access code is only ever written by code.
    for (QLineEdit* e : {edAccount, edPassword}) {
        e->setMaxLength(16);
        // Letters and digits only: no input method composing other characters.
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    edAccess->setReadOnly(true);
    PaintFixedFill(*edAccess, QPalette::Base, QColor(221, 221, 221));

    chAccess = new QCheckBox(UiText("アクセスコードのみ申請する"), this);
    chAccess->setObjectName("chAccess");
    chAccess->setToolTip(UiText("サーバーサービスでアカウントは取得している場合はチェックしてください"));
    auto* note = new QLabel(UiText("アカウント名とパスワードは数字と英字のみ有効です"), this);
    PaintLightFace(*note);
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    note->setPalette(red);

    btnSubmit = new QPushButton(UiText("アカウント申請"), this);
    btnSubmit->setObjectName("btnSubmit");
    btnClose = new QPushButton(UiText("閉じる"), this);
    btnClose->setObjectName("btnClose");
    // With auto-default off, Enter does not fall to a default button; EnterPressesFocusedButton
    // presses whichever button has focus instead.
    for (QPushButton* b : {btnSubmit, btnClose})
        b->setAutoDefault(false);
    KeepCaptionRoom(*btnSubmit);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(UiText("アカウント名"), this), 0, 0);
    grid->addWidget(edAccount, 0, 1);
    grid->addWidget(new QLabel(UiText("パスワード"), this), 1, 0);
    grid->addWidget(edPassword, 1, 1);
    grid->addWidget(new QLabel(UiText("アクセスコード"), this), 2, 0);
    grid->addWidget(edAccess, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSubmit);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(chAccess);
    layout->addWidget(note);
    layout->addLayout(buttons);
    setFixedSize(400, 220);

    // Both handlers run inside Guarded, like FormCreate.
    connect(btnSubmit, &QPushButton::clicked, this, [this] { Guarded([this] { btnSubmitClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Guarded([this] { reject(); }); });
    EnterPressesFocusedButton(*this);
}

void AccForm::FormCreate() {
    loadedAccount_ = sendForm_->Account;
    loadedPassword_ = sendForm_->Password;
    shownAccount_ = SjisToQString(loadedAccount_);
    shownPassword_ = SjisToQString(loadedPassword_);
    edAccount->setText(shownAccount_);
    edPassword->setText(shownPassword_);
    edAccess->setText(SjisToQString(sendForm_->AccessCode));
    btnSubmit->setEnabled(true);
    // Stored values with both an account and an access code leave submit disabled and the checkbox
    // untouched; otherwise submit stays enabled and access-only mode is cleared.
    if (!edAccount->text().isEmpty() && !edAccess->text().isEmpty())
        btnSubmit->setEnabled(false);
    else
        chAccess->setChecked(false);
}

SjisString AccForm::AccountText() const {
    return EditBytes(edAccount, loadedAccount_, shownAccount_);
}
SjisString AccForm::PasswordText() const {
    return EditBytes(edPassword, loadedPassword_, shownPassword_);
}

void AccForm::btnSubmitClick() {
    static const SjisString kEmpty = Utf8ToSjis("アカウント名とパスワードを入力してください");

    SjisString account = AccountText();
    SjisString password = PasswordText();
    // Whitespace-only input is refused, but the untrimmed values are what get encoded and sent.
    if (TrimText(account).empty() || TrimText(password).empty()) {
        ShowNotice(kEmpty);
        return;
    }
    // A new code is made on every attempt and shown even when the request then fails, so the field
    // may differ from SendForm's stored code.
    SjisString accessCode = BuildAccessCode(Now(), account, password, ComputerName());
    edAccess->setText(SjisToQString(accessCode));
    // Closed once the busy state has ended: input queued during the request
    // still finds the dialog open and its buttons disabled.
    if (SendApplication(account, password, accessCode)) accept();
}

bool AccForm::SendApplication(const SjisString& account, const SjisString& password,
                              const SjisString& accessCode) {
    static const SjisString kAcquired = Utf8ToSjis("アカウントを取得しました");
    static const SjisString kRegistered =
        Utf8ToSjis("アカウント名は既に登録されています。別のアカウント名を入力してください。");
    static const SjisString kInvalid =
        Utf8ToSjis("アカウント名かパスワードが不正です。英字と数字のみ有効です。");
    static const SjisString kMissing = Utf8ToSjis("アカウント名かパスワードが未入力です。");
    static const SjisString kError = Utf8ToSjis("エラーが発生しました。");

    // The checkbox state picks between a full account application and an access-code-only one in
    // the URL.
    SjisString url = ApplicationUrl(ServerAddress, chAccess->isChecked(), account, password, accessCode);
    BusyRequest busy(*this, {btnSubmit, btnClose});
    // After a failure the application is not sent again from this dialog;
    // only a refusal the player can mend by typing allows another.
    busy.SetFailureState({btnSubmit}, false);

    std::string body;
    busy.PaintBeforeRequest();
    // A transport failure leaves submit disabled under the failure state set above.
    if (!IdHTTP1.Get(url, body)) {
        ShowNotice(RequestErrorMessage(IdHTTP1));
        return false;
    }
    // Only Success changes SendForm; the three refusals the player can fix by retyping re-enable
    // submit, while Other keeps the failure state.
    switch (EvaluateReply(body)) {
    case ReplyToken::Success:
        if (sendForm_) {
            sendForm_->Account = account;
            sendForm_->Password = password;
            sendForm_->AccessCode = accessCode;
        }
        ShowNotice(kAcquired);
        return true;
    case ReplyToken::AlreadyRegistered:
        ShowNotice(kRegistered);
        busy.SetEndState({btnSubmit}, true);
        return false;
    case ReplyToken::InvalidCharacters:
        ShowNotice(kInvalid);
        busy.SetEndState({btnSubmit}, true);
        return false;
    case ReplyToken::Missing:
        ShowNotice(kMissing);
        busy.SetEndState({btnSubmit}, true);
        return false;
    case ReplyToken::Other:
        ShowNotice(kError);
        return false;
    }
    // Reached only by a reply value outside the enumerators.
    return false;
}
