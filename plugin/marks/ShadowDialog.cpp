// The shadow dialog: the kind buttons, the colour swatch, the parameters of
// the kind and a preview of the artwork over its shadow with the shadow's
// frame. Every change moves the shadow art at once (MoveShadow) and redraws
// the preview; OK stores the settings. Not for making the shadow (ShadowTool.cpp).
#include "marks/ShadowDialog.h"

#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Preferences.h"
#include "toolkit/CautionDialogs.h"
#include "plot/MarkSuites.h"
#include "marks/ShadowTool.h"
#include "marks/ToolPreview.h"
#include "plot/Matrix.h"
#include "toolkit/DialogItems.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/WxSuites.h"
#include "toolkit/ToolkitEnv.h"

#include <AIDocument.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace marks;

namespace {
// Lays out the dialog as an item table and ties its controls to procs that share state through
// Globals, gShadow, sPreview and sDrag. A control's proc writes the setting into Globals and then
// notifies the preview item, whose own proc calls MoveShadow and asks for a redraw. A drag in the
// preview takes the same road: the track proc turns pixels into document points and sets number
// fields, which then notify as if a user had typed. ShadowDlgInitProc has to measure the object
// before it places the preview, and to attach the procs before it sends the first notifications.
#define PUSH kADMTextPushButtonType
#define STATIC kADMTextStaticType
#define PICTURE kADMPictureStaticType
#define PICRADIO kADMPictureRadioButtonType
#define USER kADMUserType
#define FRAME kADMFrameType
#define SPIN kADMSpinEditType
#define POPUP kADMPopupListType
}  // namespace

// The extern is needed because a const at namespace scope would otherwise be visible in this file
// alone. Items 16 to 22 and 23 to 27 overlap in the same two rows, which works because
// ShowItemsOfKind never shows both sets together. The entry with id -1 ends the list.
extern const DialogItemRecord sShadowDlg[] = {
    {1, 684, 10, 100, 20, PUSH, 0, "", 0, 0},
    {2, 684, 10, 100, 20, PUSH, 0, "", 0, 0},
    {3, 684, 10, 100, 20, PUSH, 0, "<kOKButton>", 0, 1},
    {4, 684, 45, 100, 20, PUSH, 0, "<kCancelButton>", 0, 1},
    {5, 684, 502, 100, 20, PICTURE, 0, "", 136, 0},
    {6, 694, 160, 90, 16, STATIC, 0, "<kShadowColorText>", 0, 0},
    {7, 694, 180, 60, 20, USER, 0, "", 0, 0},
    {13, 10, 10, 100, 512, FRAME, 0, "", 0, 0},
    {8, 11, 11, 97, 102, PICRADIO, 0, "<kDropShadowText>", 358, 0},
    {9, 11, 113, 97, 102, PICRADIO, 0, "<kBoxShadowText>", 359, 0},
    {10, 11, 215, 97, 102, PICRADIO, 0, "<kPerspectiveShadowText>", 360, 0},
    {11, 11, 317, 97, 102, PICRADIO, 0, "<kCastShadowText>", 361, 0},
    {12, 11, 419, 97, 102, PICRADIO, 0, "<kEdgeOffsetText>", 362, 0},
    {14, 120, 10, 554, 434, USER, 0, "", 0, 0},
    {15, 134, 474, 103, 16, STATIC, 0, "<kShadowOffsetText>", 0, 0},
    {16, 242, 479, 9, 9, PICTURE, 0, "", 145, 0},
    {17, 254, 472, 95, 20, SPIN, 0, "", 0, 0},
    {18, 354, 479, 11, 9, PICTURE, 0, "", 146, 0},
    {19, 366, 472, 95, 20, SPIN, 0, "", 0, 0},
    {20, 134, 496, 103, 16, STATIC, 0, "<kShadowScaleText>", 0, 0},
    {21, 254, 494, 95, 20, SPIN, 0, "", 0, 0},
    {22, 351, 496, 20, 16, STATIC, 0, "%", 0, 0},
    {23, 244, 470, 95, 20, SPIN, 0, "", 0, 0},
    {24, 384, 472, 88, 16, STATIC, 0, "<kShadowEdgeJoinText>", 0, 0},
    {25, 484, 470, 170, 24, POPUP, 0, "", 0, 0},
    {26, 344, 496, 128, 16, STATIC, 0, "<kShadowEdgeMiterLimitText>", 0, 0},
    {27, 484, 494, 100, 20, SPIN, 0, "", 0, 0},
    {28, 120, 451, 554, 71, FRAME, 0, "<kShadowOptionText>", 0, 0},
    {-1, 0, 0, 0, 0, "", 0, "", 0, 0},
};

