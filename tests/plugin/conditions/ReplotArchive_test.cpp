// The replot archive buttons: export then import gives the same jobs; bad
// archives are refused with the invalid-archive message, write nothing
// outside, and cost no local job; duplicates and eviction on import; delete.
#include "ReplotFixture.h"

#include <sys/stat.h>
#include <zip.h>

namespace {

// Drives the export, import and delete commands for replot jobs through queued dialog answers,
// then judges them by the alerts shown and the files left on disk. MakeZip writes archives entry
// by entry with libzip, so a test can include entries that an export would not produce. Tree
// snapshots taken before and after a command show whether local jobs changed. GoodJob stages a
// valid job outside the model folder and returns its files as entries, which tests use as they
// are, damage or extend.
struct ZipEntry {
    std::string name;
    std::string data;
    uint32_t unixMode = 0;  // 0: as libzip writes it
};

// Writes the entries into a new archive, replacing a file of that name. Entry names must not be
// empty, since the last character is looked at. The ASSERTs need a void function and leave only
// this one, so the calling test goes on after a failure here.
void MakeZip(const fs::path& archive, const std::vector<ZipEntry>& entries) {
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(nullptr, za);
    for (const auto& e : entries) {
        // With 0 as the last argument libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so `entries` must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
        const zip_int64_t index = e.name.back() == '/' ? zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8)
                                                       : zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        // A successful zip_file_add takes over the source. A directory entry has no use for it, so
        // it is still ours to free.
        if (e.name.back() == '/') zip_source_free(src);
        ASSERT_GE(index, 0) << e.name;
        if (e.unixMode) {
            // The Unix mode belongs in the upper 16 bits of the external attributes: S_IFLNK |
            // 0777 is 0xA1FF and is stored as 0xA1FF0000. This is what turns an ordinary entry
            // into a symlink or a fifo.
            ASSERT_EQ(0, zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                          e.unixMode << 16));
        }
    }
    // The archive is written only here; before this call nothing has reached the file.
    ASSERT_EQ(0, zip_close(za));
}

class ReplotArchive : public ReplotFixture {
  protected:
    // The texts of the alerts so far.
    std::vector<std::string> Texts() const {
        // Yes/no questions are recorded like messages and in the order shown, so a test can also
        // tell that a question was not asked.
        std::vector<std::string> out;
        for (const auto& a : host_->alerts()) out.push_back(a.text);
        return out;
    }
    int32_t Export(const fs::path& file) {
        host_->queueFileDialog(file.string());
        return ExportReplotSetting(nullptr);
    }
    int32_t Import(const fs::path& file, bool confirm = true) {
        host_->queueFileDialog(file.string());
        // Both answers are queued up front because the file dialog and the question run inside the
        // one call below.
        host_->queueYesNo(confirm);
        return ImportReplotSetting(nullptr);
    }
    // A valid job's two files, as archive entries below "VR/<job>/".
    std::vector<ZipEntry> GoodJob(const std::string& job, const std::string& fileName) {
        // The staged files stay on disk, so a test can later compare an imported job with them.
        // The order of the returned entries matters: the tests damage the description as entry 0
        // and drop the output setting with pop_back.
        const fs::path staging = dir_ / "staging" / job;
        MakeJob(staging, fileName, "2025-06-01_00:00:00.000");
        return {{"VR/" + job + "/file_info.json", ReadAll(staging / "file_info.json")},
                {"VR/" + job + "/output_setting.json", ReadAll(staging / "output_setting.json")}};
    }
};

TEST_F(ReplotArchive, ExportThenImportIntoAnEmptyFolderGivesTheSameJobs) {
    PlotAndSave(dir_ / "docs/sign.svg");
    PlotAndSave(dir_ / "docs/logo.svg");
    ASSERT_EQ(2u, Jobs().size());
    // Holds the relative path and content of each file. Job folder names are part of the paths, so
    // the comparison at the end also notices a renamed job.
    const auto before = Tree(ModelFolder());
    // A zip the user keeps beside the export is not the export's business.
    fs::create_directories(dir_ / "out");
    WriteAll(dir_ / "out/jobs.zip", "mine");
    WriteAll(dir_ / "out/jobs.krp", "an older export");

    ASSERT_EQ(0, Export(dir_ / "out/jobs.zip"));
    EXPECT_EQ(std::vector<std::string>{"exported"}, Texts());
    EXPECT_EQ("mine", ReadAll(dir_ / "out/jobs.zip"));
    // The user picked "jobs.zip", but the export goes to "jobs.krp" beside it and replaces the
    // older one there.
    ASSERT_TRUE(fs::exists(dir_ / "out/jobs.krp"));
    // Exactly the two known files: the export leaves no temporary file behind.
    EXPECT_EQ(2u, std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator{}));

    // With the local jobs gone, whatever is found after the import must have come from the
    // archive.
    fs::remove_all(ModelFolder());
    host_->clearAlerts();
    ASSERT_EQ(0, Import(dir_ / "out/jobs.krp"));
    EXPECT_EQ((std::vector<std::string>{"import?", "imported"}), Texts());
    EXPECT_EQ(before, Tree(ModelFolder()));
    // "Unzip" is the working folder below the replot root and must be gone after an import,
    // whether taken or refused.
    EXPECT_FALSE(fs::exists(GetReplotFolderPath(kReplotRootFolder) + "/Unzip"));
    EXPECT_TRUE(ExistCurrentFileInReplotJob("logo.svg"));
}

