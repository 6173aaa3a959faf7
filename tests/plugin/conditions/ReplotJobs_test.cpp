// Replot jobs: which plots save a job, what a job holds and reads back as,
// refreshing, eviction of the oldest, the temporary-save question, and the
// field-by-field comparison behind it.
#include "ReplotFixture.h"

#include "core/JsonParse.h"
#include "core/Utilities.h"

#include <cmath>
#include <regex>

namespace {

// Follows replot jobs from a plot to the files and back. Most tests save a document, call
// GetReplotParams and SaveReplotSetting, and then look at the job folders, their JSON files and
// the alerts. A job belongs to a file name, so many tests check that a name finds its one job
// again, however the name had to be written in JSON. Others fill the model folder by hand to test
// the limit of 999 jobs, or edit the records in `g->Replot` to test the temporary save. The last
// test needs no host and checks the comparison of two records alone.
class ReplotJobs : public ReplotFixture {};

TEST_F(ReplotJobs, OnlyASavedWholeDocumentPlotCreatesAJob) {
    // Each case breaks exactly one condition for saving and keeps the other two, so each condition
    // is shown to be enough to stop the job.
    struct Case {
        const char* what;
        bool saved, saveApply, selectedOnly;
    };
    for (const Case& c : {Case{"untitled", false, true, false}, Case{"preference off", true, false, false},
                          Case{"selection only", true, true, true}}) {
        SCOPED_TRACE(c.what);
        // A fresh document drops the file name of the case before, without which "untitled" would
        // depend on the order of the cases.
        host_->newDocument();
        if (c.saved) SaveDocumentAs(dir_ / "docs/sign.svg");
        g->ReplotSaveApply = c.saveApply;
        g->PlotSelectedOnly = c.selectedOnly;
        GetReplotParams();
        SaveReplotSetting();
        EXPECT_TRUE(Jobs().empty());
        // Not saving a job is silent; the user gets no message for any of these reasons.
        EXPECT_TRUE(host_->alerts().empty());
    }
}

TEST_F(ReplotJobs, ASavedDocumentsJobHoldsItsDescriptionAndReadsBackEqual) {
    SaveDocumentAs(dir_ / "docs/sign.svg");
    GetReplotParams();
    SaveReplotSetting();
    ASSERT_TRUE(host_->alerts().empty()) << host_->alerts()[0].text;
    const auto jobs = Jobs();
    ASSERT_EQ(1u, jobs.size());
    // The folder name is the time stamp and also serves as preset id and creation date below.
    const std::string stamp = jobs[0].filename().string();
    EXPECT_TRUE(std::regex_match(stamp, std::regex("[0-9]{17}")));

    ReplotFileInfo info;
    ASSERT_EQ(0, LoadReplotFileInfoJson((jobs[0] / "file_info.json").c_str(), &info));
    EXPECT_STREQ("<kVRSeries>", info.modelName);
    EXPECT_STREQ("VRType", info.modelType);
    EXPECT_STREQ("sign.svg", info.fileName);
    EXPECT_STREQ("sign.svg", info.jobId);
    EXPECT_EQ((dir_ / "docs/sign.svg").string(), info.filePath);
    // Turns the 17 digits into the date form of the file: 20250601123045678 becomes
    // 2025-06-01_12:30:45.678.
    const std::string created = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + "_" +
                                stamp.substr(8, 2) + ":" + stamp.substr(10, 2) + ":" + stamp.substr(12, 2) + "." +
                                stamp.substr(14, 3);
    EXPECT_EQ(created, info.createdAt);
    // A new job has been updated when it was created, so both dates are the same.
    EXPECT_EQ(created, info.updatedAt);

    EXPECT_TRUE(ExistCurrentFileInReplotJob("sign.svg"));
    EXPECT_FALSE(ExistCurrentFileInReplotJob("other.svg"));
    PresetSet read;
    ASSERT_EQ(0, GetPresetSetFromReplotJob("sign.svg", &read));
    // Id and name take part in the comparison, so the expected record has to be built with the
    // job's own stamp and file name.
    EXPECT_TRUE(ComparePresetSet(ExpectedSetting(stamp.c_str(), "sign.svg"), read));
    EXPECT_STREQ(stamp.c_str(), read.preset.presetId);
    EXPECT_TRUE(read.preset.isJob);
    EXPECT_EQ(2, g->Preset.appliedState);

    // No job for another document: 28682 shown.
    host_->clearAlerts();
    EXPECT_EQ(kQVUnknownErr, GetPresetSetFromReplotJob("other.svg", &read));
    ASSERT_EQ(1u, host_->alerts().size());
    EXPECT_EQ("unknown error", host_->alerts()[0].text);
}

TEST_F(ReplotJobs, ALaterPlotOfTheSameFileNameRefreshesTheOneJob) {
    SaveDocumentAs(dir_ / "a/sign.svg");
    GetReplotParams();
    SaveReplotSetting();
    const auto first = Jobs();
    ASSERT_EQ(1u, first.size());
    ReplotFileInfo before;
    ASSERT_EQ(0, LoadReplotFileInfoJson((first[0] / "file_info.json").c_str(), &before));

    // Another folder, same file name: the same job, with the new path.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SaveDocumentAs(dir_ / "b/sign.svg");
    GetReplotParams();
    SaveReplotSetting();
    const auto second = Jobs();
    // The path changed but the file name did not, so the list of folders stays the same, including
    // the folder's original time stamp.
    ASSERT_EQ(first, second);
    ReplotFileInfo after;
    ASSERT_EQ(0, LoadReplotFileInfoJson((second[0] / "file_info.json").c_str(), &after));
    EXPECT_STREQ(before.createdAt, after.createdAt);
    EXPECT_STREQ(before.jobId, after.jobId);
    // Comparing as text works because the fields have fixed widths and run from year to
    // millisecond. The pause above makes sure that the milliseconds have moved on.
    EXPECT_LT(std::string(before.updatedAt), std::string(after.updatedAt));
    EXPECT_EQ((dir_ / "b/sign.svg").string(), after.filePath);
}

TEST_F(ReplotJobs, ANameWithAQuoteFindsItsJobAgain) {
    SaveDocumentAs(dir_ / "docs/say \"hi\".svg");
    GetReplotParams();
    SaveReplotSetting();
    // The second save has to match the plain name with its escaped form in the file. A failed
    // match would treat the document as a new one.
    SaveReplotSetting();
    EXPECT_EQ(1u, Jobs().size());
    EXPECT_TRUE(ExistCurrentFileInReplotJob("say \"hi\".svg"));
}

TEST_F(ReplotJobs, NamesWithCharactersJsonEscapesFindTheirJobAgain) {
    struct Case {
        const char* name;
        std::string fileName;
    };
    const Case cases[] = {
        {"tab", "a\tb.svg"},
        {"newline", "two\nlines.svg"},
        {"carriage return", "cr\r.svg"},
        {"backslash then n", "back\\n.svg"},
        {"control character", std::string("c\x01") + "d.svg"},
        {"delete", "del\x7f.svg"},
    };
    // Each case saves twice but may add only one folder, so the expected count rises by one per
    // file name.
    std::size_t jobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDocumentAs(dir_ / "docs" / c.fileName);
        GetReplotParams();
        SaveReplotSetting();
        SaveReplotSetting();
        EXPECT_EQ(++jobs, Jobs().size());
        EXPECT_TRUE(ExistCurrentFileInReplotJob(c.fileName.c_str()));
    }
}

