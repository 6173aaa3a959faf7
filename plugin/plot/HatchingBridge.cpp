// The bridge between a coating work group and the hatching engine: host
// paths (points) into a library document (millimetres) and the hatch lines
// back. Not here: the engine's geometry, nor the sorting and writing of the
// lines, which go on as for any other path.
#include "plot/HatchingBridge.h"

#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/HostSuites.h"
#include "core/SettingPredicates.h"
#include "plot/CutConditionCommand.h"
#include "plot/FileOutput.h"
#include "plot/JobState.h"
#include "core/Units.h"

#include <AIPath.h>
#include <AIPathStyle.h>
#include <AITag.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ConvertGroupToKIF gives its layer the first name, and ConvertKIFToGroup looks for the finished
// lines under the second, so shapes and lines stay apart in one document.
const char* const kWorkLayerName = "Tavoro_HatchingWorkLayer";
const char* const kPathLayerName = "Tavoro_HatchingPathLayer";
const char* const kBlackName = "HatchingBlack";

// Library art types and placements.
constexpr int16_t kZrBezier = 2, kZrCompound = 3, kZrPath = 4;
// The same number as kZrPath, but a placement: ZrGiCreateArt takes the type first and the
// placement second, and swapping two int16_t arguments would still compile.
constexpr int16_t kZrFirstChild = 4;
// Takes part in the hatching (bit 0x02) among the usual path bits.
constexpr int16_t kWorkPathBits = 0x07;
// The bit is also within kWorkPathBits, so it tells lines from other art only inside the path
// layer.
constexpr uint8_t kHatchLineBit = 0x02;

// Condition items of the coating type.
constexpr int32_t kItemFillDirection = 35, kItemJoinLimit = 37, kItemFillOffset = 38, kItemMisalignment = 40,
                  kItemSpeed = 50, kItemPitch = 51, kItemSpeedAdjust = 52, kItemPitchAdjust = 53;

// Angles in single precision, as the engine is given them.
constexpr double kThreeQuarterTurn = 4.71238899230957;
constexpr double kHalfTurn = 3.1415927410125732;
constexpr double kQuarterTurn = 1.5707963705062866;

// The reference map of the current conversion; -1 outside one.
int16_t sHatchingMap = -1;

// A library code becomes the job's code; one beyond the plug-in's range
// still fails the job.
void Lib(uint64_t code) {
    if (code == 0) return;
    // The range is tested before the cast because narrowing could turn a failure into success:
    // 0x100000000 would become 0.
    QVException(code <= static_cast<uint64_t>(INT32_MAX) ? static_cast<int32_t>(code) : kQVUnknownErr);
}

// The braces fill ZRRECT by position, in the order top, left, right, bottom, which is not the
// order of the host's rectangle.
ZRRECT MillimetreRect(const AIRealRect& r) {
    return ZRRECT{r.top * kMillimetresPerPoint, r.left * kMillimetresPerPoint, r.right * kMillimetresPerPoint,
                  r.bottom * kMillimetresPerPoint};
}

// This and Points only scale; neither moves the origin nor flips an axis, so lines come back in
// the place the shapes were taken from. An inch, 72 points, becomes about 25.4 mm.
ZRPOINT Millimetres(const AIRealPoint& p) { return ZRPOINT{p.h * kMillimetresPerPoint, p.v * kMillimetresPerPoint}; }
AIRealPoint Points(const ZRPOINT& p) { return AIRealPoint{p.x * kPointsPerMillimetre, p.y * kPointsPerMillimetre}; }