TEST_F(ReplotArchive, BadArchivesAreRefusedAndCostNoLocalJob) {
    PlotAndSave(dir_ / "docs/sign.svg");
    const auto local = Tree(ModelFolder());
    const fs::path replot = GetReplotFolderPath(kReplotRootFolder);

    // A whole good archive, cut short.
    std::vector<ZipEntry> good = GoodJob("20250601000000000", "other.svg");
    MakeZip(dir_ / "good.krp", good);
    const std::string whole = ReadAll(dir_ / "good.krp");
    // A zip file ends with its directory and a 22-byte end record when it has no comment. Cutting
    // 30 bytes removes that record and the last 8 bytes of the directory.
    WriteAll(dir_ / "truncated.krp", whole.substr(0, whole.size() - 30));
    WriteAll(dir_ / "cut-data.krp", whole.substr(0, whole.size() / 2));

    // The valid job stays in the archive, so a refusal is due to the added entry, and the import
    // must not take the good part and skip the rest.
    auto withEntry = [&](const ZipEntry& extra) {
        auto entries = good;
        entries.push_back(extra);
        return entries;
    };
    auto badInfo = GoodJob("20250601000000001", "bad.svg");
    // The JSON stops before its closing braces, so the description does not parse.
    badInfo[0].data = "{\"job\": {\"fileName\": \"bad.svg\"";
    auto noSetting = GoodJob("20250601000000002", "nosetting.svg");
    // Drops output_setting.json, the second of the two entries, and leaves a job with only a
    // description.
    noSetting.pop_back();

    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;  // empty: the file is written below
    };
    // "VR/../../../escape.txt" goes down one level and up three, ending two levels above the
    // folder it is unpacked in. "VR/20250601000000000/../../escape.txt" goes down two and up two
    // and would stay inside, but is refused as well.
    const std::vector<Case> cases = {
        {"climbs.krp", withEntry({"VR/../../../escape.txt", "x"})},
        {"climbs-inside.krp", withEntry({"VR/20250601000000000/../../escape.txt", "x"})},
        {"absolute.krp", withEntry({(dir_ / "escape.txt").string(), "x"})},
        {"symlink.krp", withEntry({"VR/20250601000000000/link", dir_.path().string(), S_IFLNK | 0777})},
        {"fifo.krp", withEntry({"VR/20250601000000000/fifo", "", S_IFIFO | 0644})},
        {"plain.krp", {{"notes/readme.txt", "just a zip"}, {"photo.jpg", "jpeg"}}},
        {"malformed-info.krp",
         [&] {
             auto e = good;
             e.insert(e.end(), badInfo.begin(), badInfo.end());
             return e;
         }()},
        {"no-setting.krp", noSetting},
        // Names the file system cannot hold: one part too long, a whole path too long.
        {"long-name.krp", withEntry({"VR/20250601000000000/" + std::string(300, 'n'), "x"})},
        {"long-path.krp",
         [&] {
             // Each part has 200 characters, which a file system takes, but the whole does not
             // fit: 20 + 22 * 201 = 4442 characters, beyond Linux's usual limit of 4096 for a
             // path.
             std::string deep = "VR/20250601000000000";
             for (int i = 0; i < 22; ++i) deep += "/" + std::string(200, 'd');
             return withEntry({deep + "/f", "x"});
         }()},
        {"truncated.krp", {}},
        {"cut-data.krp", {}},
        {"not-a-zip.krp", {}},
        {"good.zip", {}},
        {"missing.krp", {}},
    };
    // Starts with the signature of a zip entry but has no zip structure after it, so looking at
    // the first bytes is not enough to accept a file.
    WriteAll(dir_ / "not-a-zip.krp", "PK\x03\x04 not really");
    // The same entries as good.krp, refused only because of the file name's extension.
    MakeZip(dir_ / "good.zip", good);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases without entries use a file written above; "missing.krp" is left without one on
        // purpose.
        if (!c.entries.empty()) MakeZip(dir_ / c.name, c.entries);
        host_->clearAlerts();
        EXPECT_EQ(0, Import(dir_ / c.name));
        // The message stands alone, without "import?" before it: an archive is checked before the
        // user is asked.
        EXPECT_EQ(std::vector<std::string>{"not a job archive"}, Texts());
        EXPECT_EQ(local, Tree(ModelFolder()));
        // The places where the climbing and absolute names would land if they were followed.
        EXPECT_FALSE(fs::exists(dir_ / "escape.txt"));
        EXPECT_FALSE(fs::exists(replot / "escape.txt"));
        EXPECT_FALSE(fs::exists(replot.parent_path() / "escape.txt"));
        EXPECT_FALSE(fs::exists(replot / "Unzip"));
    }
    // The good archive itself is taken.
    host_->clearAlerts();
    EXPECT_EQ(0, Import(dir_ / "good.krp"));
    // The local job and the imported one. This shows that the good job used in the cases above was
    // no reason for their refusal.
    EXPECT_EQ(2u, Jobs().size());
}

