// The other condition files: the favourites file, the perforation list and
// the media files of the types (and conversions) the condition target leaves
// out. The first byte chooses one. Favourites that read are written as the
// plug-in writes them and must read back the same; a perforation list that
// reads must save and load to the same shapes and cut a path with them; a
// media file that loads (type 5's older family converted and written to the
// work folder) must write and load again.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "FuzzSupport.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionFileVersion.h"
#include "conditions/CutConditionDB.h"
#include "conditions/FavoriteStore.h"
#include "conditions/MediaFile.h"
#include "conditions/ModelInformation.h"
#include "conditions/PerfCondition.h"
#include "core/Globals.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t kFavorites = 17;

// A private home per process: the work folder that conversions write to.
void UsePrivateHome() {
    static const fs::path root = [] {
        const char* tmp = std::getenv("TMPDIR");
        fs::path p = fs::path(tmp && *tmp ? tmp : "/tmp") / ("trvfuzz-home-" + std::to_string(getpid()));
        fs::create_directories(p);
        setenv("HOME", p.c_str(), 1);
        return p;
    }();
    static struct Remove {
        ~Remove() {
            std::error_code ec;
            fs::remove_all(root, ec);
        }
    } remove;
}

bool SameFavorite(const FavoriteSet& a, const FavoriteSet& b) {
    return !std::strcmp(a.FirstTitle, b.FirstTitle) && !std::strcmp(a.SecondTitle, b.SecondTitle) &&
           !std::strcmp(a.Name, b.Name);
}

// Document 17 into the four lists as the favourites reader fills them; false when an entry does not read.
bool ReadLists(std::vector<FavoriteSet> (&lists)[4]) {
    for (int16_t k = 0; k < 4; ++k) {
        lists[k].clear();
        const int32_t count = GetFavoriteCount(k);
        for (int32_t i = 0; i < count && i < kFavoriteSetCapacity; ++i) {
            FavoriteSet e;
            std::memset(&e, 0x55, sizeof e);
            if (GetFavorite(k, i, &e) != 0) return false;
            if (!std::memchr(e.FirstTitle, 0, sizeof e.FirstTitle) ||
                !std::memchr(e.SecondTitle, 0, sizeof e.SecondTitle) || !std::memchr(e.Name, 0, sizeof e.Name))
                trvfuzz::Fail("a favourite field is not terminated");
            lists[k].push_back(e);
        }
    }
    return true;
}

void Favorites(const std::string& path) {
    if (ReadDOMTreeFromXMLFile(kFavorites, path.c_str()) != 0) return;
    std::vector<FavoriteSet> read[4];
    if (!ReadLists(read)) return;
    // Written as the plug-in writes its lists: a fresh document, entry by entry.
    if (DOMTreeInitialize(kFavorites) != 0) trvfuzz::Fail("the favourites document does not start");
    for (int16_t k = 0; k < 4; ++k)
        for (std::size_t i = 0; i < read[k].size(); ++i)
            if (AddFavorite(k, static_cast<int32_t>(i), &read[k][i]) != 0)
                trvfuzz::Fail("a read favourite does not add");
    const std::string again = path + ".again";
    if (WriteDOMTree2XMLFile(kFavorites, again.c_str()) != 0) trvfuzz::Fail("favourites that read do not write");
    if (ReadDOMTreeFromXMLFile(kFavorites, again.c_str()) != 0) trvfuzz::Fail("written favourites do not read");
    std::remove(again.c_str());
    std::vector<FavoriteSet> back[4];
    if (!ReadLists(back)) trvfuzz::Fail("a written favourite does not read");
    for (int k = 0; k < 4; ++k) {
        if (back[k].size() != read[k].size()) trvfuzz::Fail("favourites read back with other entries");
        for (std::size_t i = 0; i < read[k].size(); ++i)
            if (!SameFavorite(read[k][i], back[k][i])) trvfuzz::Fail("a favourite reads back as another");
    }
}

std::vector<PerfLineParams> ReadShapes() {
    std::vector<PerfLineParams> shapes;
    const int32_t count = GetPerfInfoCount();
    DOMElement root = nullptr;
    if (!g->PerfDoc || g->PerfDoc->GetDocumentElement(&root) != 0) return shapes;
    char name[256];
    for (int32_t i = 0; i < count && i < 64; ++i) {
        PerfLineParams p;
        if (GetPerfConditionItem(root, i, &p) != 0) continue;
        if (GetPerfConditionName(i, name, sizeof name) == 0 && !std::memchr(name, 0, sizeof name))
            trvfuzz::Fail("a perforation name is not terminated");
        shapes.push_back(p);
    }
    return shapes;
}

