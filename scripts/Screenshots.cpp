// Writes a PNG of every window of one edition, drawn under the offscreen
// platform, so the whole program can be looked at without running it:
//   vos_screenshots sorvik|dallune <folder>
// The windows are the program's own, created in the edition's order and
// filled from the example song list with made-up results; every file is
// written to a temporary folder that is removed afterwards.

#include "data/DataUnit.h"
#include "data/Edition.h"
#include "data/Unitini.h"
#include "export/ExportForm.h"
#include "net/AccForm.h"
#include "net/PropertyForm.h"
#include "net/SendForm.h"
#include "platform/Cp932.h"
#include "platform/ProgramDir.h"
#include "platform/gui/DesktopFonts.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/ModalRun.h"
#include "platform/gui/QtText.h"
#include "platform/gui/ToolkitTranslation.h"
#include "ui/ListRows.h"
#include "ui/MainForm.h"
#include "ui/MusicEditForm.h"
#include "ui/ProgramMain.h"
#include "ui/ResultForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef VOS_SOURCE_DIR
#error "VOS_SOURCE_DIR names the source tree (examples/)"
#endif

namespace {

// The output folder, the file-name prefix of the edition, and the number of pictures saved, which
// is printed at the end.
QString outDir;
QString prefix;
int written = 0;

// Several passes let layouts, deferred paints and events posted by a show, resize or page change
// run before a grab; a single pass can leave behind work that it posted itself.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void Save(QWidget& window, const QString& name) {
    Settle();
    const QString path = QDir(outDir).filePath(prefix + UiText("-") + name + UiText(".png"));
    // A failed save ends the whole run with status 1, so a partial set is never reported as
    // complete.
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    ++written;
}

// Shows a dialog on its own, grabs it and hides it again.
void SaveDialog(QDialog& dialog, const QString& name) {
    dialog.show();
    Save(dialog, name);
    dialog.hide();
}

// Runs `open`, which shows one message box through the program's seam; the
// box is grabbed as soon as it stands and closed (Cancel or No where it asks).
template <typename Open> void SaveBox(const QString& name, Open open) {
    // A zero timer fires only when an event loop runs again, here the box's own exec loop started
    // by open(); by then the active modal widget is that box.
    QTimer::singleShot(0, [name] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Save(*box, UiText("box-") + name);
            // Closing through the program's seam rejects the box, so a question returns No (or
            // Cancel where it offers one).
            CloseOpenMessageBoxes();
        }
    });
    open();
}

// Made-up results on most charts, so the lists show their colours and best charts.
void FillResults() {
    const int charts = ChartCount();
    for (int i = 0; i < MusicCount; ++i) {
        TMusicList& song = MusicTable[static_cast<std::size_t>(i)];
        // Every fourth song (indices 3, 7, 11 and so on) has no results at all.
        if (i % 4 == 3) continue; // some songs stay unplayed
        for (int c = 0; c < charts; ++c) {
            // A chart is skipped when it has no level or when (i + c) % 3 == 0; for example, song
            // 1 skips chart 2.
            if (song.Level[static_cast<std::size_t>(c)] == 0 || (i + c) % 3 == 0) continue;
            TChartResult& chart = song.SkillList.Chart[static_cast<std::size_t>(c)];
            // Rates fall within 5000..9899. For song 1, chart 1: 5000 + (937 + 311) % 4900 = 6248.
            chart.Rate = 5000 + (i * 937 + c * 311) % 4900;
            chart.InputMode = InputRate;
        }
        if (i % 5 == 0) song.Comment = Utf8ToSjis("もう少しでフルコンボ");
        // The minutes run from 21:10 to 21:59, repeating every 50 songs.
        song.UpdateTime = "03/07 21:" + std::to_string(10 + i % 50);
        song.Favorite = i % 7 == 0;
    }
    // One chart of song 0 in each input mode, for the result dialog.
    TMusicList& first = MusicTable[0];
    // Charts 0 to 2 of song 0 are overwritten after the loop, so each of the three input modes has
    // one result, whatever the loop gave them.
    first.SkillList.Chart[0] = TChartResult{.PerfectPct = 76,
                                            .GreatPct = 16,
                                            .GoodPct = 3,
                                            .PoorPct = 1,
                                            .MissPct = 1,
                                            .ComboPct = 43,
                                            .PerfectCount = 412,
                                            .GreatCount = 88,
                                            .GoodCount = 21,
                                            .PoorCount = 6,
                                            .MissCount = 9,
                                            .ComboCount = 233,
                                            .InputMode = InputCounts,
                                            .TotalNotes = 536};
    first.SkillList.Chart[1] = TChartResult{.PerfectPct = 81,
                                            .GreatPct = 12,
                                            .GoodPct = 4,
                                            .PoorPct = 1,
                                            .MissPct = 2,
                                            .ComboPct = 64,
                                            .InputMode = InputPercents};
    first.SkillList.Chart[2] = TChartResult{.Rate = 9350, .InputMode = InputRate};
}

