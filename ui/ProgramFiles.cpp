/*
 * Decides which file names belong to the program, and checks before exit whether the player files
 * and the settings file can be replaced, turning any refusal into a warning message.
 * IsProgramFileName matches a name against the settings, download, per-edition player and export
 * names and the network log. FindExitSaveProblem probes each pending write and keeps the first
 * refused path, which ExitSaveWarningText places in its message.
 */
#include "ui/ProgramFiles.h"

#include "data/DataFiles.h"
#include "data/DataUnit.h"
#include "data/Edition.h"
#include "data/Unitini.h"
#include "export/ExportDocument.h"
#include "net/NetworkLog.h"
#include "net/UpdateList.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"

#include <vector>

// Player names are GameName plus each player extension, checked for both editions whatever the
// current one is; export names and the network log count only when currentDirectoryToo is set.
bool IsProgramFileName(std::string_view name, bool currentDirectoryToo) {
    // The song master lists are among the downloads.
    if (name == kSettingsFileName || IsDownloadFileName(name)) return true;
    for (const Edition* edition : {&GuitarEdition(), &DrumEdition()}) {
        for (const char* extension : kPlayerFileExtensions)
            if (name == edition->GameName + extension) return true;
        if (currentDirectoryToo && IsExportFileName(name, *edition)) return true;
    }
    return currentDirectoryToo && name == kNetworkLogFileName;
}

std::optional<ExitSaveProblem> FindExitSaveProblem(const SjisString& base,
                                                   const std::vector<ProfileWrite>& exitSettings) {
    ExitSaveProblem problem;
    std::string folder; // the folder the last probe tried
    // Only the first refusal sets Path; when the folder refuses, the folder the probe tried is
    // reported instead of the file.
    const auto refuses = [&](ReplaceProbe probe, const std::string& path) {
        if (probe == ReplaceProbe::Replaceable) return false;
        if (problem.Path.empty()) problem.Path = probe == ReplaceProbe::FolderRefuses ? folder : path;
        return true;
    };
    // Player files are probed only once loading has completed; otherwise only the settings write
    // is checked.
    if (DataLoadComplete())
        for (const char* extension : kPlayerFileExtensions) {
            const std::string path = AppDir + base + extension;
            const ReplaceProbe probe = ProbeReplace(path, FileAccess::Ordinary, &folder);
            if (refuses(probe, path)) problem.PlayerFiles = true;
        }
    const ReplaceProbe probe = ProbeProfileWrite(IniFileName, exitSettings, &folder);
    problem.Settings = refuses(probe, IniFileName);
    if (!problem.PlayerFiles && !problem.Settings) return std::nullopt;
    return problem;
}

SjisString ExitSaveWarningText(const ExitSaveProblem& problem) {
    static const SjisString kCannotWrite = Utf8ToSjis(" に書き込めません。\r\n");
    static const SjisString kBoth = Utf8ToSjis("入力した結果と設定は終了時に保存されません。");
    static const SjisString kResults = Utf8ToSjis("入力した結果は終了時に保存されません。");
    static const SjisString kSettings = Utf8ToSjis("設定は終了時に保存されません。");
    // Settings not refused means only results are lost; both refused gives kBoth; settings alone
    // gives kSettings.
    const SjisString& lost = !problem.Settings ? kResults : problem.PlayerFiles ? kBoth : kSettings;
    return PathForMessage(problem.Path) + kCannotWrite + lost;
}