#undef PUSH
#undef STATIC
#undef PICTURE
#undef PICRADIO
#undef USER
#undef FRAME
#undef SPIN
#undef POPUP

namespace {

constexpr float kOffsetLimit = 2834.6458f;  // 1000 mm
constexpr int32_t kStdBlack = 0, kStdWhite = 1, kBackground = 5;
// The buttons' ids follow ShadowKind: kind k is item kFirstKind + k, so item 10 is kind 2,
// perspective. The procs convert both ways by this sum, so the ids 8 to 12 must stay consecutive
// and in the order of the enum.
constexpr int32_t kFirstKind = 8, kPreview = 14, kSwatch = 7;
// Tracker masks: left presses; presses, releases and every move.
constexpr ADMActionMask kTrackPress = 4, kTrackPressReleaseAndMoves = 0x60006;

// Both matrices come from one placement. `screen` takes document points to item pixels and serves
// the frame, the hit tests and, inverted, the mouse; `draw` goes to DrawToolPreview with the art.
// While `ready` is false no art or frame is drawn and the mouse is ignored.
struct PreviewState {
    AIRealMatrix screen{}, draw{};
    bool ready = false;
};
PreviewState sPreview;
// Set by the swatch's track proc: the press asked why the colour is marked.
bool sShowGamutCaution = false;

using dlgitem::Item;

// The notify procs run the default handling first and then use this to drop notifications that are
// not a finished change by the user.
bool UserChanged(ADMNotifierRef n) { return sADMNotifier->IsNotifierType(n, kADMUserChangedNotifier); }

// The single way from a changed setting to the art: the notification makes ShadowPreviewNotifyProc
// move the shadow and redraw.
void NotifyPreview(ADMDialogRef d) {
    if (ADMItemRef p = Item(d, kPreview)) sADMItem->SendNotify(p, kADMUserChangedNotifier);
}

// Turns the popup's shown text back into its language-independent tag, or gives the text itself if
// no tag is found. The result may point into the static buffer, which the next call overwrites, so
// it has to be copied at once.
const char* JoinTag(ADMItemRef popup) {
    static char text[128];
    text[0] = '\0';
    sADMItem->GetText(popup, text, sizeof text);
    const char* tag = Msg2Tag("[SHADOW_DIALOG]", text);
    return tag ? tag : text;
}

// Reads the kind from Globals, so ShadowFunction must be set before the call. The offsets serve
// four kinds, the scale only perspective, and the distance, join and miter limit only the edge
// offset.
void ShowItemsOfKind(ADMDialogRef d) {
    const int32_t kind = g->ShadowFunction;
    for (int32_t i = 0; i < 5; ++i)
        if (ADMItemRef r = Item(d, kFirstKind + i)) sADMItem->SetBooleanValue(r, i == kind);
    for (int32_t id = 16; id <= 19; ++id)
        if (ADMItemRef i = Item(d, id)) sADMItem->Show(i, kind != kEdgeOffsetShadow);
    for (int32_t id = 20; id <= 22; ++id)
        if (ADMItemRef i = Item(d, id)) sADMItem->Show(i, kind == kPerspectiveShadow);
    for (int32_t id = 23; id <= 27; ++id)
        if (ADMItemRef i = Item(d, id)) sADMItem->Show(i, kind == kEdgeOffsetShadow);
}

void FunctionRadioNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    if (!UserChanged(n)) return;
    const int32_t id = sADMItem->GetID(item);
    // The range test keeps an item that is not a kind button from storing a kind outside 0 to 4.
    if (id >= kFirstKind && id < kFirstKind + 5) g->ShadowFunction = id - kFirstKind;
    ADMDialogRef d = sADMItem->GetDialog(item);
    ShowItemsOfKind(d);
    // The options frame lies around the fields that were just shown or hidden, so it is redrawn
    // with them.
    if (ADMItemRef f = Item(d, 28)) sADMItem->Invalidate(f);
    NotifyPreview(d);
}

