/*
 * Checks how algorithm texts travel between the editor and disk, in both directions and when they
 * fail. The fixture gives a test a folder of its own for real files and records the messages told
 * to the user; a full disk or arbitrary input is played by passing in a writer or reader function
 * instead. A load is judged by the editor's lines, current line, procedure names and statistics, a
 * save by its bytes. A failure must return false, be told, and leave the editor or the old file as
 * it was.
 */
#include "editor/algorithm_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>

#include "editor/editing.h"
#include "editor_test_support.h"
#include "support/fakes.h"

namespace vertunya {
namespace {

namespace fs = std::filesystem;
using testing::ExampleText;
using testing::ScriptedMessages;
using testing::ShownMessage;

std::string Fixture(const std::string& name) {
    return std::string(VERTUNYA_TEST_DATA_DIR) + "/" + name;
}

class AlgorithmFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep runs going on at the same time out of each other's
        // folders; clearing the path first removes what an interrupted run with the same id may
        // have left.
        dir_ = fs::temp_directory_path() /
               ("vertunya-algorithm-file-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code overload reports a file system error instead of throwing, so a folder
        // that cannot be removed does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    ScriptedMessages messages_;
};

// The five lines hold 15 + 27 + 27 + 3 + 3 = 75 bytes in Windows-1251, one byte a letter; a
// two-byte line end after each of them, the last included, gives 85.
TEST_F(AlgorithmFileTest, SkeletonOfTheFirstTaskIs85Bytes) {
    const std::string path = PathOf("NoName.txt");
    ASSERT_TRUE(SaveAlgorithmFile(path, MakeSkeleton(1, true), messages_));
    const std::optional<std::string> written = ReadFileBytes(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->size(), 85u);
    EXPECT_EQ(*written, *ReadFileBytes(Fixture("skeleton_first_task.txt")));
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(AlgorithmFileTest, EveryKindOfLineEndLoadsIntoTheSameLines) {
    const std::vector<std::string> expected = ExampleText().lines;
    for (const char* name : {"example_lf.txt", "example_mixed_ends.txt"}) {
        const auto lines = ReadAlgorithmFile(Fixture(name), messages_);
        ASSERT_TRUE(lines) << name;
        EXPECT_EQ(*lines, expected) << name;
    }
    const std::string crlf = AlgorithmFileBytes(expected);
    EXPECT_EQ(AlgorithmFileLines(crlf), expected);
    // A final line end closes the last line and opens no new one, so the bytes as saved give back
    // the expected lines, while one more \r\n adds exactly one empty line.
    EXPECT_EQ(AlgorithmFileLines(crlf + "\r\n"), [&] {
        auto more = expected;
        more.emplace_back();
        return more;
    }());
}

TEST_F(AlgorithmFileTest, ASavedTextLoadsBackByteForByte) {
    ScriptedMessages editor_messages;
    AlgorithmEditor editor(editor_messages);
    editor.NewSkeleton(4, false);
    editor.EnterNewProcedureName(ProcedurePanelMode::Describe, "а"_w);
    editor.InsertComment("\t комментарий  "_w);
    editor.InsertEmptyLine();
    editor.SelectLine(4);
    editor.InsertBranch(Condition::NoWall);
    // The text now has 13 lines: the header and НАЧ at 0 to 3, the branch at 4 to 7, КОН at 8 and
    // the description at 9 to 12, so 13 - 4 = 9 is its head.
    editor.SelectLine(editor.Text().LineCount() - 4);  // the head of "а"
    editor.DeleteProcedure();                          // leaves an empty last line
    ASSERT_EQ(editor.Text().lines.back(), "");

    const std::string path = PathOf("round.txt");
    ASSERT_TRUE(SaveAlgorithmFile(path, editor.Text(), messages_));
    AlgorithmEditor loaded(editor_messages);
    ASSERT_TRUE(LoadAlgorithmFile(path, loaded, messages_));
    EXPECT_EQ(loaded.Text().lines, editor.Text().lines);
    const std::string again = PathOf("again.txt");
    ASSERT_TRUE(SaveAlgorithmFile(again, loaded.Text(), messages_));
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(path));
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(AlgorithmFileTest, LoadingSetsLine4RebuildsNamesAndRecounts) {
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the load; binary mode keeps \n from becoming \r\n on Windows.
        std::ofstream(PathOf("two.txt"), std::ios::binary) << std::string(
            "АЛГОРИТМ ПУТЬ_7\nx\ny\nНАЧ\n    ДЕЛАЙ в\nКОН\nПРОЦЕДУРА а\n"
            "КОНЕЦ ПРОЦЕДУРЫ\nПРОЦЕДУРА б\nКОНЕЦ ПРОЦЕДУРЫ"_w);
        std::ofstream(PathOf("three.txt"), std::ios::binary) << std::string("ШАГ\nШАГ\nШАГ"_w);
    }
    AlgorithmEditor editor(messages_);
    ASSERT_TRUE(LoadAlgorithmFile(PathOf("two.txt"), editor, messages_));
    EXPECT_EQ(editor.Text().current, 4);
    EXPECT_EQ(editor.ProcedureNames(), (ProcedureNameList{std::string("а"_w), std::string("б"_w)}));
    EXPECT_EQ(editor.Statistics().Rows(), StatisticsResultRows({0, 2, 1, 0, 0, 10}));

    ASSERT_TRUE(LoadAlgorithmFile(PathOf("three.txt"), editor, messages_));
    EXPECT_EQ(editor.Text().LineCount(), 3);
    EXPECT_EQ(editor.Text().current, kNoLine);
    EXPECT_TRUE(editor.ProcedureNames().empty());
    EXPECT_EQ(editor.Statistics().Stored(), (StoredStatistics{3, 0, 0, 0}));
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(AlgorithmFileTest, AFailedLoadChangesNothing) {
    AlgorithmEditor editor(messages_);
    editor.NewSkeleton(1, true);
    // Gives the editor a name besides its text, so that a failed load which emptied the list would
    // be noticed.
    editor.EnterNewProcedureName(ProcedurePanelMode::Call, "а"_w);
    const AlgorithmText text = editor.Text();
    const ProcedureNameList names = editor.ProcedureNames();
    const auto rows = editor.Statistics().Rows();
    fs::create_directories(dir_ / "folder.txt");
    for (const std::string& path : {PathOf("missing.txt"), PathOf("folder.txt")}) {
        messages_.shown.clear();
        EXPECT_FALSE(LoadAlgorithmFile(path, editor, messages_));
        EXPECT_EQ(editor.Text(), text);
        EXPECT_EQ(editor.ProcedureNames(), names);
        EXPECT_EQ(editor.Statistics().Rows(), rows);
        const ShownMessage told{MessageIcon::Warning, "Предупреждение",
                                "Не удалось открыть файл с алгоритмом.\rАлгоритм не загружен."};
        EXPECT_EQ(messages_.shown, std::vector<ShownMessage>{told});
    }
}

// A file beyond the byte limit is not read at all, one with more lines than an algorithm
// could have is not loaded; both are told and change nothing.
TEST_F(AlgorithmFileTest, FilesBeyondTheLimitsAreToldAndChangeNothing) {
    AlgorithmEditor editor(messages_);
    editor.NewSkeleton(1, true);
    const AlgorithmText text = editor.Text();
    struct Case {
        std::string bytes;
        std::string told;
    };
    // The first case is a single line and breaks only the byte limit; the second is 10001 empty
    // lines in 10001 bytes, far under 256 KB, and breaks only the line limit.
    const std::vector<Case> cases = {
        {std::string(kAlgorithmFileLimit + 1, 'x'),
         "Файл слишком велик для алгоритма: в нём больше 256 КБ.\rАлгоритм не загружен."},
        {std::string(kAlgorithmLineLimit + 1, '\n'),
         "В файле больше 10000 строк, это не алгоритм.\rАлгоритм не загружен."},
    };
    for (const Case& c : cases) {
        std::ofstream(PathOf("big.txt"), std::ios::binary) << c.bytes;
        messages_.shown.clear();
        EXPECT_FALSE(LoadAlgorithmFile(PathOf("big.txt"), editor, messages_));
        EXPECT_EQ(editor.Text(), text);
        const ShownMessage told{MessageIcon::Warning, "Предупреждение", c.told};
        EXPECT_EQ(messages_.shown, std::vector<ShownMessage>{told});
    }
    // Exactly at both limits the file loads.
    std::string at_limit(kAlgorithmLineLimit - 1, '\n');
    // 9999 line ends make 9999 empty lines, and the x bytes that fill the file to its limit form
    // one more without a line end: 10000 lines.
    at_limit.resize(kAlgorithmFileLimit, 'x');
    std::ofstream(PathOf("big.txt"), std::ios::binary) << at_limit;
    EXPECT_TRUE(LoadAlgorithmFile(PathOf("big.txt"), editor, messages_));
    EXPECT_EQ(editor.Text().LineCount(), static_cast<int>(kAlgorithmLineLimit));
}

TEST_F(AlgorithmFileTest, EveryFailedSaveIsToldAndReported) {
    struct Case {
        SaveResult result;
        std::string message;
    };
    const Case cases[] = {
        {SaveResult::CannotCreate, "Не удалось создать файл для алгоритма.\rАлгоритм не сохранён."},
        {SaveResult::WriteFailed,
         "Не удалось записать алгоритм в файл (возможно, диск заполнен).\r"
         "Алгоритм не сохранён, прежний файл с этим именем не изменён."},
        {SaveResult::IsFolder, "Выбранное имя принадлежит папке.\rАлгоритм не сохранён."},
    };
    for (const Case& c : cases) {
        messages_.shown.clear();
        std::string written;
        // Takes the place of the disk: it copies the bytes it is handed and returns the chosen
        // result, so no x.txt is made and the full 85 bytes can be checked.
        const FileWriter full_disk = [&](const std::string&, std::string_view bytes) {
            written = bytes;
            return c.result;
        };
        EXPECT_FALSE(SaveAlgorithmFile("x.txt", MakeSkeleton(1, true), messages_, full_disk));
        EXPECT_EQ(written.size(), 85u);
        const ShownMessage told{MessageIcon::Warning, "Предупреждение", c.message};
        EXPECT_EQ(messages_.shown, std::vector<ShownMessage>{told});
    }
}

// Windows has no limit on a file's size to play a full disk with; the replacing save's own
// tests hold files open instead.
#ifndef _WIN32
TEST_F(AlgorithmFileTest, AFailedSaveLeavesTheOldFileWhole) {
    const std::string path = PathOf("kept.txt");
    std::ofstream(path, std::ios::binary) << "old\r\n";
    // The new file is written beside the old one first; files that may not grow beyond 16
    // bytes make the write fail as a full disk would, before the old file is touched.
    {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
        // process. The old limit is kept because the limit holds for the whole process and later
        // tests write files too.
        rlimit old_limit{};
        ::getrlimit(RLIMIT_FSIZE, &old_limit);
        rlimit limit = old_limit;
        // Only the soft limit is lowered, since an unprivileged process may raise that again up to
        // the hard one. The skeleton's 85 bytes cannot fit into 16.
        limit.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // An EXPECT, not an ASSERT: a failure here must not leave the function before the limit is
        // restored.
        EXPECT_FALSE(SaveAlgorithmFile(path, MakeSkeleton(1, true), messages_));
        ::setrlimit(RLIMIT_FSIZE, &old_limit);
    }
    EXPECT_EQ(ReadFileBytes(path), "old\r\n");
    ASSERT_EQ(messages_.shown.size(), 1u);
    // One entry means the unfinished new file is gone too, and only kept.txt remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}
#endif

TEST_F(AlgorithmFileTest, SavingOverAFolderIsTold) {
    EXPECT_FALSE(SaveAlgorithmFile(dir_.string(), MakeSkeleton(1, true), messages_));
    EXPECT_EQ(messages_.shown.back().text,
              "Выбранное имя принадлежит папке.\rАлгоритм не сохранён.");
}

TEST(AlgorithmFileBytes, RandomAndTruncatedBytesLoadAndSaveBackIntoTheSameLines) {
    std::mt19937 random(1251);
    std::vector<std::string> inputs;
    const std::string example = AlgorithmFileBytes(ExampleText().lines);
    for (std::size_t n = 0; n <= example.size(); n += 3) inputs.push_back(example.substr(0, n));
    for (int i = 0; i < 300; ++i) {
        // Lengths run from 0 to 63, so an empty file is among the possible inputs.
        std::string bytes(random() % 64, '\0');
        // Line ends and keyword bytes are common, so that short and empty lines occur.
        for (char& b : bytes) {
            const unsigned r = random() % 8;
            b = r == 0 ? '\r' : r == 1 ? '\n' : static_cast<char>(random() % 256);
        }
        inputs.push_back(bytes);
    }
    ScriptedMessages messages;
    AlgorithmEditor editor(messages, 2);
    for (const std::string& bytes : inputs) {
        const FileReader read = [&](const std::string&) {
            return BoundedRead{ReadStatus::Read, bytes};
        };
        ASSERT_TRUE(LoadAlgorithmFile("any.txt", editor, messages, read));
        const auto& lines = editor.Text().lines;
        for (const std::string& line : lines) {
            ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos);
        }
        // Lines are compared rather than bytes, because saving writes one kind of line end
        // whatever kinds the input mixed.
        EXPECT_EQ(AlgorithmFileLines(AlgorithmFileBytes(lines)), lines);
        EXPECT_EQ(editor.ProcedureNames(), CollectProcedureNames(editor.Text()));
        // A few operations on whatever was loaded stay inside its lines.
        editor.SelectLine(static_cast<int>(random() % (lines.size() + 1)));
        // The selection may have asked for one past the last line, and the results are ignored: a
        // refusal is as good as an edit here.
        editor.DeleteConstruct();
        editor.DeleteElse();
        editor.DeleteProcedure();
        editor.InsertBranch(Condition::Wall);
        editor.DeleteLine();
    }
}

}  // namespace
}  // namespace vertunya