TEST_F(ReplotArchive, ImportNeverReplacesAnotherDocumentsJobAndCopiesOnlyTheJobsFiles) {
    PlotAndSave(dir_ / "docs/sign.svg");
    ASSERT_EQ(1u, Jobs().size());
    const fs::path local = Jobs()[0];
    const auto localFiles = Tree(local);
    const std::string job = local.filename().string();

    // Another document's job in a folder of the local job's name, and a
    // second job; both carry files that are no part of a job.
    auto entries = GoodJob(job, "other.svg");
    entries.push_back({"VR/" + job + "/big.bin", std::string(4096, 'b')});
    entries.push_back({"VR/" + job + "/sub/more.txt", "more"});
    auto second = GoodJob("20250601000000009", "third.svg");
    entries.insert(entries.end(), second.begin(), second.end());
    entries.push_back({"VR/20250601000000009/photo.jpg", "jpeg"});
    MakeZip(dir_ / "jobs.krp", entries);

    ASSERT_EQ(0, Import(dir_ / "jobs.krp"));
    EXPECT_EQ((std::vector<std::string>{"import?", "imported"}), Texts());
    EXPECT_EQ(local, FindFolderByFileName(ModelFolder().string(), "sign.svg"));
    EXPECT_EQ(localFiles, Tree(local));
    // Looked up by document name, because the import has to pick another folder name for this job
    // and the test does not rely on which.
    const fs::path other = FindFolderByFileName(ModelFolder().string(), "other.svg");
    ASSERT_FALSE(other.empty());
    EXPECT_NE(local, other);
    // The job moved to a new folder, but its description is byte for byte the staged one.
    EXPECT_EQ(ReadAll(dir_ / "staging" / job / "file_info.json"), ReadAll(other / "file_info.json"));
    // No local job has this folder name, so the job keeps it.
    EXPECT_EQ(ModelFolder() / "20250601000000009", FindFolderByFileName(ModelFolder().string(), "third.svg"));
    EXPECT_EQ(3u, Jobs().size());
    for (const auto& [file, content] : Tree(ModelFolder())) {
        SCOPED_TRACE(file);
        const fs::path relative(file);
        const std::string name = relative.filename().string();
        EXPECT_TRUE(name == "file_info.json" || name == "output_setting.json");
        // A path such as "20250601000000009/file_info.json" has two parts. A deeper one would mean
        // that a subfolder like "sub" had been copied.
        EXPECT_EQ(2, std::distance(relative.begin(), relative.end()));
    }
}

TEST_F(ReplotArchive, DeclinedImportChangesNothing) {
    PlotAndSave(dir_ / "docs/sign.svg");
    const auto local = Tree(ModelFolder());
    // The archive's job is for the same document as the local one, so an import that went ahead
    // would replace it and change the tree.
    MakeZip(dir_ / "good.krp", GoodJob("20250601000000000", "sign.svg"));
    // Declining is a normal outcome, so the result is 0 and not an error.
    EXPECT_EQ(0, Import(dir_ / "good.krp", false));
    EXPECT_EQ((std::vector<std::string>{"import?", "import cancelled"}), Texts());
    EXPECT_EQ(local, Tree(ModelFolder()));
}