// Copies one field into Globals and then updates the preview. Typing, the popup, the initial
// notification and SetValue during a drag all come through here, so a new parameter needs its case
// here to reach the art.
void ParamEditNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    if (!UserChanged(n)) return;
    ADMDialogRef d = sADMItem->GetDialog(item);
    switch (sADMItem->GetID(item)) {
        case 17: g->ShadowWidthOffset = sADMItem->GetFloatValue(item); break;
        case 19: g->ShadowHeightOffset = sADMItem->GetFloatValue(item); break;
        case 21: g->ShadowScale = sADMItem->GetFloatValue(item); break;
        case 23: g->ShadowEdgeOffset = sADMItem->GetFloatValue(item); break;
        case 27: g->ShadowEdgeMiterLimit = sADMItem->GetFloatValue(item); break;
        case 25: {
            std::strncpy(g->ShadowEdgeJoin, JoinTag(item), sizeof g->ShadowEdgeJoin - 1);
            // strncpy leaves no terminator when the text fills the buffer, so the last byte is set
            // by hand.
            g->ShadowEdgeJoin[sizeof g->ShadowEdgeJoin - 1] = '\0';
            // Only the miter join has a limit, so label 26 and field 27 are enabled for that tag
            // and disabled for the others.
            const bool miter = std::strcmp(g->ShadowEdgeJoin, "<kMiterJoinType>") == 0;
            for (int32_t id : {26, 27})
                if (ADMItemRef i = Item(d, id)) sADMItem->Enable(i, miter);
            break;
        }
        default: break;
    }
    NotifyPreview(d);
}

// Fits the original object, not the shadow, into 0.4 of the item, which leaves room around it for
// the shadow. Since the shadow's position plays no part, the scale holds still during a drag.
// gShadow.originalBounds must be filled before the call.
void PlacePreview(ADMItemRef preview) {
    ADMRect r{};
    sADMItem->GetLocalRect(preview, &r);
    const PreviewPlacement p = PreviewPlacementFor(gShadow.originalBounds, static_cast<float>(r.right - r.left - 1),
                                                   static_cast<float>(r.bottom - r.top - 1), 0.4f);
    sPreview.screen = PreviewScreenMatrix(p, gShadow.originalBounds);
    sPreview.draw = PreviewDrawMatrix(p, gShadow.originalBounds);
    // A scale of 0 means bounds without width or height, for which `screen` could not be inverted.
    sPreview.ready = p.s > 0;
}

// Moves the shadow before the redraw, so the draw proc finds the new art and frame in gShadow. An
// error is reported and the redraw still follows. The swatch is invalidated as well because it
// also displays gShadow.inGamut.
void ShadowPreviewNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    if (!UserChanged(n)) return;
    if (const int32_t code = MoveShadow()) ErrorAlert(code, true);
    sADMItem->Invalidate(item);
    if (ADMItemRef s = Item(sADMItem->GetDialog(item), kSwatch)) sADMItem->Invalidate(s);
}