// Deletes the library documents and the conversion's map, so nothing of one
// group reaches the next (the map would keep pointers into dead documents).
void DropLibraryState() {
    // The results here are ignored on purpose: this also runs after a failure and outside QVGuard,
    // where raising would lose the first error code.
    ZrGiDeleteAllDocuments();
    if (sHatchingMap >= 0) {
        // The four current indexes let go of the table before it is deleted, so none of them names
        // a dead one.
        ZrGiSetRefMapHatchingSIndex(-1);
        ZrGiSetRefMapHatchingEIndex(-1);
        ZrGiSetRefMapHatchingPlotIndex(-1);
        ZrGiSetRefMapIndex(-1);
        ZrGiDeleteSpecificRefMapTable(sHatchingMap);
        // Makes a second call skip the map, as happens when ConvertGroupToKIF fails and
        // HatchWorkGroup then cleans up as well.
        sHatchingMap = -1;
    }
}

// Copies one host path as two library arts: a path that carries the box, colour, flags and matrix,
// and a Bezier child that carries the points. AddHatchLine reads the same pair on the way back.
void AddWorkPath(AIArtHandle art, void* parent) {
    int32_t count = 0;
    QVException(sAIPath->GetPathSegmentCount(art, &count));
    std::vector<AIPathSegment> segments(static_cast<size_t>(count));
    if (count > 0) QVException(sAIPath->GetPathSegments(art, 0, count, segments.data()));
    AIBoolean closed = false;
    QVException(sAIPath->GetPathClosed(art, &closed));
    void* path = nullptr;
    void* bezier = nullptr;
    Lib(ZrGiCreateArt(kZrPath, kZrFirstChild, parent, &path));
    Lib(ZrGiCreateArt(kZrBezier, kZrFirstChild, path, &bezier));
    auto add = [&](const AIPathSegment& s) {
        ZRBEZIERPOINT p;
        p.anchor = Millimetres(s.p);
        p.in = Millimetres(s.in);
        p.out = Millimetres(s.out);
        Lib(ZrGiSetBezierPoint(bezier, &p));
    };
    for (const AIPathSegment& s : segments) add(s);
    // The first segment is repeated at the end of a closed path, so the closing curve has both its
    // end points and handles in the list: a triangle of 3 segments goes in as 4 points. An open
    // path goes in as it is.
    if (closed && !segments.empty()) add(segments.front());
    AIRealRect bounds{};
    QVException(sAIArt->GetArtBounds(art, &bounds));
    const ZRRECT box = MillimetreRect(bounds);
    Lib(ZrGiSetBoundingBox(path, &box));
    ZRCOLOR black;
    black.name = kBlackName;
    black.kind = 1;
    Lib(ZrGiSetPathColor(2, path, &black, kBlackName));
    Lib(ZrGiSetPathProp(path, kWorkPathBits));
    Lib(ZrGiSetPathClosed(path, closed ? 1 : 0));
    ZRKIFMATRIX identity;
    Lib(ZrMiSetMatrixIdentity(&identity));
    Lib(ZrGiSetArtMatrix(path, &identity));
}

// Paths and compound paths of the group (nested groups are walked through)
// into the layer; a compound keeps its members together.
void AddWorkArts(AIArtHandle parentArt, void* layer) {
    AIArtHandle art = nullptr;
    QVException(sAIArt->GetArtFirstChild(parentArt, &art));
    while (art != nullptr) {
        int16_t type = 0;
        QVException(sAIArt->GetArtType(art, &type));
        if (type == kPathArt) {
            AddWorkPath(art, layer);
        } else if (type == kCompoundPathArt) {
            void* compound = nullptr;
            // The compound becomes the parent of its member paths in the library too, so an
            // outline and its holes are still one shape there.
            Lib(ZrGiCreateArt(kZrCompound, kZrFirstChild, layer, &compound));
            AIArtHandle member = nullptr;
            QVException(sAIArt->GetArtFirstChild(art, &member));
            while (member != nullptr) {
                int16_t memberType = 0;
                QVException(sAIArt->GetArtType(member, &memberType));
                // Only direct member paths are taken; a group inside a compound is not walked
                // through.
                if (memberType == kPathArt) AddWorkPath(member, compound);
                QVException(sAIArt->GetArtSibling(member, &member));
            }
        } else if (type == kGroupArt) {
            // The same layer is passed down, so the nesting of groups is flattened. Art that is
            // neither path, compound nor group adds nothing.
            AddWorkArts(art, layer);
        }
        QVException(sAIArt->GetArtSibling(art, &art));
    }
}

