#include "ui/ProgramMain.h"
#include "data/Edition.h"
#include "export/ExportForm.h"
#include "net/AccForm.h"
#include "net/PropertyForm.h"
#include "net/SendForm.h"
#include "platform/AtomicFile.h"
#include "platform/InstanceLock.h"
#include "platform/gui/QtText.h"
#include "tests/gui/MainFormTestSupport.h"
#include "ui/MainForm.h"
#include "ui/MusicEditForm.h"
#include "ui/ResultDataFrame.h"
#include "ui/ResultForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

WindowFactory Recorded(std::vector<std::string>& log, const std::string& name, bool failingDestroy = false) {
    return [&log, name, failingDestroy] {
        auto window = std::make_unique<QWidget>();
        log.push_back("create " + name);
        QObject::connect(window.get(), &QObject::destroyed,
                         [&log, name] { log.push_back("delete " + name); });
        return CreatedWindow{std::move(window), [&log, name, failingDestroy] {
                                 log.push_back("destroy " + name);
                                 if (failingDestroy) throw std::runtime_error("cannot save");
                             }};
    };
}

// A settings file made by the writes alone.
std::string FileFrom(const std::vector<ProfileWrite>& writes) {
    std::string text;
    for (const ProfileWrite& write : writes)
        text = ProfileUpdate(text, write.Section, write.Key, write.Value);
    return text;
}

// Which window each factory of an order publishes.
std::vector<std::string> PublishedOrder(const std::vector<WindowFactory>& order, WindowSet& windows) {
    std::vector<std::string> names;
    for (const WindowFactory& factory : order) {
        const ProgramWindows before = Windows();
        windows.Create({factory});
        const ProgramWindows& after = Windows();
        if (after.Main != before.Main) names.push_back("Main");
        if (after.Export != before.Export) names.push_back("Export");
        if (after.Result != before.Result) names.push_back("Result");
        if (after.Property != before.Property) names.push_back("Property");
        if (after.MusicEdit != before.MusicEdit) names.push_back("MusicEdit");
        if (after.Send != before.Send) names.push_back("Send");
        if (after.Acc != before.Acc) names.push_back("Acc");
    }
    return names;
}

} // namespace

TEST(WindowSet, DestroysInReverseOrderThenDeletes) {
    MessageBoxScript boxes;
    std::vector<std::string> log;
    {
        WindowSet windows;
        windows.Create({Recorded(log, "A"), Recorded(log, "B", true), Recorded(log, "C")});
        EXPECT_EQ(log, (std::vector<std::string>{"create A", "create B", "create C"}));
        windows.Destroy();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"create A", "create B", "create C", "destroy C", "destroy B",
                                             "destroy A", "delete C", "delete B", "delete A"}));
    // A failing destruction handler is reported and the next one still runs.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "cannot save.");
}

TEST(ProgramWindowsOrder, EachEditionCreatesItsOrder) {
    struct Case {
        const Edition* edition;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {&GuitarEdition(), {"Main", "Export", "Result", "Property", "MusicEdit", "Send", "Acc"}},
        {&DrumEdition(), {"Main", "Result", "Export", "MusicEdit", "Property", "Send", "Acc"}},
    };
    for (const Case& c : cases) {
        ProgramFolder folder(*c.edition);
        WindowSet windows;
        EXPECT_EQ(PublishedOrder(CreationOrder(*c.edition), windows), c.order) << c.edition->GameName;
        EXPECT_EQ(windows.First(), Windows().Main);
        windows.Destroy();
        EXPECT_EQ(Windows().Main, nullptr);
        EXPECT_EQ(Windows().Acc, nullptr);
    }
}