// The shadow's frame in blue, its drag handles filled.
void DrawFrame(ADMDrawerRef d) {
    const ADMRGBColor blue{0, 0, 65535};
    sADMDrawer->SetRGBColor(d, &blue);
    ADMPoint c[4];
    for (int i = 0; i < 4; ++i) {
        // The frame is kept in document points and converted at each draw, with the same cut to
        // whole pixels as in CornerAt, so the squares seen are the squares that can be grabbed.
        const AIRealPoint p = MatrixXformPoint(sPreview.screen, gShadow.shadowFrame[i]);
        c[i] = ADMPoint{static_cast<int32_t>(p.h), static_cast<int32_t>(p.v)};
    }
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the outline: corner 3 is joined to corner 0.
        sADMDrawer->DrawLine(d, &c[i], &c[(i + 1) % 4]);
        const ADMRect square{c[i].h - 3, c[i].v - 3, c[i].h + 3, c[i].v + 3};
        if (IsShadowHandle(g->ShadowFunction, i)) sADMDrawer->FillRect(d, &square);
        else sADMDrawer->DrawRect(d, &square);
    }
}

void ShadowPreviewDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    ToolPreviewArt art;
    art.matrix = sPreview.draw;
    if (sPreview.ready) {
        // The shadow goes in first, then the side faces for the kinds that have them, then the
        // originals from last to first, so that the artwork ends up over its shadow.
        art.arts.push_back(gShadow.shadowGroupArt);
        if (HasSideFaces(g->ShadowFunction)) art.arts.push_back(gShadow.persGroupArt);
        for (auto it = gShadow.originalArts.rbegin(); it != gShadow.originalArts.rend(); ++it) art.arts.push_back(*it);
    }
    // The preview stays white in the dark appearance, where the layer swaps its black and white.
    const int32_t white = ToolkitIsDark() ? kStdBlack : kStdWhite;
    // Without a valid placement the art list is empty and no frame callback is passed, which
    // leaves a plain white field.
    const int32_t code = DrawToolPreview(item, drawer, white, art, sPreview.ready ? DrawFrame : nullptr);
    if (code) ErrorAlert(code, true);
    ADMRect r{};
    sADMItem->GetLocalRect(item, &r);
    sADMDrawer->DrawSunkenRect(drawer, &r);
}

void ColorPreviewNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    if (!UserChanged(n)) return;
    // The flag is cleared before the message appears, so it answers one press only and the next
    // press on the colour opens the chooser again.
    if (sShowGamutCaution) {
        sShowGamutCaution = false;
        Caution3(kShadowColorCautionMsg);
        return;
    }
    if (!sADMBasic || !sADMBasic->ChooseColor) return;
    ADMPoint where{0, 0};
    sADMItem->LocalToScreenPoint(item, &where);
    const ADMRGBColor in{g->ShadowColor.red, g->ShadowColor.green, g->ShadowColor.blue};
    ADMRGBColor out = in;
    // The colour changes only if the chooser reports a choice; otherwise the old one stays, and
    // the redraw below does no harm.
    if (sADMBasic->ChooseColor(where, &in, &out)) g->ShadowColor = PrefColor{out.red, out.green, out.blue};
    sADMItem->Invalidate(item);
    NotifyPreview(sADMItem->GetDialog(item));
}

void ShadowColorPreviewDrawProc(ADMItemRef item, ADMDrawerRef d) {
    ADMRect r{};
    sADMItem->GetLocalRect(item, &r);
    sADMDrawer->SetADMColor(d, kBackground);
    sADMDrawer->FillRect(d, &r);
    ADMRect left = r;
    // The left half shows the colour and the right half the gamut mark.
    // ShadowColorPreviewTrackProc divides the item at the same middle, so the two have to change
    // together.
    left.right = r.left + (r.right - r.left) / 2;
    if (sADMItem->IsEnabled(item)) {
        const ADMRGBColor c{g->ShadowColor.red, g->ShadowColor.green, g->ShadowColor.blue};
        sADMDrawer->SetRGBColor(d, &c);
        sADMDrawer->FillRect(d, &left);
        if (!gShadow.inGamut) {
            ADMRect right = r;
            right.left = left.right;
            sADMDrawer->DrawResPictureCentered(d, reinterpret_cast<ADMPluginRef>(g->PluginRef), 129, &right);
        }
    } else {
        const ADMRGBColor grey{32896, 32896, 32896};
        sADMDrawer->SetRGBColor(d, &grey);
        sADMDrawer->DrawRect(d, &left);
    }
}

