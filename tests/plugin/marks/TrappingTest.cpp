// The trapping command on a live stand-in host: three stacked squares, each
// lower colour grows by the trap size only where the one above borders it,
// the result is one group with the top colour on top, the working tag is
// gone, undo gives the document back; the dialog lists the colours from the
// top of the stack (pictures in build/screenshots/), and a one-colour
// selection or Cancel leaves the document unchanged.
#include "ArtworkToolFixture.h"

#include "marks/Trapping.h"
#include "toolkit/WxADMItem.h"
#include "toolkit/WxADMList.h"

#include <AIUndo.h>

#include <cmath>
#include <fstream>

namespace {

using namespace artworktool;

// Squares from the bottom up: cyan 0..100, magenta 60..160, black 120..220 (x), all 0..100 high.
constexpr const char* kStacked = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="300pt" height="200pt" viewBox="0 0 300 200">
  <g id="Layer_1">
    <rect x="0" y="50" width="100" height="100" fill="#00ffff"/>
    <rect x="60" y="50" width="100" height="100" fill="#ff00ff"/>
    <rect x="120" y="50" width="100" height="100" fill="#000000"/>
  </g>
</svg>
)svg";

double Area(const arthost::ArtRecord* a) {
    double area = 0;
    const auto& s = a->d.segments();
    for (size_t i = 0; i < s.size(); ++i) {
        const AIRealPoint &p = s[i].p, &q = s[(i + 1) % s.size()].p;
        area += double(p.h) * q.v - double(q.h) * p.v;
    }
    return std::fabs(area) / 2;
}

class Trap : public Fixture {
  protected:
    void OpenText(const char* text) {
        const fs::path file = plugins_->path() / "stacked.svg";
        std::ofstream(file) << text;
        std::string error;
        ASSERT_TRUE(host_->openDocument(file, error)) << error;
        host_->selectAll(true);
    }
    // The command in an undo step of its own, as the host's menu runs it.
    int32_t RunTrapping(arthost::UndoStep& step) {
        host_->document()->beginUndoStep(step);
        const int32_t code = Trapping();
        host_->document()->recordUndoInto(nullptr);
        return code;
    }
    // The dialog's rows from the top.
    static std::vector<std::string> Rows(ADMDialogRef d) {
        std::vector<std::string> rows;
        ADMListRef list = sADMItem->GetList(sADMDialog->GetItem(d, 5));
        for (int32_t i = 0; i < sADMList->NumberOfEntries(list); ++i) {
            char text[104] = {};
            sADMEntry->GetText(sADMList->IndexEntry(list, i), text, sizeof text);
            rows.push_back(text);
        }
        return rows;
    }
};

TEST_F(Trap, EachLowerColourGrowsUnderTheOneAboveOnlyWhereItBordersIt) {
    OpenText(kStacked);
    g->TrapSize = 5;
    OwnDialogItem() = 5;
    std::vector<std::string> rows;
    Body() = [&](ADMDialogRef d) {
        rows = Rows(d);
        Click(d, 1);
    };
    const std::string before = Saved();
    arthost::UndoStep step;
    ASSERT_EQ(RunTrapping(step), 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "R=0 G=0 B=0") << "the top of the stack first";
    EXPECT_EQ(rows[2], "R=0 G=255 B=255");
    // One new group holds the three colours, the top one on top.
    std::vector<arthost::ArtRecord*> paths;
    for (arthost::ArtRecord* a : host_->document()->allArt())
        if (a->d.type == kPathArt) paths.push_back(a);
    ASSERT_EQ(paths.size(), 3u);
    const arthost::ArtRecord* group = paths[0]->d.parent;
    ASSERT_EQ(group->d.type, kGroupArt);
    for (const arthost::ArtRecord* p : paths) EXPECT_EQ(p->d.parent, group);
    EXPECT_EQ(paths[0]->d.style->fill.color.kind, kThreeColor);
    EXPECT_NEAR(paths[0]->d.style->fill.color.c.rgb.red + paths[0]->d.style->fill.color.c.rgb.blue, 0, 1e-6);
    // After the merge the visible parts are 60, 60 and 100 wide; each lower one grows by 5 under the next.
    EXPECT_NEAR(Area(paths[0]), 100 * 100, 1);
    EXPECT_NEAR(Area(paths[1]), 65 * 100, 1);
    EXPECT_NEAR(Area(paths[2]), 65 * 100, 1);
    EXPECT_TRUE(Tagged("TavoroTrevaniTrapTag", kPathArt).empty());
    EXPECT_EQ(Saved().find("TavoroTrevaniTrapTag"), std::string::npos);
    host_->document()->undoTo(step);
    EXPECT_EQ(Saved(), before);
}

