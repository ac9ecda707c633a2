#include "results_folder_check.h"

#include <filesystem>
#include <system_error>

#include "host/file_io.h"
#include "lessons/results_folder.h"

namespace vertunya::course_tool {

namespace fs = std::filesystem;

namespace {

bool Has(fs::perms all, fs::perms some) { return (all & some) != fs::perms::none; }

std::string Quoted(const std::string& path) {
    if (path.find_first_of(" '\"\\$`") == std::string::npos) return path;
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::vector<std::string> ResultsFolderWeaknesses(const std::string& folder) {
    std::vector<std::string> weaknesses;
    const std::string named = "папка результатов " + folder;
    const std::string shell = Quoted(folder);
    std::error_code error;
    const fs::file_status link = fs::symlink_status(HostPath(folder), error);
    if (link.type() == fs::file_type::not_found) {
        weaknesses.push_back(
            "папки результатов " + folder +
            " нет: результаты будут ждать у учеников. Создайте её: sudo mkdir -p " + shell +
            " && sudo chown учитель:учителя " + shell + " && sudo chmod 3773 " + shell);
        return weaknesses;
    }
    if (link.type() == fs::file_type::symlink) {
        const fs::path target = fs::weakly_canonical(HostPath(folder), error);
        weaknesses.push_back(named +
                             " — символическая ссылка: программа не пишет через ссылки, и "
                             "результаты будут ждать у учеников. Назовите в настройках саму папку: "
                             "#Папка результатов = " +
                             PathString(target));
        return weaknesses;
    }
    if (link.type() != fs::file_type::directory) {
        weaknesses.push_back(named + " — не папка: результаты будут ждать у учеников");
        return weaknesses;
    }
    const fs::perms mode = link.permissions();
    if (Has(mode, fs::perms::others_read)) {
        weaknesses.push_back(named +
                             ": ученики видят в ней имена и время чужих файлов. Исправьте: sudo "
                             "chmod o-r " +
                             shell);
    }
    const bool writable_by_others = Has(mode, fs::perms::others_write);
    const bool writable_by_group = Has(mode, fs::perms::group_write);
    if ((writable_by_others || writable_by_group) && !Has(mode, fs::perms::sticky_bit)) {
        weaknesses.push_back(named +
                             ": писать в неё может не только владелец, а флага sticky нет — "
                             "ученик может удалить или подменить чужой файл. Исправьте: sudo "
                             "chmod +t " +
                             shell);
    }
    if (!writable_by_others || !Has(mode, fs::perms::others_exec)) {
        weaknesses.push_back(named +
                             ": ученики не могут добавлять в неё файлы, и результаты будут ждать "
                             "у них. Исправьте: sudo chmod o+wx " +
                             shell);
    }
    if (!Has(mode, fs::perms::set_gid)) {
        weaknesses.push_back(named +
                             ": нет флага set-group-ID — файлы учеников получат группу ученика, и "
                             "учителя не смогут их читать. Исправьте: sudo chgrp учителя " +
                             shell + " && sudo chmod g+s " + shell);
    }
    // Files written readable by everyone (by an earlier version of the program).
    int readable = 0;
    for (const ResultsFileRead& file : ReadResultsFolder(folder).Files) {
        if (Has(fs::status(HostPath(file.Path), error).permissions(), fs::perms::others_read)) ++readable;
    }
    if (readable > 0) {
        weaknesses.push_back(named + ": файлов, которые читает каждый, — " +
                             std::to_string(readable) + ". Исправьте: sudo chmod o-r " + shell +
                             "/*.json");
    }
    return weaknesses;
}

}  // namespace vertunya::course_tool