// Stores the settings under one guard, so an error raised by one of them skips those after it. The
// error is reported, and the dialog closes with result 3 in either case.
void ShadowOKNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    ADMDialogRef d = sADMItem->GetDialog(item);
    const int32_t code = QVGuard([&] {
        QVException(PutIntegerPreference("ShadowFunction", g->ShadowFunction));
        // The 6 bytes are the red, green and blue channels of two bytes each.
        QVException(PutBlockPreference("ShadowColor", &g->ShadowColor, 6));
        QVException(PutFloatPreference("ShadowWidthOffset", g->ShadowWidthOffset));
        QVException(PutFloatPreference("ShadowHeightOffset", g->ShadowHeightOffset));
        QVException(PutFloatPreference("ShadowScale", g->ShadowScale));
        QVException(PutFloatPreference("ShadowEdgeOffset", g->ShadowEdgeOffset));
        QVException(PutStringPreference("ShadowEdgeJoin", g->ShadowEdgeJoin));
        QVException(PutFloatPreference("ShadowEdgeMiterLimit", g->ShadowEdgeMiterLimit));
    });
    if (code) ErrorAlert(code, true);
    sADMDialog->EndModal(d, 3, false);
}

// Closes with result 4 and the cancel flag set, and writes no preferences.
void ShadowCancelNotifyProc(ADMItemRef item, ADMNotifierRef n) {
    sADMItem->DefaultNotify(item, n);
    sADMDialog->EndModal(sADMItem->GetDialog(item), 4, true);
}

// Given to the hidden items 1 and 2, so that a notification to them does nothing.
void DummyNotifyProc(ADMItemRef, ADMNotifierRef) {}

// Indexed by kind, so the order must match ShadowKind and the buttons 8 to 12 in the table.
const char* const kKindTexts[5] = {"<kDropShadowText>", "<kBoxShadowText>", "<kPerspectiveShadowText>",
                                   "<kCastShadowText>", "<kEdgeOffsetText>"};

// A kind button: its picture above its name, sunken while chosen.
void FunctionRadioDrawProc(ADMItemRef item, ADMDrawerRef d) {
    ADMRect r{};
    sADMItem->GetLocalRect(item, &r);
    // The clamp keeps the index inside kKindTexts whatever item the proc is attached to.
    const int32_t kind = std::clamp<int32_t>(sADMItem->GetID(item) - kFirstKind, 0, 4);
    const bool on = sADMItem->GetBooleanValue(item);
    sADMDrawer->SetADMColor(d, on ? kStdWhite : kBackground);
    sADMDrawer->FillRect(d, &r);
    if (on) sADMDrawer->DrawSunkenRect(d, &r);
    else sADMDrawer->DrawRaisedRect(d, &r);
    ADMRect picture = r;
    // The picture is centred in the button less its lowest 20 pixels and the name in the lowest
    // 30, so in a button 102 high the name's centre lies 15 above the bottom edge.
    picture.bottom -= 20;
    sADMDrawer->DrawResPictureCentered(d, reinterpret_cast<ADMPluginRef>(g->PluginRef), 358 + kind, &picture);
    const char* text = LayoutText(kKindTexts[kind]);
    ADMRect band = r;
    band.top = r.bottom - 30;
    sADMDrawer->SetFont(d, 0);
    // A name wider than the button, as a translation may be, is drawn in font 2 instead of font 0.
    if (sADMDrawer->GetTextWidth(d, text) > r.right - r.left) sADMDrawer->SetFont(d, 2);
    sADMDrawer->SetADMColor(d, kStdBlack);
    sADMDrawer->DrawTextCentered(d, text, &band);
}