// The mouse on an entry of the colour list, in the entry's coordinates.
void EntryMouse(ADMDialogRef d, wxEventType type, int entry, int x, int y) {
    WxADMList* list = ToWxItem(sADMDialog->GetItem(d, 5))->List();
    wxRect r;
    ASSERT_TRUE(list->ListBox()->GetItemRect(entry, r));
    wxWindow* rows = list->ListBox()->GetChildren().front();
    wxMouseEvent event(type);
    event.SetEventObject(rows);
    event.SetPosition(wxPoint(x, r.y + y));
    event.SetLeftDown(type != wxEVT_LEFT_UP);
    rows->HandleWindowEvent(event);
}

TEST_F(Trap, DraggingAColourDownTheListPutsItLowerInTheStack) {
    OpenText(kStacked);
    g->TrapSize = 5;
    OwnDialogItem() = 5;
    std::vector<std::string> rows;
    Body() = [&](ADMDialogRef d) {
        ADMRect row{};
        sADMEntry->GetLocalRect(sADMList->IndexEntry(sADMItem->GetList(sADMDialog->GetItem(d, 5)), 0), &row);
        const int h = row.bottom - row.top;
        // Black, on top, goes down to the top of the third row: below magenta, above cyan.
        EntryMouse(d, wxEVT_LEFT_DOWN, 0, 100, 8);
        EntryMouse(d, wxEVT_MOTION, 0, 100, 8 + h);
        EntryMouse(d, wxEVT_MOTION, 0, 100, 2 * h + 2);
        EntryMouse(d, wxEVT_LEFT_UP, 0, 100, 2 * h + 2);
        rows = Rows(d);
        Click(d, 1);
    };
    arthost::UndoStep step;
    ASSERT_EQ(RunTrapping(step), 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "R=255 G=0 B=255");
    EXPECT_EQ(rows[1], "R=0 G=0 B=0");
    EXPECT_EQ(rows[2], "R=0 G=255 B=255");
    // Magenta now lies on top and keeps its size; black and cyan each grow under it.
    std::vector<arthost::ArtRecord*> paths;
    for (arthost::ArtRecord* a : host_->document()->allArt())
        if (a->d.type == kPathArt) paths.push_back(a);
    ASSERT_EQ(paths.size(), 3u);
    const AIColor& top = paths[0]->d.style->fill.color;
    EXPECT_NEAR(top.c.rgb.red + top.c.rgb.blue - top.c.rgb.green, 2, 1e-6) << "magenta on top";
    EXPECT_NEAR(Area(paths[0]), 60 * 100, 1);
    EXPECT_NEAR(Area(paths[1]), 105 * 100, 1);
    EXPECT_NEAR(Area(paths[2]), 65 * 100, 1);
}

TEST_F(Trap, OneColourOrCancelLeavesTheDocumentAsItWas) {
    struct Case {
        const char* name;
        const char* document;
        bool cancel;
    };
    const std::string oneColour = std::string(kStacked).replace(std::string(kStacked).find("#ff00ff"), 7, "#00ffff");
    const std::string twoOfOne = std::string(oneColour).replace(std::string(oneColour).find("#000000"), 7, "#00ffff");
    const Case cases[] = {{"one colour", twoOfOne.c_str(), false}, {"cancel", kStacked, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenText(c.document);
        OwnDialogItem() = 5;
        bool shown = false;
        Body() = [&](ADMDialogRef d) {
            shown = true;
            Click(d, 2);
        };
        const std::string before = Saved();
        arthost::UndoStep step;
        EXPECT_EQ(RunTrapping(step), kQVUserCanceledErr);
        EXPECT_EQ(shown, c.cancel);
        EXPECT_EQ(Saved(), before);
    }
}

TEST_F(Trap, TheDialogIsLookedAtInEnglishAndJapanese) {
    struct Case {
        const char* language;
        const char* file;
        const char* name;
    };
    for (const Case& c : {Case{"ENGLISH", "MacEnglish.tfd", "trapping-dialog-en"},
                          Case{"JAPANESE", "MacJapanese.tfd", "trapping-dialog-ja"}}) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language, c.file);
        OpenText(kStacked);
        OwnDialogItem() = 5;
        Body() = [&](ADMDialogRef d) {
            for (int32_t id : {1, 2, 3}) {
                char text[256] = {};
                sADMItem->GetText(sADMDialog->GetItem(d, id), text, sizeof text);
                EXPECT_EQ(std::string(text).find("<k"), std::string::npos) << "no raw tag in item " << id;
            }
            toolkittest::RunPendingEvents(200);
            const wxImage shot = toolkittest::Screenshot(ToWxDialog(d));
            EXPECT_TRUE(shot.IsOk());
            EXPECT_FALSE(toolkittest::SaveScreenshot(shot, c.name).empty());
            Click(d, 2);
        };
        arthost::UndoStep step;
        EXPECT_EQ(RunTrapping(step), kQVUserCanceledErr);
    }
}

}  // namespace
