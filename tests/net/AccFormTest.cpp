/*
 * Tests the account application dialog against a fake web service. The dialog starts from the send
 * dialog's account fields and refuses blank input without sending a request. Each submission
 * builds a fresh access code, shows it and sends it with the account and password. On success the
 * dialog copies the three values back into the send dialog and closes. The fixture writes an empty
 * link section that points at the fake service. The helpers read fields by object name and report
 * the enabled states of the submit and close buttons as a two-character string. The reply cases
 * check the message shown, which buttons stay usable, and that while the request blocks the dialog
 * is painted under a wait cursor.
 */
#include "net/AccForm.h"
#include "net/AccessCode.h"
#include "net/ComputerName.h"
#include "net/SendForm.h"
#include "net/WebProtocol.h"
#include "platform/gui/LongOperation.h"
#include "platform/gui/QtText.h"
#include "tests/gui/BlockingTestSupport.h"
#include "tests/net/NetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <new>

namespace {

using nettest::NetTest;

class AccFormTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        // Empty account, password and access code, so each test sets what it needs.
        WriteLink("", "", "", service.BaseUrl());
    }

    QLineEdit* Edit(QDialog& form, const char* name) { return form.findChild<QLineEdit*>(UiText(name)); }
    std::string Text(QDialog& form, const char* name) { return Edit(form, name)->text().toStdString(); }
    QPushButton* Button(QDialog& form, const char* name) {
        return form.findChild<QPushButton*>(UiText(name));
    }
    // Enabled states of btnSubmit and btnClose.
    std::string Buttons(QDialog& form) {
        // "1" for enabled and "0" for disabled, submit first: "01" means only Close can be used.
        return std::string(Button(form, "btnSubmit")->isEnabled() ? "1" : "0") +
               (Button(form, "btnClose")->isEnabled() ? "1" : "0");
    }
    void Type(QDialog& form, const char* account, const char* password) {
        // Both fields are cleared first because key clicks add to the text already there.
        Edit(form, "edAccount")->clear();
        Edit(form, "edPassword")->clear();
        QTest::keyClicks(Edit(form, "edAccount"), UiText(account));
        QTest::keyClicks(Edit(form, "edPassword"), UiText(password));
    }
};

} // namespace

TEST_F(AccFormTest, CreationCopiesTheSendDialogsAccountFields) {
    WriteLink("user1", "pass1", "0123abcd", service.BaseUrl());
    SendForm send;
    AccForm form(send);
    EXPECT_EQ(Text(form, "edAccount") + "|" + Text(form, "edPassword") + "|" + Text(form, "edAccess"),
              "user1|pass1|0123abcd");
    // The access code can only be filled in by a submission.
    EXPECT_TRUE(Edit(form, "edAccess")->isReadOnly());
    // An account that already has an access code cannot apply again.
    EXPECT_EQ(Buttons(form), "01");
    for (const char* name : {"edAccount", "edPassword"}) {
        // Both fields take at most 16 characters, show them in clear and take no input-method
        // text.
        EXPECT_FALSE(Edit(form, name)->testAttribute(Qt::WA_InputMethodEnabled)) << name;
        EXPECT_EQ(Edit(form, name)->maxLength(), 16) << name;
        EXPECT_EQ(Edit(form, name)->echoMode(), QLineEdit::Normal) << name;
    }

    // An account without an access code leaves the application open.
    WriteLink("user1", "pass1", "", service.BaseUrl());
    SendForm sendWithoutCode;
    AccForm other(sendWithoutCode);
    // Without an access code, submit is enabled.
    EXPECT_EQ(Buttons(other), "11");
    EXPECT_FALSE(other.findChild<QCheckBox*>(UiText("chAccess"))->isChecked());
}

