/*
 * Runs the host's pathfinder filters, its offset action and other plug-ins' menu commands on the
 * current selection, and returns the outcome as an error code. Multi-step work runs inside
 * QVGuard, where QVException leaves the block on an error and the guard returns its code, so
 * cleanup needed either way stands after the guard. The pathfinder commands go through
 * WithSavedSelection, which notes the selection, plays the filter and reselects; PathOutline keeps
 * the same order around a menu command sent by OtherPluginCall. PathOffsetAction first settles the
 * path directions, because its removal of small shapes depends on them.
 */
#include "plot/PathOperations.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Progress.h"
#include "core/HostSuites.h"
#include "plot/ArtSelector.h"
#include "plot/PathControl.h"

#include <AIActionManager.h>
#include <AIArtSet.h>
#include <AIBlendStyle.h>
#include <AIPathStyle.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Call it inside a QVGuard block, since a null suite leaves through QVException. The cast is
// unchecked, so T must be the suite type the pointer was acquired for.
template <class T>
const T& Need(const void* suite) {
    if (!suite) QVException(kSPSuiteNotFoundError);
    return *static_cast<const T*>(suite);
}

// Saves the selection, runs `body`, then hands the selection back as the
// pathfinder wrappers do; the saved set is released on every path.
int32_t WithSavedSelection(int32_t (*body)()) {
    AIArtSet saved = nullptr;
    const int32_t code = QVGuard([&] {
        int32_t count = 0;
        QVException(GetSelectedArt(&saved, &count));
        QVException(body());
        // A cancel during the body leaves here, before the two calls that restore the selection.
        if (ProgressCancel()) QVException(kQVUserCanceledErr);
        QVException(RenewalSelectState());
        QVException(ReselectArt(saved));
    });
    DisposeArtSet(&saved);
    return code;
}

// Packs four characters with the first in the highest byte: "ofst" gives 0x6F667374. The array
// size of 5 admits only four-character literals plus their NUL, and the uint8_t casts keep a
// negative char from spreading its sign bits.
uint32_t Key(const char (&k)[5]) {
    return (uint32_t(uint8_t(k[0])) << 24) | (uint32_t(uint8_t(k[1])) << 16) | (uint32_t(uint8_t(k[2])) << 8) |
           uint32_t(uint8_t(k[3]));
}

}  // namespace

int32_t OtherPluginCall(const char* menuKey, const char* caller, const char* selector) {
    return QVGuard([&] {
        if (!sAIMenu || !sSPInterface) QVException(kSPSuiteNotFoundError);
        int32_t count = 0;
        QVException(sAIMenu->CountMenuItems(&count));
        AIMenuItemHandle item = nullptr;
        for (int32_t i = 0; i < count && !item; ++i) {
            AIMenuItemHandle candidate = nullptr;
            const char* key = nullptr;
            // An item the host cannot return is passed over, so it does not end the search.
            if (sAIMenu->GetNthMenuItem(i, &candidate) != kNoErr) continue;
            if (sAIMenu->GetItemKeyName(candidate, &key) == kNoErr && key && std::strcmp(key, menuKey) == 0)
                item = candidate;
        }
        if (!item) QVException(kQVFileNotFoundErr);
        SPPluginRef owner = nullptr;
        QVException(sAIMenu->GetMenuItemPlugin(item, &owner));
        if (!owner) QVException(kQVFileNotFoundErr);
        AIMenuMessage message{};
        QVException(sSPInterface->SetupMessageData(owner, &message.d));
        message.menuItem = item;
        SPErr result = kNoErr;
        const SPErr sent = sSPInterface->SendMessage(owner, caller, selector, &message, &result);
        // Emptied before either code is checked, so the data set up above is released even when
        // the call failed.
        sSPInterface->EmptyMessageData(owner, &message.d);
        // The delivery error comes first; result holds what the called plug-in itself answered.
        QVException(sent);
        QVException(result);
    });
}

int32_t PlayPathfinderWithParams(int16_t kind, const AIPathfinderParams* parameters) {
    // An unknown kind counts as success, even when the pathfinder suite is missing.
    if (kind < 0 || kind > 12) return kQVNoErr;
    if (!sAIPathfinder) return kSPSuiteNotFoundError;
    const SPErr code = static_cast<const AIPathfinderSuite*>(sAIPathfinder)->PlayPathfinder(kind, parameters);
    // Callers receive a memory failure as a cancel and cannot tell the two apart.
    return code == kSPOutOfMemoryError ? kQVUserCanceledErr : code;
}

int32_t PlayPathfinder(int16_t kind) {
    AIPathfinderParams params{};
    params.precision = 10.0;
    params.unset = -1;
    params.removeRedundantPoints = 1;
    params.divideExtractUnpainted = 1;
    params.mixSoftRate = 0.5;
    params.mixConvertCustomColors = 1;
    // Without loaded settings the trap width is 0.
    params.trapThickness = g ? g->TrapSize : 0;
    params.trapHeightWidthRatio = 1.0;
    params.trapTintReduction = 0.4;
    params.trapMaxTint = 1.0;
    params.trapTolerance = 0.05;
    return PlayPathfinderWithParams(kind, &params);
}

