#include "lessons/results_store.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/file_io.h"
#include "lessons/pass_machine.h"
#include "lessons/results_folder.h"
#include "support/program_dir.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;
using testing::Codes;
using testing::Machine;
using testing::Names;
using testing::PassesIn;
using testing::ProgramDir;

constexpr TaskOutcome S = TaskOutcome::Solved;
constexpr TaskOutcome F = TaskOutcome::NotSolved;

// The users of a classroom: the teacher, two pupils, the teachers' and the pupils' groups.
constexpr uid_t kTeacher = 60000;
constexpr uid_t kPupilA = 60001;
constexpr uid_t kPupilB = 60002;
constexpr gid_t kTeachers = 60000;
constexpr gid_t kPupils = 60100;

// A pupil's program in a process of its own under the pupil's user, doing one step at a
// time when told, so that two pupils' passes can be interleaved. Needs the tests to run as
// root; see SkipUnlessRoot.
class PupilProcess {
  public:
    using Step = std::function<bool()>;

    PupilProcess(uid_t uid, std::vector<Step> steps, gid_t group = kPupils) {
        int to_child[2];
        int to_parent[2];
        if (::pipe(to_child) != 0 || ::pipe(to_parent) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(to_child[1]);
            ::close(to_parent[0]);
            const gid_t groups[] = {group};
            bool ok = ::setgroups(1, groups) == 0 && ::setgid(group) == 0 && ::setuid(uid) == 0;
            for (const Step& step : steps) {
                char go = 0;
                if (::read(to_child[0], &go, 1) != 1) break;
                const char done = ok && step() ? 1 : 0;
                if (::write(to_parent[1], &done, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(to_child[0]);
        ::close(to_parent[1]);
        command_ = to_child[1];
        answer_ = to_parent[0];
    }
    ~PupilProcess() {
        if (command_ >= 0) ::close(command_);
        if (answer_ >= 0) ::close(answer_);
        int status = 0;
        if (child_ > 0) ::waitpid(child_, &status, 0);
    }

    // Does the next step; true when it held.
    bool Next() {
        const char go = 1;
        char done = 0;
        return ::write(command_, &go, 1) == 1 && ::read(answer_, &done, 1) == 1 && done == 1;
    }

  private:
    pid_t child_ = -1;
    int command_ = -1;
    int answer_ = -1;
};

#define SKIP_UNLESS_ROOT() \
    if (::geteuid() != 0) GTEST_SKIP() << "two users need the tests to run as root"

void Own(const fs::path& path, uid_t uid, gid_t gid, mode_t mode) {
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

struct FileFacts {
    uid_t Owner;
    gid_t Group;
    mode_t Mode;
};
FileFacts FactsOf(const fs::path& path) {
    struct stat file {};
    EXPECT_EQ(::lstat(path.c_str(), &file), 0) << path;
    return {file.st_uid, file.st_gid, static_cast<mode_t>(file.st_mode & 07777)};
}

// A classroom: the shared folder, each pupil's home with the results folder inside.
struct Classroom {
    ProgramDir root;
    fs::path shared = fs::path(root.Path()) / "shared";
    fs::path home_a = fs::path(root.Path()) / "home-a";
    fs::path home_b = fs::path(root.Path()) / "home-b";

    explicit Classroom(mode_t shared_mode) {
        fs::create_directories(shared);
        fs::create_directories(home_a);
        fs::create_directories(home_b);
        Own(shared, kTeacher, kTeachers, shared_mode);
        Own(home_a, kPupilA, kPupils, 0700);
        Own(home_b, kPupilB, kPupils, 0700);
    }
    ResultsFolders For(const fs::path& home) const {
        return {(home / "results").string(), shared.string()};
    }
};

// What a classmate plants at a pupil's pass name in a folder that everyone may write into
// and that has no sticky bit: the pupil's next write neither goes through it nor removes it,
// and the pass goes on under a new name with every outcome.
TEST(SharedResultsFolder, APlantedNameIsNeitherWrittenThroughNorReplaced) {
    SKIP_UNLESS_ROOT();
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link to the pupil's own file" : "a classmate's own file");
        Classroom room(0777);
        const fs::path bashrc = room.home_a / ".bashrc";
        ASSERT_EQ(WriteFileReplacing(bashrc.string(), "export PS1='$ '\n"), SaveResult::Saved);
        Own(bashrc, kPupilA, kPupils, 0644);
        std::unique_ptr<Machine> a;
        std::string first_name;
        PupilProcess pupil_a(kPupilA, {[&] {
                                           a = std::make_unique<Machine>(room.For(room.home_a),
                                                                         "pc-01", "Иванов", "Пётр");
                                           a->StartLevel(1, 4, 1.5);
                                           a->Outcome(F, 30);
                                           return fs::exists(a->File(room.shared));
                                       },
                                       [&] {
                                           first_name = a->results.FileName();
                                           a->Outcome(S, 30);
                                           // The pass goes by another name now, and nothing waits.
                                           return a->results.FileName() != first_name &&
                                                  !a->store.SomethingWaits();
                                       }});
        ASSERT_TRUE(pupil_a.Next());
        const fs::path planted = room.shared / Names(room.shared).at(0);
        PupilProcess pupil_b(kPupilB, {[&] {
                                 fs::remove(planted);
                                 if (link) {
                                     fs::create_symlink(bashrc, planted);
                                     return true;
                                 }
                                 return WriteFileReplacing(planted.string(), "мой файл") ==
                                        SaveResult::Saved;
                             }});
        ASSERT_TRUE(pupil_b.Next());
        ASSERT_TRUE(pupil_a.Next());
        EXPECT_EQ(*ReadFileBytes(bashrc.string()), "export PS1='$ '\n");
        EXPECT_EQ(fs::is_symlink(planted), link);
        if (!link) {
            EXPECT_EQ(*ReadFileBytes(planted.string()), "мой файл");
        }
        const std::vector<PassRecord> passes = PassesIn(room.shared);
        ASSERT_EQ(passes.size(), 1u);
        EXPECT_EQ(Codes(passes[0]), (std::vector<int>{-1, 1, 0, 0}));
        EXPECT_EQ(Names(room.shared).size(), 2u);  // the planted name and the pass
    }
}

// The recommended folder: owner the teacher, group the teachers, set-group-ID and sticky,
// pupils may only add. Each pupil's file is the pupil's, readable by the teachers' group
// only; a classmate can neither list the folder, read, remove nor replace it.
TEST(SharedResultsFolder, InTheRecommendedFolderPupilsOnlyAddAndTheTeacherReadsAll) {
    SKIP_UNLESS_ROOT();
    Classroom room(03773);
    std::unique_ptr<Machine> a;
    std::unique_ptr<Machine> b;
    PupilProcess pupil_a(kPupilA, {[&] {
                             a = std::make_unique<Machine>(room.For(room.home_a), "pc-01", "Иванов",
                                                           "Пётр");
                             a->StartLevel(1, 3, 1.0);
                             a->Outcome(S, 20);
                             return !a->store.SomethingWaits();
                         }});
    ASSERT_TRUE(pupil_a.Next());
    const std::vector<std::string> names = Names(room.shared);
    ASSERT_EQ(names.size(), 1u);
    const fs::path file_a = room.shared / names[0];
    const FileFacts facts = FactsOf(file_a);
    EXPECT_EQ(facts.Owner, kPupilA);
    EXPECT_EQ(facts.Group, kTeachers);
    EXPECT_EQ(facts.Mode, 0640u);
    // The pupil's own copy at home is the pupil's alone.
    EXPECT_EQ(FactsOf(room.home_a / "results").Mode, 0700u);

    const std::string taken_as = (room.shared / ("x" + names[0])).string();
    PupilProcess pupil_b(
        kPupilB, {[&] {
            b = std::make_unique<Machine>(room.For(room.home_b), "pc-02", "Сидорова", "Анна");
            b->StartLevel(1, 3, 1.0);
            b->Outcome(F, 20);
            std::error_code error;
            const bool listed =
                fs::directory_iterator(room.shared, error) != fs::directory_iterator();
            const bool read = ReadFileBytes(file_a.string()).has_value();
            const bool removed = ::unlink(file_a.c_str()) == 0;
            const bool renamed = ::rename(file_a.c_str(), taken_as.c_str()) == 0;
            const bool replaced = ::rename(b->File(room.shared).c_str(), file_a.c_str()) == 0;
            return !b->store.SomethingWaits() && !listed && !read && !removed && !renamed &&
                   !replaced;
        }});
    EXPECT_TRUE(pupil_b.Next());

    // The teacher reads both, and only those.
    std::vector<PassRecord> passes;
    PupilProcess teacher(kTeacher, {[&] {
                             passes = PassesIn(room.shared);
                             return passes.size() == 2 && Codes(passes[0]) != Codes(passes[1]);
                         }},
                         kTeachers);
    EXPECT_TRUE(teacher.Next());
}

// The waiting folder is used only when it is the pupil's own folder, not a link: a link to
// the shared folder would have the program remove the pupil's delivered file through it.
TEST(SharedResultsFolder, AWaitingFolderThatIsALinkOrAClassmatesIsNeverUsed) {
    SKIP_UNLESS_ROOT();
    Classroom room(0777);
    fs::create_directories(room.home_a / "results");
    Own(room.home_a / "results", kPupilA, kPupils, 0700);
    fs::create_symlink(room.shared, room.home_a / "results" / "waiting");
    fs::create_directories(room.home_b / "results" / "waiting");
    Own(room.home_b / "results", kPupilB, kPupils, 0700);
    Own(room.home_b / "results" / "waiting", kPupilA, kPupils, 0700);
    const fs::path away = fs::path(room.root.Path()) / "away";
    std::unique_ptr<Machine> a;
    PupilProcess pupil_a(
        kPupilA, {[&] {
            a = std::make_unique<Machine>(room.For(room.home_a), "pc-01", "Иванов", "Пётр");
            a->StartLevel(1, 3, 1.0);
            a->Outcome(S, 20);
            a->Outcome(F, 20);
            return a->store.DeliverWaiting() == 0 && PassesIn(room.shared).size() == 1;
        }});
    EXPECT_TRUE(pupil_a.Next());
    const std::vector<PassRecord> passes = PassesIn(room.shared);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(Codes(passes[0]), (std::vector<int>{1, -1, 0}));
    EXPECT_TRUE(fs::is_symlink(room.home_a / "results" / "waiting"));

    // Pupil B's waiting folder belongs to A: B's file that cannot reach a missing shared
    // folder is not put there, and what A keeps there is not delivered by B.
    ASSERT_EQ(WriteFileReplacing(
                  (room.home_b / "results" / "waiting" / "2026-12-21_08-00-00_pc-09_00000001.json")
                      .string(),
                  PassRecordToJson(passes[0])),
              SaveResult::Saved);
    PupilProcess pupil_b(kPupilB, {[&] {
                             Machine b({(room.home_b / "results").string(), away.string()}, "pc-02",
                                       "Сидорова", "Анна");
                             b.StartLevel(1, 3, 1.0);
                             b.Outcome(S, 20);
                             return b.store.DeliverWaiting() == 0;
                         }});
    EXPECT_TRUE(pupil_b.Next());
    EXPECT_EQ(Names(room.home_b / "results" / "waiting"),
              std::vector<std::string>{"2026-12-21_08-00-00_pc-09_00000001.json"});
}

// Folders of the pupil's own that an earlier version left writable by the group (a umask
// of 002) are closed and used; the file waits there.
TEST(SharedResultsFolder, ThePupilsOwnOpenFoldersAreClosedAndUsed) {
    ProgramDir root;
    const fs::path home = fs::path(root.Path()) / "results";
    fs::create_directories(home / "waiting");
    fs::permissions(home, fs::perms(0775));
    fs::permissions(home / "waiting", fs::perms(0777));
    Machine m({home.string(), root.Path() + "/away"}, "pc-05", "Орлов", "Олег");
    m.StartLevel(1, 3, 1.0);
    EXPECT_EQ(Names(home / "waiting"), std::vector<std::string>{m.results.FileName()});
    EXPECT_EQ(FactsOf(home).Mode, 0755u);
    EXPECT_EQ(FactsOf(home / "waiting").Mode, 0755u);
}

// A school account's file-size limit: the write fails as on a full disk, the program goes
// on, the file that was there stays whole and no side file is left; once the limit is
// lifted the next outcome arrives.
TEST(SharedResultsFolder, AFileSizeLimitDuringAPassLeavesTheOldFileAndNoSideFile) {
    ProgramDir root;
    const fs::path shared = fs::path(root.Path()) / "shared";
    fs::create_directories(shared);
    Machine m({root.Path() + "/home", shared.string()}, "pc-03", "Петров", "Иван");
    m.StartLevel(1, 4, 1.0);
    m.Outcome(S, 20);
    const std::string before = *ReadFileBytes(m.File(shared).string());
    IgnoreFileSizeSignal();
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    m.Outcome(F, 20);
    m.Outcome(F, 20);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(*ReadFileBytes(m.File(shared).string()), before);
    EXPECT_EQ(Names(shared), std::vector<std::string>{m.results.FileName()});
    EXPECT_TRUE(Names(m.store.WaitingFolder()).empty());

    m.Outcome(S, 20);
    const std::vector<PassRecord> passes = PassesIn(shared);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(Codes(passes[0]), (std::vector<int>{1, -1, -1, 1}));
}

// A folder that cannot be written for a while (read-only, say): the pass waits at home and
// arrives during the same pass as soon as the folder can be written again, marked with the
// time it arrived; a pass of an earlier run that waited goes with it.
TEST(SharedResultsFolder, AWaitingPassArrivesDuringTheSamePassOnceTheFolderIsBack) {
    ProgramDir root;
    const fs::path shared = fs::path(root.Path()) / "shared";
    const fs::path home = fs::path(root.Path()) / "home";
    fs::create_directories(shared);
    fs::create_directories(home);
    const bool as_pupil = ::geteuid() == 0;
    if (as_pupil) {
        Own(shared, kPupilA, kPupils, 0755);
        Own(home, kPupilA, kPupils, 0700);
    }
    std::unique_ptr<Machine> earlier;
    std::unique_ptr<Machine> m;
    std::vector<PupilProcess::Step> steps = {
        [&] {
            // An earlier run of the program, whose file could not be delivered.
            fs::permissions(shared, fs::perms(0555));
            earlier = std::make_unique<Machine>(
                ResultsFolders{(home / "results").string(), shared.string()}, "pc-04", "Орлова",
                "Мария");
            earlier->StartLevel(1, 3, 1.0);
            earlier->Outcome(S, 10);
            earlier.reset();
            m = std::make_unique<Machine>(
                ResultsFolders{(home / "results").string(), shared.string()}, "pc-04", "Орлов",
                "Олег");
            m->StartLevel(1, 3, 1.0);
            m->Outcome(F, 10);
            return m->store.SomethingWaits() && Names(shared).empty() &&
                   Names(m->store.WaitingFolder()).size() == 2;
        },
        [&] {
            // The folder can be written again; the program's timer delivers at 09:05.
            fs::permissions(shared, fs::perms(0755));
            m->clock.SetTime(9, 5);
            return m->store.DeliverWaiting() == 2 && !m->store.SomethingWaits() &&
                   Names(m->store.WaitingFolder()).empty();
        },
        [&] {
            m->Outcome(S, 10);
            return Names(shared).size() == 2;
        },
    };
    if (as_pupil) {
        PupilProcess pupil(kPupilA, steps);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(pupil.Next()) << "step " << i;
    } else {
        for (std::size_t i = 0; i < steps.size(); ++i) ASSERT_TRUE(steps[i]()) << "step " << i;
    }
    std::vector<PassRecord> passes = PassesIn(shared);
    ASSERT_EQ(passes.size(), 2u);
    std::sort(passes.begin(), passes.end(),
              [](const PassRecord& x, const PassRecord& y) { return x.Surname < y.Surname; });
    // Орлов wrote again after the delivery: his file came in time after all.
    EXPECT_FALSE(passes[0].CameLate);
    EXPECT_EQ(Codes(passes[0]), (std::vector<int>{-1, 1, 0}));
    EXPECT_TRUE(passes[1].CameLate);
    ASSERT_TRUE(passes[1].Delivered);
    EXPECT_EQ(RecordTimeText(*passes[1].Delivered), "2026-12-21T09:05:00");
    for (const std::string& name : Names(shared)) {
        if (::geteuid() == 0) {
            EXPECT_EQ(FactsOf(shared / name).Mode, 0640u) << name;
        }
    }
}

// Side files that a killed save of the pupil left are removed by the pupil's next pass:
// those of programs no longer running and old ones; a classmate's are not touched.
TEST(SharedResultsFolder, TheNextPassRemovesThePupilsStaleSideFilesOnly) {
    ProgramDir root;
    const fs::path shared = fs::path(root.Path()) / "shared";
    fs::create_directories(shared);
    const std::string dead = ".2026-12-21_08-00-00_pc-01_0000000a.json.saving-999999999-1-1~";
    const std::string living =
        ".2026-12-21_08-00-00_pc-01_0000000b.json.saving-" + std::to_string(::getpid()) + "-1-1~";
    const std::string old_living =
        ".2026-12-21_08-00-00_pc-01_0000000c.json.saving-" + std::to_string(::getpid()) + "-2-1~";
    const std::string classmates = ".2026-12-21_08-00-00_pc-02_0000000d.json.saving-999999999-1-1~";
    for (const std::string& name : {dead, living, old_living, classmates}) {
        ASSERT_EQ(WriteFileReplacing((shared / name).string(), "{"), SaveResult::Saved);
    }
    fs::last_write_time(shared / old_living,
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    if (::geteuid() == 0) Own(shared / classmates, kPupilB, kPupils, 0600);
    Machine m({root.Path() + "/home", shared.string()}, "pc-01", "Петров", "Иван");
    m.StartLevel(1, 3, 1.0);
    std::vector<std::string> left = {living, m.results.FileName()};
    if (::geteuid() == 0) left.push_back(classmates);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Names(shared), left);
}

TEST(ResultsFileNames, OnlyThePassesOwnNamesAreResultsFiles) {
    const RecordTime started{2026, 12, 21, 9 * 3600 + 5 * 60 + 3};
    EXPECT_TRUE(IsResultsFileName(PassFileName(started, "pc-07", 0x3f2a9c01)));
    EXPECT_TRUE(IsResultsFileName(PassFileName(started, "Кабинет 12", 0)));
    for (const char* name : {
             ".2026-12-21_09-05-03_pc-07_3f2a9c01.json.saving-12-1-1~",
             ".2026-12-21_09-05-03_pc-07_3f2a9c01.json",
             "2026-12-21_09-05-03_pc-07_3f2a9c01.json~",
             "2026-12-21_09-05-03_pc-07_3f2a9c0.json",
             "2026-12-21_09-05-03_pc-07_3F2A9C01.json",
             "2026-12-21_09-05-03__3f2a9c01.json",
             "2026-12-21_09-05-03_pc.07_3f2a9c01.json",
             "2026-12-21 09-05-03_pc-07_3f2a9c01.json",
             "notes.json",
             "waiting",
         }) {
        EXPECT_FALSE(IsResultsFileName(name)) << name;
    }
}

}  // namespace
}  // namespace vertunya
