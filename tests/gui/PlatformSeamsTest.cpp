/*
 * Tests the platform layer the windows rely on: error-text punctuation, the guard that turns
 * escaping errors into boxes, nested message-box and modal scripts, the long-operation wrapper,
 * Shift JIS text conversion, font choice and toolkit translation. Each test sets up its own
 * scripts or widgets in its scope, so the scripts record boxes and dialogs rather than showing
 * them.
 */
#include "platform/AppError.h"
#include "platform/Cp932.h"
#include "platform/gui/DesktopFonts.h"
#include "platform/gui/EventGuard.h"
#include "platform/gui/LongOperation.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/QtText.h"
#include "platform/gui/ToolkitTranslation.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTranslator>
#include <QWidget>
#include <gtest/gtest.h>

// A period goes after a last character that sorts after '.', as with 'c' or a Japanese letter; '.'
// itself and '!' get none, and empty text stays empty.
TEST(DefaultErrorBox, AppendsAPeriodAfterCharactersSortingAfterIt) {
    EXPECT_EQ(DefaultErrorText("abc"), "abc.");
    EXPECT_EQ(DefaultErrorText("abc."), "abc.");
    EXPECT_EQ(DefaultErrorText("abc!"), "abc!"); // '!' sorts before '.'
    EXPECT_EQ(DefaultErrorText(""), "");
    SjisString japanese = Sj("ファイル x を作成できません");
    EXPECT_EQ(DefaultErrorText(japanese), japanese + ".");
}

// Guarded catches the AppError from the lambda, shows it as an Error box with the period added,
// and returns normally, so the line after it still runs.
TEST(EventGuard, ShowsAnEscapingErrorAndGoesOn) {
    MessageBoxScript boxes;
    bool after = false;
    Guarded([] { throw AppError(Sj("ファイル a.txt を開けません")); });
    after = true;
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Kind, BoxKind::Error);
    EXPECT_EQ(boxes.ShownUtf8()[0], "ファイル a.txt を開けません.");
    EXPECT_TRUE(after);
}

// A script opened inside another must hand the boxes and dialogs back to the
// outer one when it ends, not switch scripting off.
TEST(Scripts, NestedScriptsGiveWayToTheOuterOneWhenTheyEnd) {
    MessageBoxScript outerBoxes;
    ModalScript outerModals([](QDialog&) { return int(QDialog::Accepted); });
    {
        // The inner scripts take over while they live; the outer script records only the notice
        // and the dialog shown after this block ends.
        MessageBoxScript innerBoxes;
        ModalScript innerModals([](QDialog&) { return int(QDialog::Rejected); });
        ShowNotice("inner");
        QDialog dialog;
        EXPECT_EQ(RunModal(dialog), QDialog::Rejected);
        EXPECT_EQ(innerBoxes.Shown().size(), 1u);
    }
    ShowNotice("outer");
    QDialog dialog;
    EXPECT_EQ(RunModal(dialog), QDialog::Accepted);
    EXPECT_EQ(outerBoxes.ShownUtf8(), std::vector<std::string>{"outer"});
    EXPECT_EQ(outerModals.Runs(), 1);
}

// During the work the window is disabled and an override cursor is set; the thrown AppError still
// reaches the caller, but only after both are restored.
TEST(LongOperation, RestoresWindowAndCursorWhenTheWorkFails) {
    QWidget window;
    bool disabledDuringWork = false;
    EXPECT_THROW(RunLongOperation(&window,
                                  [&] {
                                      disabledDuringWork =
                                          !window.isEnabled() && QApplication::overrideCursor() != nullptr;
                                      throw AppError("failed");
                                  }),
                 AppError);
    EXPECT_TRUE(disabledDuringWork);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtText, UnencodableCharactersBecomeOneQuestionMarkEach) {
    // A guitar emoji is a surrogate pair in QString: still one character.
    EXPECT_EQ(QStringToSjis(QString::fromUtf8("ギ\xF0\x9F\x8E\xB8éx")), Sj("ギ") + "??x");
    // TryQStringToSjis reports failure instead of substituting question marks.
    SjisString out;
    EXPECT_FALSE(TryQStringToSjis(QString::fromUtf8("\xF0\x9F\x8E\xB8"), out));
}

TEST(DesktopFonts, TakeTheFirstCandidateTheDesktopHas) {
    // The installed list differs in case from the candidate, yet matches, and the candidate's own
    // spelling comes back; the first candidate is skipped because it is not installed.
    const QStringList installed{QStringLiteral("DejaVu Sans"), QStringLiteral("noto sans cjk jp")};
    EXPECT_EQ(FirstInstalledFamily({QStringLiteral("MS PGothic"), QStringLiteral("Noto Sans CJK JP"),
                                    QStringLiteral("DejaVu Sans")},
                                   installed),
              QStringLiteral("Noto Sans CJK JP"));
    EXPECT_TRUE(FirstInstalledFamily({QStringLiteral("MS Gothic")}, installed).isEmpty());
}

// A platform theme (qt6ct) sets its font after the program has set its own;
// the windows' fixed layouts need the program's.
TEST(DesktopFonts, TheProgramsFontStaysWhenAThemeSetsOneLater) {
    if (ProportionalFamily().isEmpty()) GTEST_SKIP() << "no Japanese face installed";
    QWidget window;
    QLabel caption(UiText("予想スキルポイント"), &window);
    // The theme's later font is expected to give way to the program's 12-pixel proportional font,
    // both app-wide and on an existing label.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    EXPECT_EQ(QApplication::font(), ProportionalFont(12));
    EXPECT_EQ(caption.font().family(), ProportionalFamily());
    EXPECT_EQ(caption.font().pixelSize(), 12);
}

// Every text of the program is Japanese; the toolkit's own captions are too.
TEST(ToolkitTranslation, AQuestionsStandardButtonsAreJapanese) {
    QTranslator captions;
    // The assertion stops the test when the toolkit's Japanese translation cannot be installed.
    ASSERT_TRUE(InstallToolkitTranslation(captions)) << "qt6-translations-l10n is not installed";
    MessageBoxScript boxes;
    AskYesNoCancel(Sj("アカウントを削除します。よろしいですか？"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Buttons,
              (QStringList{UiText("はい(&Y)"), UiText("いいえ(&N)"), UiText("キャンセル")}));
}

TEST(QtText, SevenBitTextsConvertLikeTheConverterDoes) {
    // Every 7-bit byte except 0, which takes the quick path and must match the general converter
    // both ways.
    SjisString ascii;
    for (int c = 1; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    EXPECT_EQ(SjisToQString(ascii), QString::fromStdString(SjisToUtf8(ascii)));
    EXPECT_EQ(QStringToSjis(SjisToQString(ascii)), ascii);
    // One byte above 0x7F sends the whole text through the converter.
    EXPECT_EQ(SjisToQString(ascii + Sj("曲")).toStdString(), SjisToUtf8(ascii + Sj("曲")));
}