TEST_F(ReplotArchive, ImportReplacesJobsOfTheSameDocumentAndEvictsTheOldestBeyond999) {
    const fs::path model = ModelFolder();
    // Dates rise with `i`, which makes doc0 the oldest and doc1 the next. Folder names end in 1000
    // + i to keep four digits: doc5 is in 20250101000001005.
    for (int i = 0; i < 998; ++i) {
        char date[32];
        std::snprintf(date, sizeof date, "2025-01-01_00:00:00.%03d", i);
        MakeJob(model / ("2025010100000" + std::to_string(1000 + i)), "doc" + std::to_string(i) + ".svg", date);
    }
    // The archive brings a new job of doc5 and two new documents: doc5's old
    // job goes, then 997 + 3 = 1000 is one too many, so the oldest (doc0) goes.
    auto entries = GoodJob("20250601000000000", "doc5.svg");
    for (const auto& name : {"a.svg", "b.svg"}) {
        auto more = GoodJob(std::string("2025060100000000") + name[0], name);
        entries.insert(entries.end(), more.begin(), more.end());
    }
    MakeZip(dir_ / "jobs.krp", entries);
    ASSERT_EQ(0, Import(dir_ / "jobs.krp"));
    // 998 - 1 + 3 = 1000, less the one evicted.
    EXPECT_EQ(999, CountReplotJobFolders(model.string()));
    EXPECT_FALSE(fs::exists(model / "20250101000001005"));
    EXPECT_FALSE(fs::exists(model / "20250101000001000"));
    // The second oldest stays: eviction stops as soon as the limit is met.
    EXPECT_TRUE(fs::exists(model / "20250101000001001"));
    EXPECT_EQ(model / "20250601000000000", FindFolderByFileName(model.string(), "doc5.svg"));
    EXPECT_TRUE(ExistCurrentFileInReplotJob("b.svg"));
}

TEST_F(ReplotArchive, ExportAndDeleteWithoutJobsSaySoAndCancelledDialogsDoNothing) {
    // Having no jobs is told to the user but is not an error, so both calls return 0.
    EXPECT_EQ(0, ExportReplotSetting(nullptr));
    EXPECT_EQ(0, DeleteReplotSettingModel());
    EXPECT_EQ((std::vector<std::string>{"nothing to export", "nothing to delete"}), Texts());

    PlotAndSave(dir_ / "docs/sign.svg");
    host_->clearAlerts();
    // An empty optional stands for a cancelled dialog. The command then ends with 0 and shows
    // nothing.
    host_->queueFileDialog(std::nullopt);
    EXPECT_EQ(0, ExportReplotSetting(nullptr));
    host_->queueFileDialog(std::nullopt);
    EXPECT_EQ(0, ImportReplotSetting(nullptr));
    EXPECT_TRUE(host_->alerts().empty());

    // A read-only earlier export is not replaced.
    WriteAll(dir_ / "ro.krp", "old");
    ::chmod((dir_ / "ro.krp").c_str(), 0444);
    // Permission bits do not hold back root, so the refusal can be expected only for an ordinary
    // user.
    if (::geteuid() != 0) {
        EXPECT_EQ(kQVUnknownErr, Export(dir_ / "ro.krp"));
        EXPECT_EQ("old", ReadAll(dir_ / "ro.krp"));
    }
}

TEST_F(ReplotArchive, DeleteAllAsksAndRemovesTheModelsJobsOnly) {
    PlotAndSave(dir_ / "docs/sign.svg");
    // A second model's folder beside "VR" under the same root, to show that deleting stays within
    // the current model.
    const fs::path other = fs::path(GetReplotFolderPath(kReplotRootFolder)) / "CG";
    MakeJob(other / "job", "x.svg", "2025-01-01_00:00:00.000");
    host_->queueYesNo(false);
    EXPECT_EQ(0, DeleteReplotSettingModel());
    EXPECT_EQ(1u, Jobs().size());
    host_->queueYesNo(true);
    EXPECT_EQ(0, DeleteReplotSettingModel());
    EXPECT_EQ((std::vector<std::string>{"delete all?", "delete all?", "deleted"}), Texts());
    // The model's folder goes too, not just the jobs in it.
    EXPECT_FALSE(fs::exists(ModelFolder()));
    EXPECT_TRUE(fs::exists(other / "job/file_info.json"));
}

}  // namespace