// One hatch line as a host path at the bottom of the group.
void AddHatchLine(AIArtHandle group, void* path, void* bezier) {
    int64_t count = 0;
    Lib(ZrGiGetPathSegmentCount(bezier, &count));
    // The host takes a 32-bit count, so a longer line is passed over, as is an empty one, without
    // failing the job.
    if (count <= 0 || count > INT32_MAX) return;
    int32_t closed = 0;
    Lib(ZrGiGetPathClosed(path, &closed));
    std::vector<AIPathSegment> segments(static_cast<size_t>(count));
    for (int64_t n = 0; n < count; ++n) {
        ZRBEZIERPOINT p;
        Lib(ZrGiGetPathSegment(bezier, n, &p));
        // The last field marks a corner point, which keeps the two handles independent of each
        // other.
        segments[static_cast<size_t>(n)] = AIPathSegment{Points(p.anchor), Points(p.in), Points(p.out), true};
    }
    AIArtHandle line = nullptr;
    // Each new line goes below the ones before it, so the group keeps the order in which
    // AddHatchLines meets them.
    QVException(sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, group, &line));
    if (sAIPathStyle == nullptr || sAITag == nullptr) QVException(kSPSuiteNotFoundError);
    const auto& styles = *static_cast<const AIPathStyleSuite*>(sAIPathStyle);
    AIPathStyle style{};
    // The style is read first so that only the two paint flags change and the rest stays as the
    // host set it for a new path.
    QVException(styles.GetPathStyle(line, &style));
    style.fillPaint = false;
    style.strokePaint = true;
    QVException(styles.SetPathStyle(line, &style));
    QVException(sAIPath->InsertPathSegments(line, 0, static_cast<int32_t>(count), segments.data()));
    QVException(sAIPath->SetPathClosed(line, closed != 0));
    QVException(static_cast<const AITagSuite*>(sAITag)->SetTag(line, kHatchingPathTag, "string", ""));
}

// Walks the layer and, by calling itself, the compounds in it. The host group is passed down
// unchanged, so lines from a compound end up directly in the group.
void AddHatchLines(AIArtHandle group, void* parent) {
    void* art = nullptr;
    Lib(ZrGiGetArtFirstChild(parent, &art));
    while (art != nullptr) {
        int16_t type = -1;
        Lib(ZrGiGetArtType(art, &type));
        if (type == kZrCompound) {
            AddHatchLines(group, art);
        } else if (type == kZrPath) {
            uint8_t flags = 0;
            Lib(ZrGiGetPathAttrFlag(art, &flags));
            void* component = nullptr;
            Lib(ZrGiGetArtFirstChild(art, &component));
            int16_t componentType = -1;
            if (component != nullptr) Lib(ZrGiGetArtType(component, &componentType));
            // Both tests must hold: flags of 0x07 pass the bit test, 0x05 do not, and a path whose
            // first child is missing or no Bezier is skipped because AddHatchLine reads its points
            // from that child.
            if ((flags & kHatchLineBit) && componentType == kZrBezier) AddHatchLine(group, art, component);
        }
        Lib(ZrGiGetArtSibling(art, &art));
    }
}

// The angle is the full turn less the setting: 90 degrees gives 4.712 (270 degrees) and 270 gives
// 1.571 (90 degrees). Values other than 90, 180 and 270 give no rotation.
double RotationAngle(int16_t degrees) {
    switch (degrees) {
        case 90: return kThreeQuarterTurn;
        case 180: return kHalfTurn;
        case 270: return kQuarterTurn;
        default: return 0;
    }
}

}  // namespace