TEST(ProgramWindowsOrder, TheDialogsWriteTheirSettingsBeforeTheMainWindow) {
    // A new section goes to the end of the settings file, so the file shows
    // the order in which the destruction handlers ran.
    struct Case {
        const Edition* edition;
        std::vector<const char*> sections;
    };
    const Case cases[] = {
        {&GuitarEdition(), {"[result]", "[ExportText]", "[config]", "[batch]"}},
        {&DrumEdition(), {"[ExportText]", "[result]", "[config]", "[batch]"}},
    };
    for (const Case& c : cases) {
        ProgramFolder folder(*c.edition);
        WriteLines(folder.GameFile(".txt"), {SongLine("Alpha", "5", {10})});
        {
            WindowSet windows;
            windows.Create(CreationOrder(*c.edition));
            EXPECT_TRUE(folder.boxes.Shown().empty());
            EXPECT_EQ(MusicNames, std::vector<SjisString>{"Alpha"});
            // What the start-up check weighs: every window's keys, none
            // written, also when gathered inside an open batch.
            const std::vector<ProfileWrite> exitSettings = windows.ExitSettings();
            {
                IniWriteBatch open;
                EXPECT_EQ(FileFrom(windows.ExitSettings()), FileFrom(exitSettings));
            }
            EXPECT_FALSE(std::filesystem::exists(folder.Ini()));
            for (const char* section : {"result", "ExportText", "config", "batch"})
                EXPECT_TRUE(std::any_of(exitSettings.begin(), exitSettings.end(),
                                        [&](const ProfileWrite& write) { return write.Section == section; }))
                    << section;
            windows.Destroy();
            // The exit wrote exactly what the check weighed.
            EXPECT_EQ(ReadFileBytes(folder.Ini()), FileFrom(exitSettings));
        }
        EXPECT_TRUE(folder.boxes.Shown().empty());
        const std::string ini = ReadFileBytes(folder.Ini());
        std::size_t last = 0;
        for (const char* section : c.sections) {
            const std::size_t at = ini.find(section);
            ASSERT_NE(at, std::string::npos) << section;
            EXPECT_GE(at, last) << section;
            last = at;
        }
        EXPECT_TRUE(std::filesystem::exists(folder.GameFile(".skill")));
        EXPECT_EQ(SkillComputer, nullptr);

        ReleaseProgramData();
        EXPECT_TRUE(AppDir.empty());
        EXPECT_TRUE(IniFileName.empty());
        EXPECT_EQ(MusicCount, 0);
        EXPECT_TRUE(MusicTable[0].Name.empty());
    }
}

// Every window's settings at exit go out in one write: a settings file that
// cannot be written (here a folder stands in its place) is reported once,
// not once a key, and the player's files are still saved.
TEST(ProgramWindowsOrder, AnExitThatCannotWriteTheSettingsShowsOneBox) {
    ProgramFolder folder(GuitarEdition());
    WriteLines(folder.GameFile(".txt"), {SongLine("Alpha", "5", {10})});
    InstallIniFailureNotice();
    {
        WindowSet windows;
        windows.Create(CreationOrder(GuitarEdition()));
        ASSERT_TRUE(std::filesystem::create_directory(folder.Ini()));
        windows.Destroy();
    }
    EXPECT_EQ(folder.boxes.ShownUtf8(), std::vector<std::string>{"書込みに失敗しました\r" + folder.Ini()});
    EXPECT_TRUE(std::filesystem::exists(folder.GameFile(".skill")));
    ReleaseProgramData();
}

namespace {

// The contrast ratio of two colours by their relative luminance (WCAG 2).
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red() / 255.0) + 0.7152 * linear(c.green() / 255.0) +
               0.0722 * linear(c.blue() / 255.0);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop palette (the GTK theme's dark variant) for the scope.
class DarkPalette {
  public:
    DarkPalette() {
        QPalette dark = saved_;
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
            dark.setColor(role, QColor(50, 50, 50));
        dark.setColor(QPalette::Base, QColor(36, 36, 36));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            dark.setColor(role, QColor(240, 240, 240));
            dark.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
        }
        QApplication::setPalette(dark);
    }
    ~DarkPalette() { QApplication::setPalette(saved_); }
    DarkPalette(const DarkPalette&) = delete;
    DarkPalette& operator=(const DarkPalette&) = delete;

  private:
    QPalette saved_ = QApplication::palette();
};

