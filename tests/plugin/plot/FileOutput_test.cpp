// The output file of a plot job: where it goes, and that only a finished job
// leaves one.
#include "PlotJob_fixture.h"
#include "core/ErrorAlert.h"
#include "core/ErrorCodes.h"
#include "core/Language.h"
#include "plot/FileOutput.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "ports/PortTicks.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Jobs in these tests take their path from an answer queued with queueFileDialog(), which one open
// uses up. Counting a folder's entries afterwards shows whether a job left something beside its
// output.
class FileOutputTest : public PlotJobFixture {
  protected:
    size_t FilesIn(const std::filesystem::path& folder) {
        // Counts one level deep, with subfolders and links as one entry each. A folder that does
        // not exist makes the iterator throw, which fails the test.
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
        return n;
    }
};

TEST_F(FileOutputTest, ChosenFileAppearsWhenTheJobFinishes) {
    const std::filesystem::path folder = home_->path() / "out";
    // The folder has to exist before the open; FailuresOfOpening shows that a missing one is an
    // error and is not created.
    std::filesystem::create_directories(folder);
    const std::filesystem::path out = folder / "QVCommand.dat";
    host_->queueFileDialog(out.string());
    ASSERT_EQ(OpenFileOutFile(nullptr), 0);
    EXPECT_EQ(WriteFileOutFile(4, "IN;\n"), 0);
    // Bytes that were accepted must not show under the chosen name before the close, so nobody can
    // pick up half a job.
    EXPECT_FALSE(std::filesystem::exists(out));
    ASSERT_EQ(CloseFileOutFile(), 0);
    EXPECT_EQ(ReadFile(out), "IN;\n");
    // One entry means that whatever was used during the writing is gone once the close returns.
    EXPECT_EQ(FilesIn(folder), 1u);
    // The close ended the job, so a further write has nowhere to go and is refused with a code of
    // its own.
    EXPECT_EQ(WriteFileOutFile(1, "x"), 28682);
}

// A job of many megabytes in pieces of every size is sent to disk while it is
// written: the file is still every byte in order, also for the job after it.
TEST_F(FileOutputTest, LargeJobsInPiecesAreWrittenWhole) {
    const std::filesystem::path out = home_->path() / "QVCommand.dat";
    // The larger job comes first. The 3 MiB job then goes over a 9 MiB file, and old bytes left
    // behind its end would fail the comparison.
    for (const size_t total : {size_t{9} << 20, size_t{3} << 20}) {
        SCOPED_TRACE(total);
        std::string job(total, '\0');
        // Offsets 0, 1 and 2 give A, H and O. The term i / 4093 moves the pattern on by one letter
        // every 4093 bytes; without it the text would repeat every 26 bytes, and a lost or swapped
        // stretch of such a length could pass unseen.
        for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<char>('A' + (i * 7 + i / 4093) % 26);
        host_->queueFileDialog(out.string());
        ASSERT_EQ(OpenFileOutFile(nullptr), 0);
        // Pieces grow as 1, 4, 13, 40, 121 and so on. The remainder wraps the growth, so a piece
        // is at most 1,000,003 bytes, and small and large ones alternate through the job.
        for (size_t at = 0, piece = 1; at < job.size(); at += piece, piece = piece * 3 % 1'000'003 + 1) {
            // The last piece is cut to what is left, which keeps the read inside the string and
            // ends the loop exactly at its size.
            piece = std::min(piece, job.size() - at);
            ASSERT_EQ(WriteFileOutFile(static_cast<int64_t>(piece), job.data() + at), 0);
        }
        ASSERT_EQ(CloseFileOutFile(), 0);
        // EXPECT_EQ would print both strings on a failure, which here means megabytes of output.
        EXPECT_TRUE(ReadFile(out) == job);
    }
}

TEST_F(FileOutputTest, AbortedJobKeepsTheOldFile) {
    const std::filesystem::path out = home_->path() / "QVCommand.dat";
    // The unnamed stream is destroyed at the end of this statement, so "old" is on file before the
    // job opens.
    std::ofstream(out) << "old";
    host_->queueFileDialog(out.string());
    ASSERT_EQ(OpenFileOutFile(nullptr), 0);
    EXPECT_EQ(WriteFileOutFile(3, "new"), 0);
    // The abort takes the place of the close: the three bytes written are dropped and the earlier
    // file is not replaced.
    AbortFileOutFile();
    EXPECT_EQ(ReadFile(out), "old");
    // A leftover is recognised by a name that contains the output's name without being equal to
    // it. Other entries of the folder are passed over.
    for (const auto& e : std::filesystem::directory_iterator(home_->path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "QVCommand.dat" || name.find("QVCommand.dat") == std::string::npos) << e.path();
    }
}