// Returns the first row whose song has a BestCode of 4 or more. Otherwise it returns the first
// row, which is null for an empty list, and callers check for that.
QTreeWidgetItem* RowWithBestChart(QTreeWidget* list) {
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = list->topLevelItem(r);
        const int32_t index = RowSongIndex(*row);
        // Rows whose song index lies outside the table are passed over.
        if (index >= 0 && index < MusicCount &&
            MusicTable[static_cast<std::size_t>(index)].SkillList.BestCode >= 4)
            return row;
    }
    return list->topLevelItem(0);
}

void SaveMainWindow(MainForm& main, const QSize& size) {
    // The size is part of every file name, for example main-600x450-1-songs.
    const QString tag = UiText("main-%1x%2-").arg(size.width()).arg(size.height());
    main.resize(size);

    main.PageControl1->setCurrentWidget(main.TabSheet1);
    if (QTreeWidgetItem* row = RowWithBestChart(main.LVmain)) {
        main.LVmain->setCurrentItem(row);
        // The click handler is called directly, so the window reacts to the selected row as it
        // would to a click.
        main.LVmainClick(main.LVmain);
    }
    Save(main, tag + UiText("1-songs"));

    main.PageControl1->setCurrentWidget(main.TabSheet3);
    Save(main, tag + UiText("2-batch"));

    main.PageControl1->setCurrentWidget(main.TabSheet2);
    main.cbWhere->setCurrentIndex(4); // the longest caption
    main.cbWhereChange();
    if (QTreeWidgetItem* row = RowWithBestChart(main.LVskill)) main.LVskill->setCurrentItem(row);
    Save(main, tag + UiText("3-advice"));
    // Puts the songs page back, so the second size starts from the same page.
    main.PageControl1->setCurrentWidget(main.TabSheet1);
}

void SaveResultDialog(ResultForm& result) {
    const char* const modes[3] = {"counts", "percents", "rate"};
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        // Each pass installs a fresh script for a single EditResult call. The script shows, grabs
        // and hides the dialog, then answers Rejected instead of waiting. modes names the pictures
        // in the order in which FillResults gave charts 0 to 2 of song 0 their input modes.
        ModalScript script([&](QDialog& dialog) {
            dialog.show();
            Save(dialog, UiText("result-") + UiText(modes[difficulty]));
            dialog.hide();
            return int(QDialog::Rejected);
        });
        result.EditResult(0, difficulty, 0);
    }
}

void SaveMusicEdit(MusicEditForm& edit) {
    ModalScript script([&](QDialog& dialog) {
        dialog.show();
        // The dialog's first tab widget. Each page is saved under its one-based number, and page 0
        // is current again afterwards.
        auto* pages = dialog.findChild<QTabWidget*>();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            Save(dialog, UiText("songinfo-%1").arg(page + 1));
        }
        pages->setCurrentIndex(0);
        dialog.hide();
        return int(QDialog::Rejected);
    });
    edit.EditMusic(0);
}

