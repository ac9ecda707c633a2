/*
 * Inspects a results folder and the files in it and returns Russian messages, with the mending
 * command where there is one. A link, a missing path and a non-folder each end the inspection with
 * a single message, because the later steps need a real folder. Otherwise the rights are read once
 * and tested independently, then readable result files are counted, so several messages can come
 * back together. The commands are only text for the teacher to run, icacls on Windows and chmod
 * elsewhere.
 */
#include "results_folder_check.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "host/file_io.h"
#include "host/folder_handle.h"
#include "lessons/results_folder.h"

namespace vertunya::course_tool {

namespace {

#ifdef _WIN32
// The recommended rights, as the README gives them: the system, the administrators and the
// teachers have full control; pupils may pass through and add files; the creator of a file,
// and no one else, may change it.
constexpr std::string_view kPupilsAdd = "\"Ученики:(X,RA,RC,WD)\"";
// The asterisk makes icacls read a SID instead of an account name, so the entry does not depend on
// the language of Windows. IO keeps it off the folder itself: it acts only on what is created
// inside.
constexpr std::string_view kCreatorChanges = "\"*S-1-3-0:(OI)(CI)(IO)M\"";
constexpr std::string_view kTeachersRead = "\"Учителя:(OI)(CI)F\"";

// A path as cmd takes it.
std::string Quoted(const std::string& path) {
    // Unquoted, a space would split the path into two arguments and & would start a second
    // command.
    return path.find_first_of(" &()^") == std::string::npos ? path : "\"" + path + "\"";
}

std::string Listed(const std::vector<std::string>& names, const char* between) {
    std::string listed;
    for (const std::string& name : names) {
        if (!listed.empty()) listed += between;
        listed += name;
    }
    return listed;
}

// The separator closes one quoted name and opens the next: A and B give /remove:g "A" "B". The
// folder must come already quoted, and the list must not be empty, or an empty name "" would be
// passed.
std::string Removing(const std::string& folder, const std::vector<std::string>& names) {
    return "icacls " + folder + " /remove:g \"" + Listed(names, "\" \"") + "\"";
}
#else
// A path as the shell takes it.
std::string Quoted(const std::string& path) {
    if (path.find_first_of(" '\"\\$`") == std::string::npos) return path;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so each apostrophe closes the string, adds an
    // escaped one and reopens it: it's becomes 'it'\''s'.
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
#endif

// Where a link leads, also when nothing is there.
std::string LinkTarget(const std::string& link) {
    const std::string resolved = ResolvedPath(link);
    if (!resolved.empty()) return resolved;
    std::error_code error;
    return PathString(std::filesystem::weakly_canonical(HostPath(link), error));
}

}  // namespace

std::vector<std::string> ResultsFolderWeaknesses(const std::string& folder) {
    std::vector<std::string> weaknesses;
    const std::string named = "папка результатов " + folder;
    const std::string shell = Quoted(folder);
    // Tested before existence, because exists() follows links: a link leading nowhere would
    // otherwise be reported as a missing folder.
    if (IsLink(folder)) {
        weaknesses.push_back(named +
#ifdef _WIN32
                             " — ссылка или точка соединения: программа не пишет через них, и "
#else
                             " — символическая ссылка: программа не пишет через ссылки, и "
#endif
                             "результаты будут ждать у учеников. Назовите в настройках саму папку: "
                             "#Папка результатов = " +
                             LinkTarget(folder));
        return weaknesses;
    }
    std::error_code error;
    if (!std::filesystem::exists(HostPath(folder), error)) {
        // On Windows /inheritance:r drops the entries inherited from the parent, leaving just
        // those granted here. In mode 3773 the last 3 is write (2) plus search (1) without read
        // (4).
        weaknesses.push_back("папки результатов " + folder +
                             " нет: результаты будут ждать у учеников. Создайте её: " +
#ifdef _WIN32
                             "mkdir " + shell + " && icacls " + shell +
                             " /inheritance:r /grant \"*S-1-5-18:(OI)(CI)F\" "
                             "\"*S-1-5-32-544:(OI)(CI)F\" " +
                             std::string(kTeachersRead) + " " + std::string(kPupilsAdd) + " " +
                             std::string(kCreatorChanges)
#else
                             "sudo mkdir -p " + shell + " && sudo chown учитель:учителя " + shell +
                             " && sudo chmod 3773 " + shell
#endif
        );
        return weaknesses;
    }
    // The rights are asked for only once the path is known to be a folder; the checks below
    // dereference them, so an empty value has to return first.
    const std::optional<SharedFolderRights> rights =
        FolderExists(folder) ? ReadSharedFolderRights(folder) : std::nullopt;
    if (!rights) {
        weaknesses.push_back(named + " — не папка: результаты будут ждать у учеников");
        return weaknesses;
    }
#ifdef _WIN32
    if (!rights->Listing.empty()) {
        // Removal takes away everything granted to the listed names, including a right to add
        // files, so the grant to the pupils must come after it.
        weaknesses.push_back(named + ": ученики видят в ней имена и время чужих файлов (список " +
                             "открыт для: " + Listed(rights->Listing, ", ") +
                             "). Исправьте: " + Removing(shell, rights->Listing) + " && icacls " +
                             shell + " /grant " + std::string(kPupilsAdd));
    }
    if (!rights->TakingOver.empty()) {
        weaknesses.push_back(named +
                             ": ученик может удалить или подменить чужой файл (менять и удалять "
                             "файлы в ней могут: " +
                             Listed(rights->TakingOver, ", ") +
                             "). Исправьте: " + Removing(shell, rights->TakingOver) +
                             " && icacls " + shell + " /grant " + std::string(kPupilsAdd) + " " +
                             std::string(kCreatorChanges));
    }
    if (!rights->OthersAdd) {
        weaknesses.push_back(named +
                             ": ученики не могут добавлять в неё файлы, и результаты будут ждать "
                             "у них. Исправьте: icacls " +
                             shell + " /grant " + std::string(kPupilsAdd));
    }
    if (!rights->KeepersRead) {
        weaknesses.push_back(named +
                             ": права на новые файлы в ней не переходят к учителям, и учителя не "
                             "смогут читать файлы учеников. Исправьте: icacls " +
                             shell + " /grant " + std::string(kTeachersRead));
    }
#else
    if (!rights->Listing.empty()) {
        weaknesses.push_back(named +
                             ": ученики видят в ней имена и время чужих файлов. Исправьте: sudo "
                             "chmod o-r " +
                             shell);
    }
    // Without the sticky flag, write permission on a folder is enough to delete or rename anyone's
    // files in it.
    if (!rights->TakingOver.empty()) {
        weaknesses.push_back(named +
                             ": писать в неё может не только владелец, а флага sticky нет — "
                             "ученик может удалить или подменить чужой файл. Исправьте: sudo "
                             "chmod +t " +
                             shell);
    }
    // Creating a file needs both bits on the folder: w to add the name and x to reach it.
    if (!rights->OthersAdd) {
        weaknesses.push_back(named +
                             ": ученики не могут добавлять в неё файлы, и результаты будут ждать "
                             "у них. Исправьте: sudo chmod o+wx " +
                             shell);
    }
    if (!rights->KeepersRead) {
        // Both commands are needed: g+s alone would hand new files whatever group the folder has
        // now.
        weaknesses.push_back(named +
                             ": нет флага set-group-ID — файлы учеников получат группу ученика, и "
                             "учителя не смогут их читать. Исправьте: sudo chgrp учителя " +
                             shell + " && sudo chmod g+s " + shell);
    }
#endif
    // Files written readable by everyone (by an earlier version of the program).
    int readable = 0;
    for (const ResultsFileRead& file : ReadResultsFolder(folder).Files) {
        if (ReadableByOthers(file.Path)) ++readable;
    }
    // One message gives the count, not the names. The shell must expand *.json, so on POSIX it
    // stays outside the quotes; icacls expands the pattern itself, so there the whole path can be
    // quoted.
    if (readable > 0) {
        weaknesses.push_back(named + ": файлов, которые читает каждый, — " +
                             std::to_string(readable) + ". Исправьте: " +
#ifdef _WIN32
                             "icacls " + Quoted(folder + "\\*.json") + " /reset"
#else
                             "sudo chmod o-r " + shell + "/*.json"
#endif
        );
    }
    return weaknesses;
}

}  // namespace vertunya::course_tool