// Fills the settings in two steps, first from the globals and the job, then from the named
// condition. The struct is reset at the start, so nothing of an earlier call remains.
int32_t HatchingSettingsFor(const char* conditionName, HatchingSettings* s) {
    return QVGuard([&] {
        *s = HatchingSettings{};
        if (g != nullptr) {
            s->rotation = g->Rotation;
            s->hScale = g->ObjectHScale;
            s->vScale = g->ObjectVScale;
            s->mirror = g->Mirror;
            s->previewMisalignmentCorrect = g->PreviewMisalignmentCorrect;
        }
        s->cutPreview = gPlotJob.CutPreview;
        // Without a name this is a success with haveCondition still false, and HatchingInfoFrom
        // then leaves the condition's fields alone.
        if (conditionName == nullptr) return;
        const struct {
            int32_t item;
            float* value;
        } items[] = {{kItemPitch, &s->pitch},
                     {kItemPitchAdjust, &s->pitchAdjust},
                     {kItemMisalignment, &s->misalignmentCorrect},
                     {kItemFillOffset, &s->fillOffset},
                     {kItemJoinLimit, &s->joinLimit},
                     {kItemSpeed, &s->speed},
                     {kItemSpeedAdjust, &s->speedAdjust}};
        // The first item that cannot be read ends the call with its code, and the fields after it
        // keep their defaults.
        for (const auto& i : items) QVException(GetFloatConditionItemValue(conditionName, 0, i.item, i.value));
        float direction = 0;
        QVException(GetFloatConditionItemValue(conditionName, 0, kItemFillDirection, &direction));
        s->fillDirection = static_cast<int16_t>(direction);
        // Set last, so it is true only when all eight items were read.
        s->haveCondition = true;
    });
}

ZRHATCHINGINGO HatchingInfoFrom(const HatchingSettings& s) {
    ZRHATCHINGINGO info;
    ZrInitializeHatchingInfo(&info);
    ZrMiSetMatrixIdentity(&info.matrix);
    ZrMiConcatMatrixRotate(&info.matrix, RotationAngle(s.rotation));
    // The scales are percentages: 100 gives a factor of 1.0 and 50 gives 0.5.
    ZrMiConcatMatrixScale(&info.matrix, s.hScale / 100.0, s.vScale / 100.0);
    info.mirror = s.mirror ? 1 : 0;
    info.evenOdd = 1;
    info.mode = 1;
    info.frameOffset = 0;
    // The condition groups as (not a preview, or preview correction on), so the offsets are
    // dropped only for a preview without correction.
    info.keepStartEndOffset = !s.cutPreview || s.previewMisalignmentCorrect ? 1 : 0;
    std::string folder;
    // A folder that does not fit the block is left out rather than cut: a cut
    // name would put the log somewhere else.
    if (GetUserFolderPath(folder) == 0 && folder.size() < sizeof info.logFolder)
        std::memcpy(info.logFolder, folder.c_str(), folder.size() + 1);
    // From here on the values come from the condition; without one, the pitch, angle and distances
    // stay as ZrInitializeHatchingInfo left them.
    if (!s.haveCondition) return info;
    info.pitch = s.pitch + s.pitchAdjust;
    info.startOffset = info.endOffset = s.misalignmentCorrect;
    // The direction works as a switch: 0 gives an angle of 0 and any other value the same
    // three-quarter turn.
    info.angle = s.fillDirection != 0 ? kThreeQuarterTurn : 0;
    info.targetOffset = s.fillOffset;
    info.connectGap = info.areaMarginX = s.joinLimit;
    info.areaMarginY = 0;
    info.meshWidth = 0;
    // The head's run-up and slow-down length at the coating speed (m/s).
    const float u = (s.speed + s.speedAdjust) / 1000.0f;
    // Adding 0.5 before truncating rounds a positive value to the nearest whole number. At a speed
    // of 500, u is 0.5, the quotient 170.07 and n 170; the length is then 9.5 + 42.48, about
    // 51.98. An int16_t holds n up to a u of about 96.
    const int16_t n = static_cast<int16_t>(std::trunc(u / 2.9400001168251038 * 1000 + 0.5));
    const float a = u * 38 * 0.5f + 0.0014700000584125519f * static_cast<float>(n) * static_cast<float>(n);
    info.accelDistance = info.decelDistance = a;
    return info;
}