// A Linux file name is bytes: one that is not UTF-8 (Latin-1, Shift JIS,
// a stray byte after a whole character) is written as JSON text, so every
// file of the job stays valid JSON, and its plots still find the one job.
TEST_F(ReplotJobs, ANameThatIsNotUtf8IsWrittenAsJsonTextAndFindsItsJobAgain) {
    struct Case {
        const char* name;
        std::string fileName;
        // Whole UTF-8 characters are kept, and each remaining byte is read as the Latin-1
        // character of that value. E9 becomes C3 A9. In the third case C3 A9 is a whole character
        // and stays, while the stray E5 and 88 become C3 A5 and C2 88.
        std::string read;  // what "fileName" reads back as
    };
    const Case cases[] = {
        {"Latin-1", "caf\xE9.svg", "caf\xC3\xA9.svg"},
        {"Shift JIS", "\x90\xD8.svg", "\xC2\x90\xC3\x98.svg"},
        {"cut character after a whole one", "\xC3\xA9\xE5\x88.svg", "\xC3\xA9\xC3\xA5\xC2\x88.svg"},
    };
    std::size_t jobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDocumentAs(dir_ / "docs" / c.fileName);
        GetReplotParams();
        SaveReplotSetting();
        SaveReplotSetting();
        ASSERT_TRUE(host_->alerts().empty()) << host_->alerts()[0].text;
        ASSERT_EQ(++jobs, Jobs().size());
        // The look-up is given the raw bytes although the file holds the converted text, so both
        // sides must go through the same conversion.
        EXPECT_TRUE(ExistCurrentFileInReplotJob(c.fileName.c_str()));
        // Jobs are sorted by time stamp, so the last one belongs to this case.
        const fs::path job = Jobs().back();
        for (const char* file : {"file_info.json", "output_setting.json"}) {
            SCOPED_TRACE(file);
            const std::string text = ReadAll(job / file);
            picojson::value parsed;
            EXPECT_EQ(ParseJsonText(text, parsed), "");
            std::string checked;  // JSON text is UTF-8: iconv refuses any other byte
            // Converting UTF-8 to itself does not lengthen the text, so a limit one byte above its
            // size is enough.
            EXPECT_EQ(ConvertTextEncoding("UTF-8", "UTF-8", text, checked, text.size() + 1), 0);
        }
        ReplotFileInfo info;
        ASSERT_EQ(0, LoadReplotFileInfoJson((job / "file_info.json").c_str(), &info));
        EXPECT_EQ(c.read, info.fileName);
        EXPECT_EQ(c.read, info.jobId);
        const std::string path = info.filePath;
        // In the path, too, the name is converted; only the part after the last slash is compared,
        // as the folder above it varies from run to run.
        EXPECT_EQ(c.read, path.substr(path.rfind('/') + 1));
    }
}