void SaveBoxes(SendForm& send, PropertyForm& property) {
    // ServerAddress is emptied only around the send click, which brings up the no-server notice.
    // It is restored before the account and settings boxes.
    const SjisString server = ServerAddress;
    ServerAddress.clear();
    SaveBox(UiText("notice-no-server"), [&] { send.btnSendClick(); });
    ServerAddress = server;
    SaveBox(UiText("ask-delete-account"), [&] { send.btnDelClick(); });
    SaveBox(UiText("notice-settings-stored"), [&] { property.btnUpdateClick(); });
    // A newer program is announced first, then the download question (answered No).
    int step = 0;
    // A lambda cannot name itself, so it takes itself as a parameter in order to arm the timer
    // again. step is captured by reference and counts the boxes saved, naming the first and the
    // second.
    const auto grabNext = [&](const auto& self) -> void {
        QTimer::singleShot(0, [&, self] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            Save(*box, step++ == 0 ? UiText("box-notice-new-program") : UiText("box-ask-download"));
            CloseOpenMessageBoxes();
            // The timer is armed again only after the first box. The second box opens once this
            // one closes, and the new timer fires inside that box's loop.
            if (step < 2) self(self);
        });
    };
    grabNext(grabNext);
    property.CheckUpdateList("APP R99 2030/01/01 00:00:00 http://127.0.0.1/\r\n"
                             "GFV 999 2030/01/01 00:00:00 http://127.0.0.1/g.txt\r\n");
    SaveBox(UiText("error"), [] { ShowDefaultError(Utf8ToSjis("'12x' は整数ではありません")); });
}

int Run(const Edition& edition, const QString& folder) {
    SetEdition(edition);
    SetMessageBoxTitle(edition.AppTitle);
    outDir = folder;
    // An edition with more than one play mode gets the sorvik prefix, and main passes
    // GuitarEdition for sorvik.
    prefix = edition.PlayModes > 1 ? UiText("sorvik") : UiText("dallune");

    QTemporaryDir data;
    if (!data.isValid()) return 1;
    // The trailing slash is kept because this text becomes the program folder, to which file names
    // are appended.
    const std::string dir = QDir(data.path()).absolutePath().toStdString() + "/";
    // While Run lasts, the program reads and writes its files in this temporary folder. The folder
    // is removed when Run returns.
    const ScopedProgramDirectory programDirectory(dir);
    const QString master = QString::fromStdString(edition.GameName) + UiText(".txt");
    // The edition's example song list is copied in under its game name with a .txt ending.
    QFile::copy(UiText(VOS_SOURCE_DIR "/examples/") + master, QString::fromStdString(dir) + master);
    // An account, so the send/receive dialog shows its filled form.
    QFile ini(QString::fromStdString(dir) + UiText(kSettingsFileName));
    // If the settings file cannot be written, the run continues without an account.
    if (ini.open(QIODevice::WriteOnly)) {
        ini.write("[link]\r\naccount=player01\r\npassword=secret\r\n"
                  "access=0123456789abcdef0123456789abcdef\r\nserver=http://127.0.0.1:9/svc/\r\n");
        ini.close();
    }
    InstallIniFailureNotice();

    WindowSet windows;
    // Windows are created in the edition's order; Windows() then reaches them through the global
    // set.
    windows.Create(CreationOrder(edition));
    ProgramWindows& w = Windows();
    FillResults();
    w.Main->show();
    w.Main->btnCompClick();

    // Both sizes reuse the same window, and each call leaves it on the songs page.
    SaveMainWindow(*w.Main, QSize(600, 450));
    SaveMainWindow(*w.Main, QSize(1200, 800));
    SaveResultDialog(*w.Result);
    SaveMusicEdit(*w.MusicEdit);
    SaveDialog(*w.Send, UiText("send"));
    SaveDialog(*w.Acc, UiText("account"));
    w.Property->FillSettings(ServerAddress, 80, 20, 20, 100);
    // Tab widgets are found by object name. Each page is made current before its grab, and page 0
    // is restored afterwards.
    auto* propertyPages = w.Property->findChild<QTabWidget*>(UiText("PageControl1"));
    for (int page = 0; page < propertyPages->count(); ++page) {
        propertyPages->setCurrentIndex(page);
        SaveDialog(*w.Property, UiText("settings-%1").arg(page + 1));
    }
    propertyPages->setCurrentIndex(0);
    auto* exportPages = w.Export->findChild<QTabWidget*>(UiText("pagExport"));
    for (int page = 0; page < exportPages->count(); ++page) {
        exportPages->setCurrentIndex(page);
        SaveDialog(*w.Export, UiText("export-%1").arg(page + 1));
    }
    exportPages->setCurrentIndex(0);
    SaveBoxes(*w.Send, *w.Property);

    w.Main->hide();
    // Windows are destroyed before the program data is released.
    windows.Destroy();
    ReleaseProgramData();
    std::printf("%s: %d pictures in %s\n", qPrintable(prefix), written, qPrintable(folder));
    return 0;
}