std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A second copy of an edition in one folder would undo the first one's
// results at exit: it says so and touches nothing there. A killed first copy
// leaves no claim behind, and the other edition starts beside it.
TEST(ProgramStart, ASecondCopyInTheFolderIsRefusedAndWritesNothing) {
    ProgramFolder folder(GuitarEdition());
    WriteLines(folder.GameFile(".txt"), {SongLine("Alpha", "5", {10})});
    // What the sweep would remove: a temporary of a writer that has ended.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    WriteFileBytes(folder.File("vostrane.ini.tmp" + std::to_string(ended) + "-0"), "left by a kill");
    const std::vector<std::string> before = FolderListing(folder.dir.Path());

    HoldingChild first([&] { return (new InstanceLock("vostrane", folder.dir.Dir(), "GFV3"))->Held(); });
    ASSERT_TRUE(first.Took());
    // The very name earlier builds claim, so that their copies and this one still see each other.
    struct stat st {};
    ASSERT_EQ(stat(folder.dir.Dir().c_str(), &st), 0);
    const std::string claimed =
        " @vostrane/" + std::to_string(st.st_dev) + "/" + std::to_string(st.st_ino) + "/GFV3\n";
    EXPECT_NE(ReadFileBytes("/proc/net/unix").find(claimed), std::string::npos) << claimed;

    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(folder.boxes.ShownUtf8(),
              std::vector<std::string>{"ギタフリのPelorin.NET は既に起動しています。"});
    ASSERT_EQ(folder.boxes.Shown().size(), 1u);
    EXPECT_EQ(folder.boxes.Shown()[0].Kind, BoxKind::Information);
    EXPECT_EQ(Windows().Main, nullptr);
    EXPECT_EQ(FolderListing(folder.dir.Path()), before);
    EXPECT_TRUE(InstanceLock("vostrane", folder.dir.Dir(), "DMV3").Held());
    TempDir elsewhere;
    EXPECT_TRUE(InstanceLock("vostrane", elsewhere.Dir(), "GFV3").Held());

    first.Kill();
    const InstanceLock again("vostrane", folder.dir.Dir(), "GFV3");
    EXPECT_TRUE(again.Held());
    EXPECT_FALSE(again.AlreadyRunning());
}