TEST_F(ReplotJobs, TheFindersTextScanDecodesAsJson) {
    struct Case {
        const char* name;
        const char* written;  // the text of "fileName" in the file
        std::string read;
    } cases[] = {
        {"plain", "sign.svg", "sign.svg"},
        {"quote and backslash", R"(say \"hi\" \\.svg)", "say \"hi\" \\.svg"},
        {"short escapes", R"(\t\n\r\b\f\/.svg)", "\t\n\r\b\f/.svg"},
        {"unicode escapes", R"(caf\u00e9 \u0001 \ud83d\ude00.svg)", "caf\xc3\xa9 \x01 \xf0\x9f\x98\x80.svg"},
        {"leading blanks", "  sign.svg", "  sign.svg"},
        {"empty", "", ""},
        {"cut short", "cut", "cut"},
    };
    const fs::path job = dir_ / "job";
    fs::create_directories(job);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool cut = std::string(c.name) == "cut short";
        // In the "cut short" case the file ends right after the value, without the closing quote.
        WriteAll(job / "file_info.json",
                 std::string("{\"job\": {\"fileName\": \"") + c.written + (cut ? "" : "\", \"jobId\": \"x\"}}"));
        std::string read;
        // An empty value and one that the end of the file cuts off still count as found; the scan
        // does not need the file to be whole JSON.
        ASSERT_TRUE(ReadReplotInfoText(job.string(), "fileName", 255, read));
        EXPECT_EQ(c.read, read);
    }
}