// The frame is one pixel larger than the column of buttons at the top and bottom: 5 x 102 + 2 =
// 512, its height in the table. A change to the button height has to change it too.
void FunctionFrameDrawProc(ADMItemRef item, ADMDrawerRef d) {
    ADMRect r{};
    sADMItem->GetLocalRect(item, &r);
    sADMDrawer->DrawSunkenRect(d, &r);
}

// The handle under an item pixel, or -1; the last one found wins.
int32_t CornerAt(const ADMPoint& p) {
    int32_t found = -1;
    for (int32_t i = 0; i < 4; ++i) {
        if (!IsShadowHandle(g->ShadowFunction, i)) continue;
        const AIRealPoint c = MatrixXformPoint(sPreview.screen, gShadow.shadowFrame[i]);
        const int32_t x = static_cast<int32_t>(c.h), y = static_cast<int32_t>(c.v);
        // The tolerance of 3 pixels equals the half size of the squares in DrawFrame.
        if (p.h >= x - 3 && p.h <= x + 3 && p.v >= y - 3 && p.v <= y + 3) found = i;
    }
    return found;
}

// Corners 0 and 2 are opposite, so they bound the frame as long as it is an upright rectangle,
// which holds for the three kinds left after the first test. A cast shadow's frame leans, and an
// edge offset has no position to move.
bool InMovableFrame(const AIRealPoint& P) {
    if (g->ShadowFunction == kCastShadow || g->ShadowFunction == kEdgeOffsetShadow) return false;
    const AIRealPoint &a = gShadow.shadowFrame[0], &b = gShadow.shadowFrame[2];
    return P.h >= std::min(a.h, b.h) && P.h <= std::max(a.h, b.h) && P.v >= std::min(a.v, b.v) &&
           P.v <= std::max(a.v, b.v);
}

// What a press recorded, kept between calls of the track proc. Later moves are measured from these
// values and not from the previous move, so rounding does not add up over a long drag.
struct Drag {
    int32_t state = 0;  // 0 none, 1 moving the shadow, 2 a handle
    int32_t corner = 0;
    AIRealPoint start{}, centre{};
    float width = 0, height = 0, edge = 0;
};
Drag sDrag;

// Setting the number alone would change only the field; the notification makes ParamEditNotifyProc
// store it and move the shadow.
void SetValue(ADMDialogRef d, int32_t id, float value) {
    if (ADMItemRef i = Item(d, id)) {
        sADMItem->SetFloatValue(i, value);
        sADMItem->SendNotify(i, kADMUserChangedNotifier);
    }
}