TEST_F(AccFormTest, BlankAccountOrPasswordIsRefusedWithoutARequest) {
    SendForm send;
    AccForm form(send);
    form.show();
    // An account of spaces only counts as blank, like an empty password.
    for (auto [account, password] : {std::pair{"   ", "pass1"}, std::pair{"user1", ""}}) {
        Type(form, account, password);
        QTest::mouseClick(Button(form, "btnSubmit"), Qt::LeftButton);
    }
    EXPECT_EQ(boxes.ShownUtf8(), std::vector<std::string>(2, "アカウント名とパスワードを入力してください"));
    EXPECT_TRUE(service.Requests().empty());
    // A refused submission builds no access code.
    EXPECT_EQ(Text(form, "edAccess"), "");
    EXPECT_EQ(Buttons(form), "11");
}

TEST_F(AccFormTest, SuccessfulApplicationHandsBackTheFieldsAndCloses) {
    SendForm send;
    AccForm form(send);
    form.show();
    Type(form, "user1", "pass1");
    QTest::mouseClick(Button(form, "btnSubmit"), Qt::LeftButton);

    // The expected code is rebuilt from the same clock, account, password and computer name.
    SjisString code = BuildAccessCode(Now(), "user1", "pass1", ComputerName());
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].requestLine,
              "GET /svc/cl_adduser.asp?id=user1&pass=pass1&access=" + code + " HTTP/1.1");
    EXPECT_EQ(Text(form, "edAccess"), code);
    EXPECT_EQ(boxes.ShownUtf8(), std::vector<std::string>{"アカウントを取得しました"});
    // On success all three values go back to the send dialog before the dialog closes.
    EXPECT_EQ(send.Account + "|" + send.Password + "|" + send.AccessCode, "user1|pass1|" + code);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(AccFormTest, AccessCodeOnlyUsesItsOwnRequest) {
    SendForm send;
    AccForm form(send);
    // With the box ticked, the request goes to the access-code-only page instead of the
    // new-account page.
    form.findChild<QCheckBox*>(UiText("chAccess"))->setChecked(true);
    Type(form, "user1", "pass1");
    form.btnSubmitClick();
    EXPECT_EQ(service.Requests().at(0).document, "cl_addac.asp");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(AccFormTest, AccessCodeIsFreshLowerCaseHexForEveryApplication) {
    SendForm send;
    AccForm form(send);
    // This refusal keeps the dialog open, so the same dialog can submit twice.
    service.SetReply("cl_adduser.asp", FakeService::Body("VOSTRANE.NET:1"));
    Type(form, "user1", "pass1");
    form.btnSubmitClick();
    std::string first = Text(form, "edAccess");
    // Only the clock changes between the two submissions, and that is enough to give a different
    // code.
    const ScopedFixedNow aSecondLater(LocalTime{2024, 3, 5, 14, 7, 10});
    form.btnSubmitClick();
    std::string second = Text(form, "edAccess");
    for (const std::string& code : {first, second}) {
        // 32 lower-case hexadecimal characters.
        EXPECT_EQ(code.size(), 32u);
        EXPECT_EQ(code.find_first_not_of("0123456789abcdef"), std::string::npos) << code;
    }
    EXPECT_NE(first, second);
}

// While the request blocks, the dialog is painted with both buttons disabled
// under the wait cursor; a click queued meanwhile does not apply again.
TEST_F(AccFormTest, RepliesDecideMessageAndRetry) {
    struct Case {
        FakeService::Reply reply;
        const char* message;
        const char* buttons; // btnSubmit, btnClose afterwards
    };
    // Only refusals 1, 2 and 9 leave submit enabled for another try; every other reply disables
    // it.
    const Case cases[] = {
        {FakeService::Body("VOSTRANE.NET:1"),
         "アカウント名は既に登録されています。別のアカウント名を入力してください。", "11"},
        {FakeService::Body("VOSTRANE.NET:2"), "アカウント名かパスワードが不正です。英字と数字のみ有効です。",
         "11"},
        {FakeService::Body("VOSTRANE.NET:9"), "アカウント名かパスワードが未入力です。", "11"},
        {FakeService::Body("VOSTRANE.NET:0\r\n"), "エラーが発生しました。", "01"},
        {FakeService::Body("<html>busy</html>"), "エラーが発生しました。", "01"},
        {FakeService::Status("HTTP/1.1 404 Not Found"),
         "エラーが発生しました。CODE:404 MESSAGE:HTTP/1.1 404 Not Found", "01"},
        // No reply: why, in place of the status line.
        {FakeService::Closing(), "エラーが発生しました。CODE:-1 MESSAGE:サーバーが応答せずに接続を閉じました",
         "01"},
    };
    // Each case gets a new dialog and a queued reply, with earlier messages and requests cleared.
    for (const Case& c : cases) {
        SendForm send;
        AccForm form(send);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        boxes.Clear();
        service.ClearRequests();
        service.QueueReply(c.reply);
        Type(form, "user1", "pass1");
        std::string during;
        // The callback runs while the request blocks: it records the button states, whether the
        // wait cursor is up and whether the screen shows the window, then queues a click on
        // submit.
        BlockingPaintWatch watch([&](QWidget& window) {
            during = Buttons(form) + (WaitCursorShown() ? " wait" : "") +
                     (ScreenShowsWindowAsItStands(window) ? " painted" : "");
            QueueClick(*Button(form, "btnSubmit"));
        });
        form.btnSubmitClick();
        // Lets the queued click arrive; a second request here would mean the click applied again.
        QCoreApplication::processEvents();
        EXPECT_EQ(during, "00 wait painted") << c.message;
        EXPECT_EQ(service.Requests().size(), 1u) << c.message;
        // The wait cursor is gone after the request.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.message;
        // The message box appears only after the wait cursor is removed.
        EXPECT_FALSE(boxes.Shown().at(0).UnderWaitCursor) << c.message;
        EXPECT_EQ(boxes.ShownUtf8(), std::vector<std::string>{c.message}) << c.message;
        EXPECT_EQ(Buttons(form), c.buttons) << c.message;
        EXPECT_EQ(send.Account, "") << c.message;
        EXPECT_EQ(send.AccessCode, "") << c.message;
        // The new code stays in the field even after a refusal or an error.
        EXPECT_EQ(Edit(form, "edAccess")->text().size(), 32) << c.message; // shown whatever the outcome
        EXPECT_TRUE(form.isVisible()) << c.message;
        // Closing after a refusal hands nothing back.
        QTest::mouseClick(Button(form, "btnClose"), Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(send.Account, "");
    }

    // An error leaving the request leaves the buttons as a failed request does.
    SendForm send;
    AccForm form(send);
    form.show();
    boxes.Clear();
    Type(form, "user1", "pass1");
    // An exception thrown while the request blocks ends the submission like a failed request.
    BlockingPaintWatch failing([](QWidget&) { throw std::bad_alloc(); });
    QTest::mouseClick(Button(form, "btnSubmit"), Qt::LeftButton);
    // The message shown is built from the exception's what() text.
    EXPECT_EQ(boxes.ShownUtf8(), std::vector<std::string>{"std::bad_alloc."});
    EXPECT_EQ(Buttons(form), "01");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(AccFormTest, SurroundingBlanksPassTheGuardAndAreSentEncoded) {
    SendForm send;
    AccForm form(send);
    // An account with spaces around it is not blank, so it passes the check.
    Type(form, " user1 ", "pass1");
    form.btnSubmitClick();
    SjisString code = BuildAccessCode(Now(), " user1 ", "pass1", ComputerName());
    // The spaces are sent as %20, not trimmed.
    EXPECT_EQ(service.Requests().at(0).query, "?id=%20user1%20&pass=pass1&access=" + code);
    // The account is handed back with its spaces.
    EXPECT_EQ(send.Account, " user1 ");
}