TEST_F(ReplotJobs, A1000thDocumentEvictsExactlyTheOldestDatedJob) {
    const fs::path model = ModelFolder();
    // 999 jobs; the oldest by date is not the first by name; one job has no
    // date and one has a malformed file: neither can be evicted.
    for (int i = 0; i < 997; ++i) {
        char date[32];
        // `i` stays below 1000, so the seconds are 10 throughout and the milliseconds alone order
        // the jobs.
        std::snprintf(date, sizeof date, "2025-01-01_00:00:%02d.%03d", 10 + i / 1000, i % 1000);
        // Job 500 gets a date before the others while its folder name, 20250101000001500, lies in
        // the middle. Picking the oldest by name would remove the wrong job.
        MakeJob(model / ("2025010100000" + std::to_string(1000 + i)), "doc" + std::to_string(i) + ".svg",
                i == 500 ? "2024-12-31_23:59:59.999" : date);
    }
    MakeJob(model / "nodate", "nodate.svg", nullptr);
    fs::create_directories(model / "broken");
    WriteAll(model / "broken/file_info.json", "{\"job\": {\"fileName\": \"broken.svg\", \"updatedAt\": ");
    // 997 dated jobs, one without a date and one malformed: jobs that cannot be evicted still
    // count towards the limit.
    ASSERT_EQ(999, CountReplotJobFolders(model.string()));

    SaveDocumentAs(dir_ / "docs/new.svg");
    GetReplotParams();
    SaveReplotSetting();
    // The new job makes 1000 and one is evicted, which gives 999 again.
    EXPECT_EQ(999, CountReplotJobFolders(model.string()));
    EXPECT_FALSE(fs::exists(model / "20250101000001500"));
    EXPECT_TRUE(fs::exists(model / "nodate"));
    EXPECT_TRUE(fs::exists(model / "broken"));
    EXPECT_TRUE(ExistCurrentFileInReplotJob("new.svg"));

    // A folder that already holds more (copied by hand) loses one per new save.
    MakeJob(model / "extra1", "extra1.svg", "2026-01-01_00:00:00.000");
    MakeJob(model / "extra2", "extra2.svg", "2026-01-01_00:00:00.000");
    SaveDocumentAs(dir_ / "docs/newer.svg");
    GetReplotParams();
    SaveReplotSetting();
    // 999 + 2 copied by hand + 1 new - 1 evicted = 1001. A save does not bring the folder back
    // down to the limit.
    EXPECT_EQ(1001, CountReplotJobFolders(model.string()));
    // Refreshing an existing job evicts nothing.
    SaveReplotSetting();
    EXPECT_EQ(1001, CountReplotJobFolders(model.string()));
}

TEST_F(ReplotJobs, NothingIsEvictedWhenNoJobHasADate) {
    const fs::path model = ModelFolder();
    MakeJob(model / "a", "a.svg", nullptr);
    // The empty string means that there is no candidate. Deleting then does nothing and still
    // returns 0.
    EXPECT_EQ("", FindOldestUpdatedAtFolder(model.string()));
    EXPECT_EQ(0, DeleteOldestReplotJob(model.string()));
    EXPECT_TRUE(fs::exists(model / "a"));
    // Equal dates: the folder met first stays the candidate, and only one goes.
    MakeJob(model / "b", "b.svg", "2025-01-01_00:00:00.000");
    MakeJob(model / "c", "c.svg", "2025-01-01_00:00:00.000");
    EXPECT_EQ(0, DeleteOldestReplotJob(model.string()));
    // The undated job and one of the two equal ones remain.
    EXPECT_EQ(2, CountReplotJobFolders(model.string()));
}

TEST_F(ReplotJobs, AMalformedJobFileIsReportedAndTheJobKept) {
    const fs::path model = ModelFolder();
    fs::create_directories(model / "20250101000000000");
    // The file name is complete but the JSON is not: the text scan can still recognise the job as
    // this document's, while parsing the file fails.
    const std::string broken = "{\"job\": {\"fileName\": \"sign.svg\",";
    WriteAll(model / "20250101000000000/file_info.json", broken);
    SaveDocumentAs(dir_ / "docs/sign.svg");
    GetReplotParams();
    SaveReplotSetting();
    ASSERT_EQ(1u, host_->alerts().size());
    EXPECT_EQ("unknown error", host_->alerts()[0].text);
    // The refresh must neither overwrite a file it could not read nor start a second job for the
    // same document.
    EXPECT_EQ(broken, ReadAll(model / "20250101000000000/file_info.json"));
    EXPECT_EQ(1, CountReplotJobFolders(model.string()));
}