ADMBoolean ShadowPreviewTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    if (!sPreview.ready) return false;
    ADMDialogRef d = sADMItem->GetDialog(item);
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    AIRealPoint P{};
    // Undoes the preview placement, so the drag below works in document points with y upwards, the
    // same units and direction as the offsets.
    if (MatrixInvertXformPoint(sPreview.screen, AIRealPoint{double(p.h), double(p.v)}, P) != 0) return false;
    const int32_t action = sADMTracker->GetAction(tracker);
    const ADMPluginRef plugin = reinterpret_cast<ADMPluginRef>(g->PluginRef);
    if (action == kADMButtonDownAction) {
        sDrag.start = P;
        // The frame's centre at the time of the press, which the perspective scale is measured
        // from.
        sDrag.centre = {(gShadow.shadowFrame[0].h + gShadow.shadowFrame[1].h) / 2,
                        (gShadow.shadowFrame[0].v + gShadow.shadowFrame[3].v) / 2};
        sDrag.width = g->ShadowWidthOffset, sDrag.height = g->ShadowHeightOffset, sDrag.edge = g->ShadowEdgeOffset;
        const int32_t corner = CornerAt(p);
        // Handles are tested before the frame, because a perspective frame's corners also lie
        // within its movable area and would otherwise start a move.
        if (corner >= 0) {
            sDrag.state = 2;
            sDrag.corner = corner;
            sADMItem->SetCursorID(item, plugin, 144);
        } else if (InMovableFrame(P)) {
            sDrag.state = 1;
            sADMItem->SetCursorID(item, plugin, 132);
        } else {
            sDrag.state = 0;
            sADMItem->SetCursorID(item, plugin, 128);
        }
        return false;
    }
    if (action == kADMButtonUpAction) {
        sDrag.state = 0;
        return false;
    }
    // Also ends a drag whose release never arrived here. With no drag under way, the cursor shows
    // what a press at this point would do.
    if (!sADMTracker->GetMouseState(tracker) || sDrag.state == 0) {
        sDrag.state = 0;
        sADMItem->SetCursorID(item, plugin, CornerAt(p) >= 0 ? 144 : InMovableFrame(P) ? 131 : 128);
        return false;
    }
    const int32_t kind = g->ShadowFunction;
    // Both handles of a cast shadow change the same two offsets, as its top edge moves as a whole.
    // With an offset of 10 at the press and the pointer going from h 50 to 65, the field becomes
    // 10 + 15 = 25.
    if (sDrag.state == 1 || (sDrag.state == 2 && kind == kCastShadow)) {
        SetValue(d, 17, static_cast<float>(sDrag.width + (P.h - sDrag.start.h)));
        SetValue(d, 19, static_cast<float>(sDrag.height + (P.v - sDrag.start.v)));
    } else if (kind == kPerspectiveShadow) {
        const AIRealRect& b = gShadow.originalBounds;
        const double w = b.right - b.left, h = b.top - b.bottom;
        // The pointer's distance from the centre is half the wanted size. For an object 100 wide,
        // a pointer 75 from the centre gives 75 x 2 / 100 x 100 = 150 percent. The larger of the
        // two axes wins, since one scale serves both.
        const double sx = w > 0 ? std::fabs(P.h - sDrag.centre.h) * 2 / w * 100 : 0;
        const double sy = h > 0 ? std::fabs(P.v - sDrag.centre.v) * 2 / h * 100 : 0;
        SetValue(d, 21, static_cast<float>(std::max(sx, sy)));
    } else if (kind == kEdgeOffsetShadow) {
        // The signs are chosen so that outward counts as positive at each corner. From a distance
        // of 5, dragging the left bottom corner 4 to the left and 2 down gives dx 4 and dy 2, so
        // the new distance is 5 + 4 = 9.
        const bool right = sDrag.corner == 1 || sDrag.corner == 2, top = sDrag.corner == 0 || sDrag.corner == 1;
        const double dx = right ? P.h - sDrag.start.h : sDrag.start.h - P.h;
        const double dy = top ? P.v - sDrag.start.v : sDrag.start.v - P.v;
        SetValue(d, 23, static_cast<float>(sDrag.edge + std::max(dx, dy)));
    }
    return false;
}

// Notes which half was pressed for ColorPreviewNotifyProc, which has no pointer position of its
// own. The right half is dead while the colour is in gamut, as no mark is drawn there.
ADMBoolean ShadowColorPreviewTrackProc(ADMItemRef item, ADMTrackerRef tracker) {
    ADMRect r{};
    sADMItem->GetLocalRect(item, &r);
    ADMPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    const bool right = p.h > r.left + (r.right - r.left) / 2;
    if (right && gShadow.inGamut) return false;
    sShowGamutCaution = right;
    return true;
}

}  // namespace