// The player hears at start, not after an evening of entries, what the exit
// could not save; the probes are the writers' own, so as another user a
// read-only folder or file counts even where root could write.
TEST(ProgramStart, WarnsOnceTheWindowIsUpWhatTheExitCannotSave) {
    namespace fs = std::filesystem;
    using Prepare = std::function<void(const std::string& play, const std::string& elsewhere)>;
    const auto readOnly = [](const char* name) {
        return [name](const std::string& play, const std::string&) {
            ASSERT_EQ(chmod((play + name).c_str(), 0444), 0);
        };
    };
    struct Case {
        const char* name;
        bool loadComplete;
        mode_t folderMode;
        Prepare prepare;   // after the four files are made, open to everyone
        const char* shown; // "<path>" stands for the path named; nullptr: no box
        const char* path;  // "" the folder, else the file named
    };
    const char* const kBoth = "<path> に書き込めません。\r\n入力した結果と設定は終了時に保存されません。";
    const char* const kResults = "<path> に書き込めません。\r\n入力した結果は終了時に保存されません。";
    const char* const kSettings = "<path> に書き込めません。\r\n設定は終了時に保存されません。";
    const Case cases[] = {
        {"Writable", true, 0777, {}, nullptr, ""},
        {"ReadOnlyFolder", true, 0555, {}, kBoth, ""},
        {"ReadOnlyResults", true, 0777, readOnly("GuitarFreaksV3.favorite"), kResults,
         "GuitarFreaksV3.favorite"},
        {"ReadOnlySettings", true, 0777, readOnly("vostrane.ini"), kSettings, "vostrane.ini"},
        {"IncompleteLoadReadOnlyFolder", false, 0555, {}, kSettings, ""},
        {"IncompleteLoadReadOnlyResults", false, 0777, readOnly("GuitarFreaksV3.skill"), nullptr, ""},
        // The player files are saved through their links; only the settings are lost.
        {"ReadOnlyFolderResultsLinkedOut", true, 0555,
         [](const std::string& play, const std::string& elsewhere) {
             for (const char* extension : {".skill", ".favorite", ".comment"}) {
                 const std::string name = std::string("GuitarFreaksV3") + extension;
                 fs::rename(play + name, elsewhere + name);
                 fs::create_symlink(elsewhere + name, play + name);
             }
         },
         kSettings, ""},
        // Another user could have planted it: a link in a folder others may change is not followed.
        {"ResultsLinkedOutOfASharedFolder", true, 0777,
         [](const std::string& play, const std::string& elsewhere) {
             fs::rename(play + "GuitarFreaksV3.skill", elsewhere + "GuitarFreaksV3.skill");
             fs::create_symlink(elsewhere + "GuitarFreaksV3.skill", play + "GuitarFreaksV3.skill");
         },
         kResults, "GuitarFreaksV3.skill"},
        // What the settings writer reads first must be readable.
        {"SettingsWriteOnly", true, 0777,
         [](const std::string& play, const std::string&) {
             ASSERT_EQ(chmod((play + "vostrane.ini").c_str(), 0222), 0);
         },
         kSettings, "vostrane.ini"},
        {"SettingsLinkLoop", true, 0777,
         [](const std::string& play, const std::string&) {
             fs::remove(play + "vostrane.ini");
             fs::create_symlink("vostrane.ini", play + "vostrane.ini");
         },
         kSettings, "vostrane.ini"},
        {"SettingsAboveWhatTheReaderTakes", true, 0777,
         [](const std::string& play, const std::string&) {
             fs::resize_file(play + "vostrane.ini", kLocalFileLimit + 1);
         },
         kSettings, "vostrane.ini"},
    };
    for (const Case& c : cases) {
        ProgramFolder folder(GuitarEdition());
        const fs::path play = folder.dir.Path() / "play";
        const fs::path elsewhere = folder.dir.Path() / "sync";
        ASSERT_TRUE(fs::create_directory(play));
        ASSERT_TRUE(fs::create_directory(elsewhere));
        ASSERT_EQ(chmod(elsewhere.c_str(), 0777), 0);
        AppDir = play.string() + "/";
        IniFileName = AppDir + "vostrane.ini";
        for (const char* name :
             {"GuitarFreaksV3.skill", "GuitarFreaksV3.favorite", "GuitarFreaksV3.comment", "vostrane.ini"}) {
            WriteFileBytes(AppDir + name, "");
            ASSERT_EQ(chmod((AppDir + name).c_str(), 0666), 0);
        }
        if (c.prepare) c.prepare(AppDir, elsewhere.string() + "/");
        ASSERT_EQ(chmod(play.c_str(), c.folderMode), 0);
        SetDataLoadComplete(c.loadComplete);
        {
            UnprivilegedScope unprivileged(folder.dir);
            WarnWhenExitCannotSave(WindowSet());
        }
        ASSERT_EQ(chmod(play.c_str(), 0755), 0);
        std::vector<std::string> expected;
        if (c.shown != nullptr) {
            std::string text = c.shown;
            const std::string path = *c.path == '\0' ? play.string() : AppDir + c.path;
            text.replace(text.find("<path>"), 6, path);
            expected.push_back(text);
        }
        EXPECT_EQ(folder.boxes.ShownUtf8(), expected) << c.name;
        for (const ShownBox& box : folder.boxes.Shown())
            EXPECT_EQ(box.Kind, BoxKind::Warning) << c.name;
    }
}