// Builds the library document for one group. On success the document and the map stay alive for
// the engine, and the caller must end with DropLibraryState, as HatchWorkGroup does.
int32_t ConvertGroupToKIF(AIArtHandle group, int32_t* documentIndex) {
    *documentIndex = -1;
    const int32_t code = QVGuard([&] {
        AIArtHandle first = nullptr;
        QVException(sAIArt->GetArtFirstChild(group, &first));
        // An empty group returns 0 with the index still -1, before anything is created in the
        // library; callers must test the index as well as the code.
        if (first == nullptr) return;
        int16_t index = -1;
        Lib(ZrGiCreateDocument(0, &index));
        // The table's index goes straight into the static, so DropLibraryState can find the table
        // if a later step raises.
        Lib(ZrGiCreateRefMapTable(&sHatchingMap));
        Lib(ZrGiSetRefMapIndex(sHatchingMap));
        Lib(ZrGiSetRefMapHatchingSIndex(sHatchingMap));
        Lib(ZrGiSetRefMapHatchingEIndex(sHatchingMap));
        Lib(ZrGiSetRefMapHatchingPlotIndex(sHatchingMap));
        const ZRRECT empty;
        Lib(ZrGiSetDocBoundingBox(&empty));
        void* layer = nullptr;
        Lib(ZrGiCreateLayer(0, nullptr, &layer));
        Lib(ZrGiSetLayerName(layer, kWorkLayerName));
        AIRealRect bounds{};
        QVException(sAIArt->GetArtBounds(group, &bounds));
        const ZRRECT box = MillimetreRect(bounds);
        Lib(ZrGiSetBoundingBox(layer, &box));
        Lib(ZrGiSetDocBoundingBox(&box));
        AddWorkArts(group, layer);
        *documentIndex = index;
    });
    if (code != 0) {
        *documentIndex = -1;
        // A half-built document is removed here, so a caller that gets an error has no library
        // state to release.
        DropLibraryState();
    }
    return code;
}

int32_t ConvertKIFToGroup(AIArtHandle group) {
    return QVGuard([&] {
        void* layer = nullptr;
        // The result is not passed to Lib: a layer that is not found means no lines to add, not a
        // failed job.
        ZrGiGetLayerFromName(&layer, kPathLayerName);
        if (layer != nullptr) AddHatchLines(group, layer);
    });
}

// Replaces the shapes in the group by their hatch lines. Conversion, settings and hatching all
// come before the first change to the group, so a failure in any of them leaves the artwork as it
// was.
int32_t HatchWorkGroup(AIArtHandle group, const char* conditionName) {
    const int32_t code = QVGuard([&] {
        int32_t index = -1;
        QVException(ConvertGroupToKIF(group, &index));
        if (index < 0) return;
        HatchingSettings settings;
        QVException(HatchingSettingsFor(conditionName, &settings));
        ZRHATCHINGINGO info = HatchingInfoFrom(settings);
        // The index began as an int16_t in ConvertGroupToKIF, so narrowing it back loses nothing.
        int16_t document = static_cast<int16_t>(index);
        Lib(ZrCreateHatching(&document, &info));
        // The shapes give way to their lines; the next art is taken first.
        AIArtHandle art = nullptr;
        QVException(sAIArt->GetArtFirstChild(group, &art));
        while (art != nullptr) {
            AIArtHandle next = nullptr;
            QVException(sAIArt->GetArtSibling(art, &next));
            QVException(sAIArt->DisposeArt(art));
            art = next;
        }
        // The lines are added after the loop above; added earlier, they would be disposed of with
        // the shapes.
        QVException(ConvertKIFToGroup(group));
    });
    // Outside the guard, so it runs after success, failure and the early return for an empty group
    // alike.
    DropLibraryState();
    return code;
}