TEST_F(ReplotJobs, TheTemporarySaveAsksOnlyForChangedSettingsAndSavesOnYes) {
    g->ReplotTempSave = true;
    SaveDocumentAs(dir_ / "docs/sign.svg");
    GetReplotParams();
    // The baseline is the state to compare with; GetReplotPresetSet fills it from the current
    // settings under the time stamp set by GetReplotParams.
    ASSERT_EQ(0, GetReplotPresetSet(&g->Replot.baseline));
    EXPECT_STREQ(g->Replot.timeStamp, g->Replot.baseline.preset.presetId);
    // Equal records mean that nothing has changed, so the call asks nothing and saves nothing.
    g->Replot.current = g->Replot.baseline;
    DoReplotTemporarySave();
    EXPECT_TRUE(host_->alerts().empty());

    // One changed number is enough to bring up the question. The record is edited directly, and
    // the document and the other globals stay as they are.
    g->Replot.current.cutSetting.widthOffset = 1.5f;
    host_->queueYesNo(false);
    DoReplotTemporarySave();
    ASSERT_EQ(1u, host_->alerts().size());
    EXPECT_EQ((AlertRecord{"yesno", "save \"sign.svg\"?"}), host_->alerts()[0]);
    // Answering no leaves no job behind; the same call with yes creates one.
    EXPECT_TRUE(Jobs().empty());

    host_->queueYesNo(true);
    DoReplotTemporarySave();
    EXPECT_EQ(1u, Jobs().size());

    // Without the preference no question and no record is built.
    g->ReplotTempSave = false;
    host_->clearAlerts();
    DoReplotTemporarySave();
    EXPECT_TRUE(host_->alerts().empty());
    PresetSet untouched;
    // 7 is a marker: if it is still there afterwards, the call returned 0 without writing to the
    // record.
    untouched.preset.favoriteType = 7;
    EXPECT_EQ(0, GetReplotPresetSet(&untouched));
    EXPECT_EQ(7u, untouched.preset.favoriteType);
}

TEST(ReplotCompare, EveryBlockTakesPartAndNaNNeverEquals) {
    PresetSet base;
    std::strcpy(base.schemaVersion, "1.00");
    // The lists need entries because some cases change color.list[1] or layer.list[0], and "colour
    // count" takes one away.
    base.favorite.color.list.resize(2);
    base.favorite.layer.list.resize(1);
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(PresetSet&);
    };
    const Case cases[] = {
        {"schema", [](PresetSet& p) { std::strcpy(p.schemaVersion, "1.01"); }},
        {"preset name", [](PresetSet& p) { std::strcpy(p.preset.presetName, "x"); }},
        {"job flag", [](PresetSet& p) { p.preset.isJob = true; }},
        {"favourite select", [](PresetSet& p) { p.favorite.favoriteConditionSelect = 1; }},
        {"colour count", [](PresetSet& p) { p.favorite.color.list.pop_back(); }},
        {"colour component", [](PresetSet& p) { p.favorite.color.list[1].strokeColor.colorK = 5; }},
        {"colour name", [](PresetSet& p) { std::strcpy(p.favorite.color.list[0].fillColor.colorName, "Red"); }},
        {"layer tool", [](PresetSet& p) { std::strcpy(p.favorite.layer.list[0].toolName, "Pen"); }},
        {"tile table", [](PresetSet& p) { p.cutSetting.tiling.tileLineHeightTbl[19] = 2; }},
        {"mark layer", [](PresetSet& p) { std::strcpy(p.cutSetting.tombo.tomboLayerName, "M"); }},
        {"teaching offset", [](PresetSet& p) { p.cutSetting.tombo.teachingOffset = 0.5f; }},
        {"hot folder", [](PresetSet& p) { std::strcpy(p.plotCutCondition.idCutHotFolder, "/h"); }},
        {"laser dpi", [](PresetSet& p) { std::strcpy(p.plotCutCondition.laserDpi, "600"); }},
        {"head move", [](PresetSet& p) { p.plotOption.headMove.headMoveHeightLen = 3; }},
        {"long cut", [](PresetSet& p) { p.plotOption.longXDivitionCut.longXDivWidthAdder = 1; }},
        {"flute", [](PresetSet& p) { p.plotOption.fluteDirectionType = 1; }},
        {"NaN", [](PresetSet& p) { p.cutSetting.markSize = std::nanf(""); }},
    };
    // Without this check a comparison that always says "different" would pass each case below.
    EXPECT_TRUE(ComparePresetSet(base, base));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetSet changed = base;
        c.change(changed);
        // Compared both ways round, so a result that depends on the order would show. For "colour
        // count" this puts the shorter list once on each side.
        EXPECT_FALSE(ComparePresetSet(base, changed));
        EXPECT_FALSE(ComparePresetSet(changed, base));
    }
    PresetSet nan = base;
    nan.plotOption.jointLength = std::nanf("");
    // NaN is not equal to itself, so even a record compared with itself differs. A shortcut for
    // identical objects or a comparison of raw bytes would break this.
    EXPECT_FALSE(ComparePresetSet(nan, nan));
    // The application block is no setting.
    PresetSet other = base;
    std::strcpy(other.application.softwareName, "Other");
    EXPECT_TRUE(ComparePresetSet(base, other));
}

}  // namespace