// A 100 mm square and a curve, cut with a shape.
void CutWith(const PerfLineParams& p) {
    const float s = 283.46457f;
    std::vector<ZRBEZIERPOINT> square(4);
    const float xy[4][2] = {{0, 0}, {s, 0}, {s, s}, {0, s}};
    for (int i = 0; i < 4; ++i) {
        square[i].anchor = {xy[i][0], xy[i][1]};
        square[i].in = square[i].out = square[i].anchor;
    }
    std::vector<uint8_t> marks;
    PerforationCutExecute(square, true, p, marks);
    std::vector<ZRBEZIERPOINT> curve(2);
    curve[0].anchor = curve[0].in = {0, 0};
    curve[0].out = {s, s};
    curve[1].anchor = curve[1].out = {s, 0};
    curve[1].in = {0, s};
    PerforationCutExecute(curve, false, p, marks);
}

bool SameShapes(const std::vector<PerfLineParams>& x, const std::vector<PerfLineParams>& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!(x[i].lineType == y[i].lineType && (x[i].a == y[i].a || x[i].a != x[i].a) &&
              (x[i].b == y[i].b || x[i].b != x[i].b) && (x[i].spacing == y[i].spacing || x[i].spacing != x[i].spacing)))
            return false;
    return true;
}

// The saved list loaded again; the shapes it then gives.
std::vector<PerfLineParams> SavedAndLoaded(const std::string& again) {
    if (WriteDOMTree2PerfXMLFile(again.c_str()) != 0) trvfuzz::Fail("a perforation list that reads does not save");
    if (ReadDOMTreeFromPerfXMLFile(again.c_str()) != 0) trvfuzz::Fail("a saved perforation list does not load");
    return ReadShapes();
}

void Perforation(const std::string& path, bool cut) {
    if (ReadDOMTreeFromPerfXMLFile(path.c_str()) != 0) return;
    const std::vector<PerfLineParams> read = ReadShapes();
    // The store drops the texts of elements that have children, so the first
    // save may change what a malformed file said; from then on nothing changes.
    const std::string again = path + ".again";
    const std::vector<PerfLineParams> once = SavedAndLoaded(again);
    if (!SameShapes(once, SavedAndLoaded(again))) trvfuzz::Fail("a perforation shape loads back as another");
    // Merged into the shipped list as the user's file is.
    if (ReadDOMTreeFromPerfXMLFile(TRV_DATA_DIR "/plugin/Media/DefaultPerf/DefaultPerfCondition.xml") != 0)
        trvfuzz::Fail("the shipped perforation list does not load");
    ImportPerfDOMTree(path.c_str());
    ReadShapes();
    std::remove(again.c_str());
    if (cut)
        for (std::size_t i = 0; i < read.size() && i < 4; ++i) CutWith(read[i]);
    DeletePerfDOMTree();
}

void Media(int16_t type, const std::string& path) {
    g->Model.CurrentConditionType = type;
    g->Model.ConditionDialogType = type;
    if (ReadDOMTreeFromXMLFile(type, path.c_str()) != 0) return;
    char text[256];
    const int32_t count = GetCutConditionCount(type);
    for (int32_t n = 0; n < count && n < 16; ++n) {
        GetCutConditionName(type, n, text, sizeof text);
        if (!std::memchr(text, 0, sizeof text)) trvfuzz::Fail("a name is not terminated");
        const int32_t passes = GetRepeatCount(type, n);
        for (int32_t m = 0; m < passes && m < 8; ++m) GetToolName(type, n, m, text, sizeof text);
    }
    if (WriteMediaFile(type) != 0) trvfuzz::Fail("a media file that loads does not write");
    char user[kPathSize];
    if (GetConditionFilePath(type, kConditionUserFile, user, sizeof user) != 0) trvfuzz::Fail("no user file path");
    if (ReadDOMTreeFromXMLFile(type, user) != 0) trvfuzz::Fail("a written media file does not load");
    std::remove(user);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static Globals* globals = [] {
        UsePrivateHome();
        auto* b = new Globals();
        InitGlobal(*b);
        g = b;
        g->HostMajorVersion = 29;
        std::strcpy(g->UILanguage, "ENGLISH");
        static QVVerInformation ver;
        if (ReadVerInformation(TRV_DATA_DIR "/plugin/QVInfo/QVVerInfo.json", &ver) != kInfoReadOK)
            trvfuzz::Fail("the shipped version file does not read");
        SetGlobalVerInfo(&ver);
        return b;
    }();
    // The types whose files the condition target does not read, type 5 first.
    static const int16_t kMediaTypes[] = {5, 3, 6, 7, 8, 9, 10, 12, 14, 5, 5, 5, 5, 5, 5, 5};
    const uint8_t first = data[0];
    globals->Model.CutConditionFileVer = (first & 0x80) ? 2 : 5;
    const std::string path = trvfuzz::WriteScratchFile("conditions.xml", data + 1, size - 1);
    switch (first % 4) {
        case 0: Favorites(path); break;
        case 1: Perforation(path, (first & 0x40) != 0); break;
        default: Media(kMediaTypes[(first >> 2) & 15], path); break;
    }
    DeleteAllConditionDocuments();
    DeletePerfDOMTree();
    return 0;
}