// The handler that was in place before QuietHandler; every message that is not filtered goes on to
// it.
QtMessageHandler standardHandler = nullptr;

// The offscreen platform says so for every fixed-size window, and a headless
// session has no runtime folder; nothing to act on.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Any message containing either phrase is dropped, whatever its type.
    if (message.contains(UiText("propagateSizeHints")) || message.contains(UiText("XDG_RUNTIME_DIR"))) return;
    if (standardHandler != nullptr) {
        standardHandler(type, context, message);
    } else {
        // With no earlier handler, the message is written to stderr unchanged.
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform with a desktop-sized screen: on its default 800 x 600
    // a message box wraps lines that a desktop shows whole.
    QTemporaryDir platform;
    // The screen file lives in a temporary folder that lasts for the whole of main, since the
    // platform reads it when QApplication is built.
    const QString config = platform.filePath(UiText("screen.json"));
    QFile file(config);
    if (!platform.isValid() || !file.open(QIODevice::WriteOnly)) return 1;
    file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    // Another platform named by the caller (xcb under xvfb-run) draws the
    // windows with the desktop theme it is given.
    const char* named = std::getenv("QT_QPA_PLATFORM");
    // Only an unset or offscreen platform is replaced by offscreen reading this screen file. The
    // variable must be set before QApplication is constructed.
    if (named == nullptr || std::string(named).starts_with("offscreen"))
        setenv("QT_QPA_PLATFORM", (UiText("offscreen:configfile=") + config).toLocal8Bit().constData(), 1);
    // Only two arguments are accepted, and the first must be sorvik or dallune; anything else
    // prints usage and returns 2.
    if (argc != 3 || (std::string(argv[1]) != "sorvik" && std::string(argv[1]) != "dallune")) {
        std::fprintf(stderr, "usage: %s sorvik|dallune <folder>\n", argv[0]);
        return 2;
    }
    // Installed before QApplication, so messages from platform start-up are filtered too.
    standardHandler = qInstallMessageHandler(QuietHandler);
    QApplication app(argc, argv);
    // The translator lives in main, so it outlives every window that uses its captions.
    QTranslator toolkitCaptions;
    InstallToolkitTranslation(toolkitCaptions);
    // The captions and the font are set before Run creates the windows, so every window starts
    // with them.
    InstallApplicationFont();
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // mkpath also succeeds when the folder already exists; the run stops with 1 only if it cannot
    // be made.
    if (!QDir().mkpath(folder)) return 1;
    // After the check above, any first argument other than sorvik is dallune, which selects
    // DrumEdition.
    return Run(std::string(argv[1]) == "sorvik" ? GuitarEdition() : DrumEdition(), folder);
}