// The program's own fills stay light under a dark desktop palette, so the
// text on them stays dark; a text the program colours keeps a light face.
TEST(ProgramStart, TextsOnTheProgramsOwnFillsStayReadableUnderADarkPalette) {
    const DarkPalette dark;
    ProgramFolder folder(GuitarEdition());
    WindowSet windows;
    windows.Create(CreationOrder(GuitarEdition()));
    const ProgramWindows& w = Windows();
    ASSERT_EQ(w.Main->palette().color(QPalette::Window), QColor(50, 50, 50));

    using Role = QPalette::ColorRole;
    const auto text = [](const QWidget* widget, Role role) { return widget->palette().color(role); };
    const auto edit = [](const QWidget* dialog, const char* name) {
        return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    QLabel* note = nullptr;
    for (QLabel* label : w.Acc->findChildren<QLabel*>())
        if (label->text() == UiText("アカウント名とパスワードは数字と英字のみ有効です")) note = label;
    ASSERT_NE(note, nullptr);
    auto* change = w.Result->findChild<QLabel*>(QStringLiteral("laUpDown"));
    struct Row {
        const char* what;
        QColor text;
        const QWidget* fill;
        Role fillRole;
        double least; // 4.5 for a text on a fill, 3 for a coloured caption
    };
    const Row rows[] = {
        {"BSC values", text(w.Main->ResultDataBSC->lbBasN[0], Role::WindowText),
         w.Main->ResultDataBSC->pnlBack, Role::Window, 4.5},
        {"ADV values", text(w.Main->ResultDataADV->lbBasN[7], Role::WindowText),
         w.Main->ResultDataADV->pnlBack, Role::Window, 4.5},
        {"EXT values", text(w.Main->ResultDataEXT->lbBasN[6], Role::WindowText),
         w.Main->ResultDataEXT->pnlBack, Role::Window, 4.5},
        {"total caption", text(w.Main->pnlSkill->findChild<QLabel*>(), Role::WindowText), w.Main->pnlSkill,
         Role::Window, 4.5},
        {"send account", text(edit(w.Send, "edAccount"), Role::Text), edit(w.Send, "edAccount"), Role::Base,
         4.5},
        {"send access code", text(edit(w.Send, "edAccess"), Role::Text), edit(w.Send, "edAccess"), Role::Base,
         4.5},
        {"public page", text(edit(w.Send, "edUrl"), Role::Text), edit(w.Send, "edUrl"), Role::Base, 4.5},
        {"account access code", text(edit(w.Acc, "edAccess"), Role::Text), edit(w.Acc, "edAccess"),
         Role::Base, 4.5},
        {"game name", text(w.Main->pnMode, Role::WindowText), w.Main->pnMode, Role::Window, 3},
        {"BSC title", text(w.Main->ResultDataBSC->lbBasTop, Role::WindowText),
         w.Main->ResultDataBSC->lbBasTop, Role::Window, 3},
        {"ADV title", text(w.Main->ResultDataADV->lbBasTop, Role::WindowText),
         w.Main->ResultDataADV->lbBasTop, Role::Window, 3},
        {"EXT title", text(w.Main->ResultDataEXT->lbBasTop, Role::WindowText),
         w.Main->ResultDataEXT->lbBasTop, Role::Window, 3},
        {"change unchanged", text(change, Role::WindowText), change, Role::Window, 3},
        {"change up", QColor(0, 0, 255), change, Role::Window, 3},
        {"change down", QColor(255, 0, 0), change, Role::Window, 3},
        {"account note", text(note, Role::WindowText), note, Role::Window, 3},
    };
    for (const Row& row : rows) {
        EXPECT_GE(Contrast(row.text, row.fill->palette().color(row.fillRole)), row.least) << row.what;
        // A Window fill is painted only by a widget that fills its background.
        EXPECT_TRUE(row.fillRole != Role::Window || row.fill->autoFillBackground()) << row.what;
    }
    windows.Destroy();
}