ADMErr ShadowDlgInitProc(ADMDialogRef d) {
    const int32_t code = QVGuard([&] {
        MatrixSetIdentity(gShadow.shadowMatrix);
        MakeDialog(d, 23);
        for (int32_t id : {1, 2})
            if (ADMItemRef i = Item(d, id)) {
                sADMItem->Show(i, false);
                sADMItem->SetNotifyProc(i, DummyNotifyProc);
            }
        sADMDialog->SetDefaultItemID(d, 3);
        sADMDialog->SetCancelItemID(d, 4);
        // The measuring comes before PlacePreview, which reads these bounds.
        Check(Art().GetArtBounds(gShadow.objectGroupArt, &gShadow.originalBounds));
        if (ADMItemRef p = Item(d, kPreview)) PlacePreview(p);
        const int32_t units = dlgitem::RulerUnits();
        dlgitem::SetSpin(d, 17, units, -kOffsetLimit, kOffsetLimit, g->ShadowWidthOffset);
        dlgitem::SetSpin(d, 19, units, -kOffsetLimit, kOffsetLimit, g->ShadowHeightOffset);
        dlgitem::SetSpin(d, 21, kADMNoUnits, 1.1f, 1000, g->ShadowScale);
        dlgitem::SetSpin(d, 23, units, 0, kOffsetLimit, g->ShadowEdgeOffset);
        dlgitem::SetSpin(d, 27, kADMNoUnits, 1, 500, g->ShadowEdgeMiterLimit);
        QVException(PopupInit(d, 25, Tag2Msg(g->ShadowEdgeJoin), 172, true));
        // The procs are attached after the fields have their starting values, so filling the
        // fields cannot run the handlers on a half-built dialog.
        for (int32_t id = kFirstKind; id < kFirstKind + 5; ++id)
            if (ADMItemRef i = Item(d, id)) sADMItem->SetNotifyProc(i, FunctionRadioNotifyProc);
        for (int32_t id : {17, 19, 21, 23, 25, 27})
            if (ADMItemRef i = Item(d, id)) sADMItem->SetNotifyProc(i, ParamEditNotifyProc);
        if (ADMItemRef i = Item(d, 3)) sADMItem->SetNotifyProc(i, ShadowOKNotifyProc);
        if (ADMItemRef i = Item(d, 4)) sADMItem->SetNotifyProc(i, ShadowCancelNotifyProc);
        if (ADMItemRef i = Item(d, kSwatch)) {
            sADMItem->SetNotifyProc(i, ColorPreviewNotifyProc);
            sADMItem->SetDrawProc(i, ShadowColorPreviewDrawProc);
            sADMItem->SetTrackProc(i, ShadowColorPreviewTrackProc);
            sADMItem->SetMask(i, kTrackPress);
        }
        if (ADMItemRef i = Item(d, kPreview)) {
            sADMItem->SetNotifyProc(i, ShadowPreviewNotifyProc);
            sADMItem->SetDrawProc(i, ShadowPreviewDrawProc);
            sADMItem->SetTrackProc(i, ShadowPreviewTrackProc);
            sADMItem->SetMask(i, kTrackPressReleaseAndMoves);
        }
        for (int32_t id = kFirstKind; id < kFirstKind + 5; ++id)
            if (ADMItemRef i = Item(d, id)) sADMItem->SetDrawProc(i, FunctionRadioDrawProc);
        if (ADMItemRef i = Item(d, 13)) sADMItem->SetDrawProc(i, FunctionFrameDrawProc);
        // A stored kind outside the enum still finds a button: 7 becomes 4 and so item 12. The
        // notification then writes the clamped kind to Globals, shows its fields and makes the
        // first MoveShadow, which is why it comes after the preview's procs are set.
        const int32_t kind = std::clamp<int32_t>(g->ShadowFunction, 0, 4);
        if (ADMItemRef r = Item(d, kFirstKind + kind)) sADMItem->SendNotify(r, kADMUserChangedNotifier);
        // Brings the miter limit's enabled state into line with the join chosen at the start.
        if (ADMItemRef p = Item(d, 25)) sADMItem->SendNotify(p, kADMUserChangedNotifier);
    });
    // A cancellation by the user is passed on as a code without an alert.
    if (code && code != kQVUserCanceledErr) ErrorAlert(code, true);
    return code;
}