TEST_F(FileOutputTest, FailuresOfOpening) {
    // No folder of that name: nothing is created anywhere.
    host_->queueFileDialog((home_->path() / "missing" / "o.dat").string());
    EXPECT_EQ(OpenFileOutFile(nullptr), kQVFileWriteErr);
    EXPECT_FALSE(std::filesystem::exists(home_->path() / "missing"));
    // A failed open leaves no job behind, so the caller has nothing to close or abort. It also
    // used up the queued answer, which is why the next open finds the dialog without one.
    EXPECT_FALSE(IsFileOutOpen());
    // The save dialog cancelled.
    EXPECT_EQ(OpenFileOutFile(nullptr), 28679);
}

// One job into `out`: open, write `text`, close; the first failing step's code.
int32_t WriteJob(const std::string& text) {
    // A failed open returns without an abort, since no job is open then.
    if (int32_t e = OpenFileOutFile(nullptr)) return e;
    // A failed write leaves the job to be ended here, and the write's own code is kept for the
    // caller. The code of the close is passed on too, because a job can still fail at that last
    // step.
    if (int32_t e = WriteFileOutFile(static_cast<int64_t>(text.size()), text.data())) {
        AbortFileOutFile();
        return e;
    }
    return CloseFileOutFile();
}

// A Linux name is bytes: whatever the save dialog names is written under
// exactly that name, also where the plug-in's own encoding has no such letters
// and where the name is as long as the file system allows.
TEST_F(FileOutputTest, ChosenNameIsWrittenAsItsBytes) {
    struct Case {
        const char* name;
        std::string file;
    };
    // In the last case 251 letters and ".plt" make 255 bytes. A working file named by adding to
    // the output's name would be too long for the folder, so this case fails if the name is built
    // that way.
    const Case cases[] = {
        {"Latin-1 bytes, not UTF-8", "caf\xe9.plt"},
        {"UTF-8 outside the system encoding", "\xe6\x97\xa5\xe6\x9c\xac.plt"},
        {"plain", "plain.plt"},
        {"255 bytes, the file system's limit", std::string(251, 'n') + ".plt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = home_->path() / "names";
        // Each case starts from an empty folder, so the count of one below speaks for that case
        // alone.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path out = folder / c.file;
        host_->queueFileDialog(out.string());
        ASSERT_EQ(WriteJob("IN;\n"), 0);
        EXPECT_EQ(ReadFile(out), "IN;\n");
        EXPECT_EQ(FilesIn(folder), 1u);
    }
}

TEST_F(FileOutputTest, ReadOnlyFileIsAFailedJobAndStaysWhole) {
    // Permission bits do not hold root back, so the check goes through HoldsUnprivileged(). Both
    // folders are opened to everybody, which leaves the file's own mode 0444 as the obstacle.
    std::filesystem::permissions(home_->path(), std::filesystem::perms::all);
    const std::filesystem::path folder = home_->path() / "shared";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::all);  // anyone may make files here
    const std::filesystem::path out = folder / "ro.dat";
    std::ofstream(out) << "protected";
    ::chmod(out.c_str(), 0444);
    host_->queueFileDialog(out.string());
    // A rename needs write permission on the folder, not on the file it replaces. In this open
    // folder it would succeed over a read-only file, so the job has to respect the file's mode
    // itself.
    EXPECT_TRUE(trvtest::HoldsUnprivileged(
        [&] { return WriteJob("IN;\n") == kQVFileWriteErr && ReadFile(out) == "protected" && FilesIn(folder) == 1; }));
    // The mode is compared as well as the text, since a file put in the old one's place could show
    // by its permissions.
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// A plot file that cannot be written is named in the alert with the reason,
// in the words of the language file.
TEST_F(FileOutputTest, FailedWriteSaysWhichFileAndWhy) {
    std::vector<LanguageEntry> english;
    ASSERT_EQ(ReadLanguageFile((std::string(TRV_DATA_DIR) + "/plugin/Language/MacEnglish.tfd").c_str(), true, english),
              0);
    // The alert takes its words from this table, so it must be set before the first alert is
    // built; the test frees it at its end.
    ASSERT_EQ(SetLanguageTable(english), 0);
    // The error code is all that is passed in. File name and reason therefore come from state the
    // failed job left, and the text has to be read before another job runs.
    const auto shown = [] {
        char text[1024];
        ErrorAlertText(kQVFileWriteErr, text, sizeof text);
        return std::string(text);
    };
    const auto says = [](const std::filesystem::path& file, const char* reason) {
        return "The plot data could not be written to \"" + file.string() + "\": " + reason;
    };
    std::filesystem::permissions(home_->path(), std::filesystem::perms::all);
    const std::filesystem::path folder = home_->path() / "why";
    std::filesystem::create_directories(folder / "taken" / "inside");
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    // 64 KiB is four times the 16 KiB limit used further down, so the job is sure to run into it.
    const std::string job(64 * 1024, 'x');
    // The cases differ in where the path fails: no folder to write in, a device that opens but
    // answers writes with "no space left" (Linux's /dev/full), and a name already held by a
    // folder.
    const struct {
        const char* name;
        std::filesystem::path file;
        const char* reason;
    } cases[] = {
        {"no such folder", folder / "none" / "o.dat", "its folder does not exist."},
        {"a full disk", "/dev/full", "the disk is full."},
        {"a folder of that name", folder / "taken", "a folder has that name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_->queueFileDialog(c.file.string());
        // The three causes share one code, so the alert text is what tells them apart.
        EXPECT_EQ(WriteJob(job), kQVFileWriteErr);
        EXPECT_EQ(shown(), says(c.file, c.reason));
    }
    const std::filesystem::path big = folder / "big.dat";
    // Chosen in the child, which alone takes the answer.
    EXPECT_TRUE(trvtest::HoldsWithFileSizeLimit(16 * 1024, [&] {
        host_->queueFileDialog(big.string());
        // The left side of && runs first: the job must have failed before shown() reads what it
        // left, and both happen in the same process.
        return WriteJob(job) == kQVFileWriteErr &&
               shown() == says(big, "the file would be larger than the system allows.");
    }));
    // With mode 0555 the folder can be read and entered, but no file can be made in it. Here the
    // folder refuses, unlike the read-only file tested above.
    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    EXPECT_TRUE(trvtest::HoldsUnprivileged([&] {
        host_->queueFileDialog((locked / "o.dat").string());
        return WriteJob(job) == kQVFileWriteErr &&
               shown() == says(locked / "o.dat", "you do not have permission to write there.");
    }));
    FreeLanguageTable();
}

// What a user reads when the disk is full, in either language: "Plot to
// File..." of the sign, answered as a user answers it, into /dev/full.
TEST(FileOutputArtHost, FullDiskIsNamedInTheAlertInBothLanguages) {
    const struct {
        const char* language;
        const char* alert;
    } cases[] = {
        {"en", "error: The plot data could not be written to \"/dev/full\": the disk is full."},
        {"ja", "error: プロットデータを「/dev/full」に書き込めませんでした: ディスクの空き容量がありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // A new folder for each language keeps the first run's alert from being read as the
        // second's.
        trvtest::TempDir dir;
        const std::filesystem::path home = dir.path() / "home", alerts = dir.path() / "alerts.txt";
        std::filesystem::create_directories(home / "tmp");
        // The command passes through the shell, so paths stand in single quotes, and so does the
        // Command preference, whose < and > would otherwise be taken as redirections. HOME and
        // TMPDIR point into the test's folder to keep the user's own files out of the run.
        const std::string run = "HOME='" + home.string() + "' TMPDIR='" + (home / "tmp").string() + "' '" +
                                (std::filesystem::path(TRV_BINARY_DIR) / "bin" / "arthost").string() +
                                "' --host-version 29 --language " + c.language +
                                " --pref Setup=true --pref VersionNumber=string:5.10 --pref OpenPath=false"
                                " --pref LineWidth=false --pref OtherCheck=false --pref 'Command=<ZRL-IIc>'"
                                " --open '" +
                                std::string(TRV_SOURCE_DIR) + "/examples/sign.svg' --answers '" + TRV_SOURCE_DIR +
                                "/examples/sign-plot.json' --file-dialog /dev/full --menu 'Trevani Plot' --alerts '" +
                                alerts.string() + "' >'" + (dir.path() / "run.log").string() + "' 2>&1";
        // The exit status is not looked at; the alert file is the evidence, and the log is printed
        // when it differs. The comparison is for the whole file, so a second alert would fail it
        // too.
        std::system(run.c_str());
        EXPECT_EQ(trvtest::ReadFile(alerts), std::string(c.alert) + "\n") << trvtest::ReadFile(dir.path() / "run.log");
    }
}

TEST_F(FileOutputTest, LinkIsFollowedAndItsTargetWritten) {
    const std::filesystem::path folder = home_->path() / "links";
    std::filesystem::create_directories(folder / "real");
    std::ofstream(folder / "real" / "job.dat") << "old";
    ::chmod((folder / "real" / "job.dat").c_str(), 0640);
    // Link targets are relative, so they resolve from the folder of the link and not from the
    // working directory.
    std::filesystem::create_symlink("real/job.dat", folder / "out.dat");
    // The target real/new.dat does not exist yet; the job has to create it through the link.
    std::filesystem::create_symlink("real/new.dat", folder / "dangling.dat");
    host_->queueFileDialog((folder / "out.dat").string());
    ASSERT_EQ(WriteJob("IN;\n"), 0);
    host_->queueFileDialog((folder / "dangling.dat").string());
    ASSERT_EQ(WriteJob("PU;\n"), 0);
    // A rename straight onto the link's path would put a regular file in place of the link, and
    // the target would keep its old text.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "out.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.dat"));
    EXPECT_EQ(ReadFile(folder / "real" / "job.dat"), "IN;\n");
    EXPECT_EQ(ReadFile(folder / "real" / "new.dat"), "PU;\n");
    struct stat st {};
    ASSERT_EQ(::stat((folder / "real" / "job.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its mode
    // The two are job.dat and new.dat, so nothing else stays in the target's folder either.
    EXPECT_EQ(FilesIn(folder / "real"), 2u);
}

TEST_F(FileOutputTest, FifoIsWrittenDirectly) {
    const std::filesystem::path fifo = home_->path() / "port";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader thread alone touches this string until join(), after which the test reads it; no
    // lock is needed.
    std::string received;
    // Opened without waiting for a writer; reads until the writer has come and gone (10 s at most).
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // The reading end must be open before the job starts, as a FIFO without a reader blocks a
    // writer's open or refuses it.
    ASSERT_GE(fd, 0);
    std::thread reader([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char buffer[256];
        while (std::chrono::steady_clock::now() < deadline) {
            // Zero means that no writer is connected: before the first bytes the writer is still
            // to come, after them it has gone. A negative result, as with a writer that is
            // connected but silent, leads to another try after 5 ms.
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) received.append(buffer, static_cast<size_t>(n));
            else if (n == 0 && !received.empty()) break;
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(fd);
    });
    host_->queueFileDialog(fifo.string());
    // An ASSERT would return past the join on a failure, and destroying a thread that is still
    // joinable ends the whole program.
    EXPECT_EQ(WriteJob("IN;PU0,0;\n"), 0);
    reader.join();
    EXPECT_EQ(received, "IN;PU0,0;\n");
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    // A FIFO still stands here, so the job wrote into it and did not rename a regular file over
    // it.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    for (const auto& e : std::filesystem::directory_iterator(home_->path()))
        EXPECT_NE(e.path().filename().string().rfind("port.", 0), 0u) << e.path();
}

TEST_F(FileOutputTest, FifoWithoutAReaderEndsTheJob) {
    const std::filesystem::path fifo = home_->path() / "port";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SetTickSpeedup(10);  // the 5-second wait lasts 500 ms
    struct Case {
        const char* name;
        bool cancel;
        int32_t code;
    } cases[] = {
        {"waits out its time", false, kQVTimeoutErr},
        {"cancelled", true, kQVUserCanceledErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->setCancelRequested(c.cancel);
        // Each open takes one answer, so the path is queued again for every case.
        host_->queueFileDialog(fifo.string());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(OpenFileOutFile(nullptr), c.code);
        // Ten times the wait: a blocking open() would never return.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(IsFileOutOpen());
    }
    // The cancel request and the tick speed outlast the loop, so both are put back.
    host_->setCancelRequested(false);
    SetTickSpeedup(1);
    for (const auto& e : std::filesystem::directory_iterator(home_->path()))
        EXPECT_NE(e.path().filename().string().rfind("port.", 0), 0u) << e.path();
}

// A folder where the file should go: the rename fails for real.
TEST_F(FileOutputTest, FailedRenameIsAFailedJobAndLeavesNothing) {
    const std::filesystem::path folder = home_->path() / "out";
    // The inner folder makes QVCommand.dat a folder with content, which a file cannot replace; it
    // also shows later that nothing in it was removed.
    std::filesystem::create_directories(folder / "QVCommand.dat" / "inside");
    host_->queueFileDialog((folder / "QVCommand.dat").string());
    EXPECT_EQ(WriteJob("IN;\n"), kQVFileWriteErr);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "QVCommand.dat" / "inside"));
    EXPECT_EQ(FilesIn(folder), 1u);
    EXPECT_FALSE(IsFileOutOpen());
}

// The file system refuses the bytes part way (a file-size limit): the job
// fails and the previous output stays whole.
TEST_F(FileOutputTest, FailedWriteIsAFailedJobAndKeepsTheOldFile) {
    const std::filesystem::path folder = home_->path() / "out";
    std::filesystem::create_directories(folder);
    const std::filesystem::path out = folder / "QVCommand.dat";
    // The old file's 3000 bytes are below the limit and the job's 65,536 above it, so a partly
    // written output could not be mistaken for the old one.
    const std::string old(3000, 'o');
    std::ofstream(out) << old;
    host_->queueFileDialog(out.string());
    const std::string job(64 * 1024, 'x');
    EXPECT_TRUE(trvtest::HoldsWithFileSizeLimit(
        16 * 1024, [&] { return WriteJob(job) == kQVFileWriteErr && ReadFile(out) == old && FilesIn(folder) == 1; }));
    EXPECT_EQ(ReadFile(out), old);
}

TEST_F(FileOutputTest, PreviewGoesToTheTemporaryFolder) {
    // No dialog answer is queued: the preview flag alone decides the path. Without it this open
    // would end like a cancelled dialog.
    gPlotJob.CutPreview = true;
    ASSERT_EQ(OpenFileOutFile(nullptr), 0);
    EXPECT_EQ(WriteFileOutFile(2, "PU"), 0);
    ASSERT_EQ(CloseFileOutFile(), 0);
    const std::filesystem::path preview = TempFolder() / "TrevaniPreviewSpool.tmp";
    EXPECT_EQ(std::filesystem::path(gPlotJob.OutputPath), preview);
    EXPECT_EQ(ReadFile(preview), "PU");
}

TEST_F(FileOutputTest, IdCutPathOnlyOnModelsWithIdCutAndOnlyOnce) {
    const std::filesystem::path idcut = home_->path() / "job.tvrzrl";
    const std::filesystem::path chosen = home_->path() / "chosen.dat";
    // The path is accepted although the model has no ID cut; that is looked at when the job opens.
    ASSERT_EQ(SetOutputCutCmdFilePath(idcut.c_str()), 0);
    host_->queueFileDialog(chosen.string());
    ASSERT_EQ(OpenFileOutFile(nullptr), 0);  // no ID cut on this model: the dialog
    ASSERT_EQ(CloseFileOutFile(), 0);
    EXPECT_TRUE(std::filesystem::exists(chosen));

    // From here no dialog answer is queued, so the open can succeed only through the ID cut path.
    g->Model.Function.IDCut = true;
    ASSERT_EQ(SetOutputCutCmdFilePath(idcut.c_str()), 0);
    ASSERT_EQ(OpenFileOutFile(nullptr), 0);
    ASSERT_EQ(CloseFileOutFile(), 0);
    EXPECT_TRUE(std::filesystem::exists(idcut));
    // The job used up the path. If it stayed, the next job would silently write over the same
    // file.
    EXPECT_STREQ(GetOutputCutCmdFilePath(), "");
    // The next job asks again.
    EXPECT_EQ(OpenFileOutFile(nullptr), 28679);
}

TEST_F(FileOutputTest, OverlongIdCutPathIsRefusedNotCut) {
    // Shortening the path to fit would name a different file, so the call fails and the stored
    // path stays empty.
    const std::string longPath(2000, 'a');
    EXPECT_EQ(SetOutputCutCmdFilePath(longPath.c_str()), 28682);
    EXPECT_STREQ(GetOutputCutCmdFilePath(), "");
}

}  // namespace