int32_t PathUnite() {
    int32_t count = 0;
    AIArtSet probe = nullptr;
    const int32_t code = GetSelectedArt(&probe, &count);
    // Only the count is needed; the set is released before the code is tested, so an error does
    // not leak it.
    DisposeArtSet(&probe);
    if (code != kQVNoErr) return code;
    // One object unites with nothing: the document stays as it is.
    if (count <= 1) return kQVNoErr;
    // The body is a plain function pointer, so the lambda cannot capture and the filter number is
    // written inside it.
    return WithSavedSelection([] { return PlayPathfinder(0); });
}

int32_t PathTrim() {
    // Trim, merge and trap have no count check like the one in PathUnite, so a single object is
    // also sent to the filter.
    return WithSavedSelection([] { return PlayPathfinder(7); });
}
int32_t PathMerge() {
    return WithSavedSelection([] { return PlayPathfinder(8); });
}
int32_t PathTrap() {
    return WithSavedSelection([] { return PlayPathfinder(12); });
}

int32_t PathOutline() {
    AIArtSet saved = nullptr;
    const int32_t code = QVGuard([&] {
        const auto& styles = Need<AIPathStyleSuite>(sAIPathStyle);
        int32_t count = 0;
        QVException(GetSelectedArt(&saved, &count));
        std::vector<AIArtHandle> paths;
        QVException(GetSelectedPathVector(paths));
        // The outline command skips hairlines; they become the thinnest stroke it outlines.
        for (AIArtHandle path : paths) {
            AIPathStyle style{};
            QVException(styles.GetPathStyle(path, &style));
            // A stroke of width 0 or 0.005 becomes 0.01, while 0.01 and wider, and paths without a
            // stroke, stay untouched. The whole style was read first, so writing it back changes
            // the width alone.
            if (style.strokePaint && style.stroke.width < 0.01) {
                style.stroke.width = 0.01;
                QVException(styles.SetPathStyle(path, &style));
            }
        }
        QVException(OtherPluginCall("OffsetPath v22", kCallerAIMenu, kSelectorAIGoMenuItem));
        if (ProgressCancel()) QVException(kQVUserCanceledErr);
        QVException(RenewalSelectState());
        QVException(ReselectArt(saved));
        // This suite is optional: without it the isolation step is skipped and the command still
        // succeeds.
        if (const auto* blend = static_cast<const AIBlendStyleSuite*>(sAIBlendStyle)) {
            std::vector<AIArtHandle> now;
            // Reads the selection as it stands after the command, not the handles gathered before
            // it.
            QVException(GetSelectedPathVector(now));
            for (AIArtHandle path : now) QVException(blend->SetIsolated(path, false));
        }
    });
    DisposeArtSet(&saved);
    return code;
}

int32_t PathOffsetAction(const char* joinText, float offset, float miterLimit) {
    return QVGuard([&] {
        const auto& actions = Need<AIActionManagerSuite>(sAIActionManager);
        // Makes outer paths clockwise and alternates with nesting depth, so direction tells an
        // outline from a hole. The test in the loop below relies on this having run.
        QVException(InsideOutsideTurnControl(0));
        // A zero offset goes on as a tiny positive one, so the action is still played.
        if (offset == 0) offset = 0.001f;
        std::vector<AIArtHandle> paths;
        QVException(GetSelectedPathVector(paths));
        for (AIArtHandle path : paths) {
            const bool clockwise = IsClockwisePath(path) != 0;
            // Picks the paths that shrink: clockwise ones under a negative offset, anticlockwise
            // ones under a positive offset. With offset -2, a clockwise shape of 1.5 by 2 points
            // is removed, but one of 1.5 by 3 stays, because both sides must be within the limit.
            if (clockwise == (offset < 0)) {
                AIRealRect box{};
                QVException(sAIArt->GetArtBounds(path, &box));
                const double limit = std::fabs(offset);
                // A shape this small vanishes under the offset; the host would leave a stray point.
                if (std::fabs(box.right - box.left) <= limit && std::fabs(box.top - box.bottom) <= limit)
                    QVException(sAIArt->DisposeArt(path));
            }
        }
        // The join comes as its tag (a stored setting) or as its shown text.
        auto is = [&](const char* tag) {
            return joinText && (std::strcmp(joinText, tag) == 0 || std::strcmp(joinText, Tag2Msg(tag)) == 0);
        };
        // Any other text, and a null joinText, gives join type 1.
        const int32_t join = is("<kMiterJoinType>") ? 2 : is("<kRoundJoinType>") ? 0 : 1;
        AIActionParamValueRef params = nullptr;
        QVException(actions.AINewActionParamValue(&params));
        // The first failure skips the remaining steps, but the parameter block is still deleted
        // before the code is raised.
        SPErr code = actions.AIActionSetReal(params, Key("ofst"), offset);
        if (!code) code = actions.AIActionSetReal(params, Key("mitr"), miterLimit);
        if (!code) code = actions.AIActionSetEnumerated(params, Key("jntp"), "", join);
        if (!code) code = actions.PlayActionEvent("ai_plugin_offset", kDialogNone, params);
        actions.AIDeleteActionParamValue(params);
        QVException(code);
    });
}
