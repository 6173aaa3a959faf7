// Building dialogs from their layout tables: MakeDialog, the text fitting
// of AdjustBounds, ResizeDialog's anchors, popup lists from the menu tables,
// the logo substitution and the dialogs' dark ground. The tables themselves
// are in DialogLayoutTables.cpp.
#include "toolkit/DialogLayout.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Utilities.h"
#include "toolkit/ToolkitEnv.h"
#include "toolkit/WxADMDialog.h"
#include "toolkit/WxSuites.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The same type name in both (item types are compared by name, as the tables hold them).
bool Is(const char* type, const char* name) { return type && std::strcmp(type, name) == 0; }

// For these types MakeDialog reads the record's value as a justification and its tag as the label.
bool IsTextType(const char* type) {
    return Is(type, kADMTextCheckBoxType) || Is(type, kADMTextEditType) || Is(type, kADMTextPushButtonType) ||
           Is(type, kADMTextRadioButtonType) || Is(type, kADMTextStaticType) || Is(type, kADMTextStaticMultiLineType);
}

// For these types the record's value is a picture id and its tag, if there is one, becomes the
// tip.
bool IsPictureType(const char* type) {
    return Is(type, kADMPictureStaticType) || Is(type, kADMPicturePushButtonType) ||
           Is(type, kADMPictureRadioButtonType);
}

// The cast drops the fraction: 15 units at a scale of 1.5 give 22, not 23.
int32_t Scaled(int32_t units, double scale) { return static_cast<int32_t>(units * scale); }

// Width and height are scaled apart from the position, so items of equal width stay equal wherever
// they stand. At 1.5, x 5 and width 5 give 7 to 14, while scaling the right edge itself would give
// 15.
ADMRect RecordRect(const DialogItemRecord& r, double s) {
    const int32_t x = Scaled(r.x, s), y = Scaled(r.y, s);
    return {x, y, x + Scaled(r.width, s), y + Scaled(r.height, s)};
}

// English texts of the shipped language file beside the bundle, for tags
// the current language lacks; read again only when the bundle changes.
const std::vector<LanguageEntry>& EnglishEntries() {
    static std::vector<LanguageEntry> entries;
    static std::string readFrom;
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    // The folder is all up to and including the last slash: a bundle at /a/b/X leads to
    // /a/b/Language/MacEnglish.tfd. A path without a slash gives an empty folder, and no file is
    // read.
    std::string folder = ToolkitBundlePath(nullptr);
    const std::size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    if (folder == readFrom) return entries;
    // Noted before the read, so a file that cannot be read is not tried again on each lookup, only
    // once the folder changes.
    readFrom = folder;
    entries.clear();
    if (!folder.empty()) ReadLanguageFile((folder + "Language/MacEnglish.tfd").c_str(), false, entries);
    return entries;
}

}  // namespace

// Looks in the current language first, then in the English file, and at last shows the tag itself,
// so a missing translation is visible instead of blank. A null or empty tag gives an empty string.
const char* LayoutText(const char* tag) {
    if (!tag || !*tag) return "";
    const char* text = Tag2Msg(tag);
    // A lookup that hands back the tag, as the same pointer or as equal text, counts as not found.
    if (text != tag && std::strcmp(text, tag) != 0) return text;
    // Literal entries such as 9600bps or 100% do not start with an angle bracket; they are shown
    // as they are and never cause the English file to be read.
    if (tag[0] != '<') return tag;
    for (const LanguageEntry& e : EnglishEntries())
        if (std::strcmp(e.Tag, tag) == 0) return e.Text;
    return tag;
}

// Counts records up to the one whose itemID is -1, which each table must end with. An id out of
// range or without a table counts 0.
int DialogItemCount(DialogID dialogID) {
    if (dialogID < 0 || dialogID > kDialogIDMax || !sDialogItemList[dialogID]) return 0;
    int n = 0;
    while (sDialogItemList[dialogID][n].itemID != -1) ++n;
    return n;
}

// Only under one product name are the three listed ids exchanged, for instance 367 for 498. Other
// ids, other products and a run without Globals get their own id back.
int32_t ChangeRogoID(int32_t pictureID) {
    static const int32_t sConvertPluginRogoIDs[][2] = {{136, 497}, {367, 498}, {181, 499}};
    if (!g || std::strcmp(g->ProductName, "Glazvik") != 0) return pictureID;
    for (const auto& pair : sConvertPluginRogoIDs)
        if (pair[0] == pictureID) return pair[1];
    return pictureID;
}

namespace {

// The best size of a fresh item of that type, size and text (the probe has
// the items' own font, which the item itself may have left). Kept by the
// dialog: its layout is fitted again after a resize, with the same probes.
bool ProbeBestSize(ADMDialogRef dialog, const char* itemType, const ADMRect& r, const char* text, ADMPoint& best) {
    // The key leaves out the position, so items of the same type, size and text share one probe.
    // The size is taken after scaling, so a different scale that changes it leads to a new key.
    const std::string key = std::string(itemType ? itemType : "") + '\n' + std::to_string(r.right - r.left) + 'x' +
                            std::to_string(r.bottom - r.top) + '\n' + text;
    WxADMDialog* owner = ToWxDialog(dialog);
    if (const wxSize* known = owner ? owner->ProbeSize(key) : nullptr) {
        best = {known->x, known->y};
        return true;
    }
    // The probe takes a unique id so that it cannot answer to an id from the layout table, and it
    // is destroyed again once measured. If it cannot be created, best is left alone and
    // AdjustBounds keeps the item as it is.
    ADMItemRef probe = sADMItem->Create(dialog, kADMUniqueItemID, itemType, &r, nullptr, nullptr, 0);
    if (!probe) return false;
    sADMItem->SetText(probe, text);
    sADMItem->GetBestSize(probe, &best);
    sADMItem->Destroy(probe);
    // Without an owner the measured size is still returned, but the next call has to measure
    // again.
    if (owner) owner->KeepProbeSize(key, wxSize(best.h, best.v));
    return true;
}

}  // namespace

void DialogDrawProc(ADMDialogRef, ADMDrawerRef drawer) {
    if (!ToolkitIsDark() || !sADMDrawer) return;
    // A channel runs up to 0xFFFF, so 0x3200 in all three is a grey of about a fifth of full
    // brightness. In light mode the function has already returned without painting.
    const ADMRGBColor ground{0x3200, 0x3200, 0x3200};
    ADMRect bounds{};
    sADMDrawer->GetBoundsRect(drawer, &bounds);
    sADMDrawer->SetRGBColor(drawer, &ground);
    sADMDrawer->FillRect(drawer, &bounds);
}

// Fits an item to its text, or a list box to whole rows; other types are left alone. It starts
// from the item's present rectangle and may shrink it, so the caller must first set the rectangle
// from the table. Otherwise repeated calls would add up: a list box loses at least 2 units each
// time.
void AdjustBounds(ADMItemRef item, const char* itemType, uint16_t fitOption) {
    if (!item) return;
    ADMRect r{};
    sADMItem->GetBoundsRect(item, &r);
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    // At most 255 bytes are read. They decide whether static text is empty and give the probe its
    // text, while static text is measured on the item itself.
    char text[256] = {};
    sADMItem->GetText(item, text, sizeof text);
    // The lowest bit only forbids narrowing the item; the change to the smaller font still
    // happens.
    const bool keepWidth = (fitOption & 1u) != 0;

    if (Is(itemType, kADMTextStaticType)) {
        if (!text[0]) return;
        ADMPoint best{};
        sADMItem->GetBestSize(item, &best);
        // Also keeps the division by the line height below from dividing by zero.
        if (best.v <= 0) return;
        // An item shorter than a line of its font still holds that one line.
        const int16_t lines = static_cast<int16_t>(std::max<int32_t>(1, h / best.v));
        // The fit compares total widths, not real line breaks. An item 100 wide and 30 high with
        // lines of 14 has two lines, so 200 units: a text of 180 keeps its font, one of 210 takes
        // the smaller one.
        if (lines * w < best.h) {
            // The text cannot fit the lines it has: the smaller font, a little
            // lower, never so low that the item cuts off its text.
            sADMItem->SetFont(item, 2);
            ADMPoint small{};
            sADMItem->GetBestSize(item, &small);
            // Only the top moves, by the spare height but at most 2: in a height of 16, a text 13
            // high moves down 2 and one 15 high moves down 1. A text taller than the item does not
            // move.
            r.top += std::clamp<int32_t>(h - small.v, 0, 2);
        } else if (!keepWidth && best.h < w) {
            // The side the text is aligned to stays where it is, so narrowing the item does not
            // shift the visible text.
            switch (sADMItem->GetJustify(item)) {
                case 2: r.left = r.right - best.h; break;
                case 1: {
                    // Half the spare width comes off each side: from 10 to 110 with a text of 60
                    // the inset is 20, which leaves 30 to 90.
                    const int32_t inset = (r.right - (best.h + r.left)) / 2;
                    r.left += inset;
                    r.right -= inset;
                    break;
                }
                default: r.right = r.left + best.h; break;
            }
        }
        sADMItem->SetBoundsRect(item, &r);
        return;
    }

    const bool check = Is(itemType, kADMTextCheckBoxType) || Is(itemType, kADMTextRadioButtonType);
    if (check || Is(itemType, kADMTextPushButtonType)) {
        ADMPoint best{};
        if (!ProbeBestSize(sADMItem->GetDialog(item), itemType, r, text, best)) return;
        if (check) best.h -= 7;
        int32_t lineHeight = 12;
        if (!check && g && (std::strcmp(g->UILanguage, "SPANISH") == 0 || std::strcmp(g->UILanguage, "RUSSIAN") == 0))
            lineHeight = 16;
        // A height of 24 counts as two lines at 12 but as one at 16, so Spanish and Russian button
        // texts go to the smaller font sooner. Unlike static text there is no minimum of one line:
        // a height below lineHeight counts 0, and a text of any width then takes the smaller font.
        const int16_t lines = static_cast<int16_t>(h / lineHeight);
        if (lines * w < best.h) {
            sADMItem->SetFont(item, 2);
            return;
        }
        // Check boxes and radio buttons may be narrowed to their text; push buttons keep the width
        // from the table.
        if (check && !keepWidth && best.h < w) {
            r.right = r.left + best.h;
            sADMItem->SetBoundsRect(item, &r);
        }
        return;
    }

    if (Is(itemType, kADMListBoxType)) {
        // Cuts the height to whole rows of 19 plus 4 units. A height of 100 loses 94 % 19 + 2 = 20
        // and becomes 80, which is four rows and 4. The row height set on the next line must stay
        // equal to this divisor, or the last row would be cut.
        r.bottom -= ((h - 6) % 19) + 2;
        if (ADMListRef list = sADMItem->GetList(item)) sADMList->SetEntryHeight(list, 19);
        sADMItem->SetBoundsRect(item, &r);
    }
}

// Builds the whole dialog from the tables: caption and drawing first, then size and place, then
// the items in table order. The init procs call it before they set texts or notifiers, because the
// items do not exist until it has run.
void MakeDialog(ADMDialogRef dialog, DialogID dialogID) {
    // Checked before anything else, since the id indexes the caption, size and item tables
    // directly.
    if (dialogID < 0 || dialogID > kDialogIDMax) QVException(kQVUnknownErr);
    if (!dialog) return;
    const double s = ToolkitScaleFactor();
    sADMDialog->SetText(dialog, LayoutText(sDialogCaption[dialogID]));
    sADMDialog->SetDrawProc(dialog, DialogDrawProc);
    const ADMRect local{0, 0, static_cast<int32_t>(sDialogWidth[dialogID] * s),
                        static_cast<int32_t>(sDialogHeight[dialogID] * s)};
    sADMDialog->SetLocalRect(dialog, &local);
    ADMRect b{}, ws{};
    // Read back only after the local rectangle is set, so that the centring uses the dialog's
    // final outer size.
    sADMDialog->GetBoundsRect(dialog, &b);
    if (sADMBasic->GetWorkspaceBounds(&ws)) {
        // The dialog moves by the distance between the two centres, which keeps its size. With a
        // workspace from 0 to 1600 and a dialog from 100 to 500, dh is 800 - 300 = 500 and the
        // dialog goes to 600 to 1000. If no workspace is reported, it stays where it opened.
        const int32_t dh = (ws.left + ws.right) / 2 - (b.left + b.right) / 2;
        const int32_t dv = (ws.top + ws.bottom) / 2 - (b.top + b.bottom) / 2;
        const ADMRect moved{b.left + dh, b.top + dv, b.right + dh, b.bottom + dv};
        sADMDialog->SetBoundsRect(dialog, &moved);
    }
    const DialogItemRecord* records = sDialogItemList[dialogID];
    // A dialog without an item table ends up with its caption and size only.
    for (int i = 0; records && records[i].itemID != -1; ++i) {
        const DialogItemRecord& rec = records[i];
        const ADMRect r = RecordRect(rec, s);
        // The hint must be in place before CreateItem, as SetJustify can follow only once the item
        // exists. Records of other types use value differently, so anything outside 0 to 2, such
        // as picture id 136, counts as 0.
        ToolkitSetTextAlignmentHint(rec.value >= 0 && rec.value <= 2 ? rec.value : 0);
        ADMItemRef item = sADMDialog->CreateItem(dialog, rec.itemID, rec.itemType, &r, nullptr, nullptr, 0);
        // An item that could not be created is left out and the rest are still built, so later
        // lookups of its id may find nothing.
        if (!item) continue;
        // Set once more, so that the fitting below starts from the table's rectangle whatever
        // creation did with it.
        sADMItem->SetBoundsRect(item, &r);
        if (IsTextType(rec.itemType)) {
            sADMItem->SetText(item, LayoutText(rec.textTag));
            sADMItem->SetJustify(item, rec.value);
        } else if (IsPictureType(rec.itemType)) {
            const int32_t p = ChangeRogoID(rec.value);
            // One picture serves the normal, selected and disabled states, so the button does not
            // change its picture between them.
            sADMItem->SetPictureID(item, p);
            sADMItem->SetSelectedPictureID(item, p);
            sADMItem->SetDisabledPictureID(item, p);
            if (rec.textTag && *rec.textTag) sADMItem->SetTipString(item, LayoutText(rec.textTag));
        } else if (Is(rec.itemType, kADMFrameType)) {
            sADMItem->SetItemStyle(item, rec.value);
            sADMItem->SetText(item, LayoutText(rec.textTag));
        } else if (Is(rec.itemType, kADMSpinEditType)) {
            sADMItem->SetFont(sADMItem->GetChildItem(item, 3), 2);
        }
        // Has to come after the text is set, since the fitting measures that text.
        AdjustBounds(item, rec.itemType, rec.fitOption);
    }
    // Cleared so that items created later, outside this loop, do not inherit the last record's
    // alignment.
    ToolkitSetTextAlignmentHint(0);
}

// Puts a dialog back where it was saved, or over the whole workspace if the saved place is
// unusable, and then applies the minimum size.
void RestoreDialogBounds(ADMDialogRef dialog, const ADMRect& saved, int32_t minWidth, int32_t minHeight) {
    ADMRect b = saved;
    // Four zeros stand for bounds that were never saved.
    const bool unset = b.left == 0 && b.top == 0 && b.right == 0 && b.bottom == 0;
    bool onScreen = false;
    if (!unset) {
        ADMRect screen{};
        const ADMPoint topLeft{b.left, b.top}, bottomRight{b.right, b.bottom};
        // Both corners must lie on a screen, though not on the same one. Only the success of the
        // calls counts; the rectangle they fill in is not used.
        onScreen =
            sADMBasic->GetScreenDimensions(&topLeft, &screen) && sADMBasic->GetScreenDimensions(&bottomRight, &screen);
    }
    if (unset || !onScreen) sADMBasic->GetWorkspaceBounds(&b);
    // If either side is too small, both are set to the minimum: 900 by 200 with a minimum of 400
    // by 300 becomes 400 by 300. The top left corner stays.
    if (b.right - b.left < minWidth || b.bottom - b.top < minHeight) {
        b.right = b.left + minWidth;
        b.bottom = b.top + minHeight;
    }
    sADMDialog->SetBoundsRect(dialog, &b);
}

void MoveItem(ADMItemRef item, int32_t dv) {
    if (!item) return;
    ADMRect r{};
    sADMItem->GetBoundsRect(item, &r);
    // Both edges move by the same amount, so the height is kept; a positive dv moves the item
    // down.
    r.top += dv;
    r.bottom += dv;
    sADMItem->SetBoundsRect(item, &r);
}

// delta is the whole change from the table's size, not the step since the last call, because each
// rectangle is rebuilt from its record. A dialog widened by 30 and then by 20 needs 50 here. It is
// added after scaling, so it must be in scaled units already.
void ResizeDialog(ADMDialogRef dialog, DialogID dialogID, ADMPoint delta) {
    // Only these layouts can be resized; any other id is reported as an error and nothing is
    // moved.
    switch (dialogID) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 22:
        case 30:
        case 37: break;
        default: QVException(kQVUnknownErr); return;
    }
    const double s = ToolkitScaleFactor();
    const int32_t dh = delta.h, dv = delta.v;
    const DialogItemRecord* records = sDialogItemList[dialogID];
    for (int i = 0; records && records[i].itemID != -1; ++i) {
        const DialogItemRecord& rec = records[i];
        ADMItemRef item = sADMDialog->GetItem(dialog, rec.itemID);
        if (!item) continue;
        // Starting from the record also undoes the earlier narrowing by AdjustBounds, which is
        // then worked out afresh.
        ADMRect r = RecordRect(rec, s);
        // Moving both opposite edges makes an item follow the right or bottom side; moving only
        // the far edge stretches it. With dh 50, an item from 10 to 110 goes to 60 to 160 under
        // anchor 2 and to 10 to 160 under anchor 5. An anchor not listed leaves the item in place.
        switch (rec.anchor) {
            case 1:
                r.left += dh;
                r.right += dh;
                r.top += dv;
                r.bottom += dv;
                break;
            case 2:
                r.left += dh;
                r.right += dh;
                break;
            case 3:
                r.top += dv;
                r.bottom += dv;
                break;
            case 4:
                r.right += dh;
                r.bottom += dv;
                break;
            case 5: r.right += dh; break;
            case 6:
                r.right += dh;
                r.top += dv;
                r.bottom += dv;
                break;
            case 7: r.bottom += dv; break;
            case 8:
                r.left += dh;
                r.right += dh;
                r.bottom += dv;
                break;
            // Keeps the item's distance from the dialog's centre. The half is cut toward zero, so
            // dh 5 moves it by 2 and dh -5 by -2.
            case 9:
                r.left += dh / 2;
                r.right += dh / 2;
                break;
            default: break;
        }
        sADMItem->SetBoundsRect(item, &r);
        AdjustBounds(item, rec.itemType, rec.fitOption);
    }
    // The tile list's twelve items move with the plot dialog, which keeps their handles.
}

namespace {

struct MenuTable {
    int32_t code;
    std::vector<std::string> entries;
};

// In these menus the empty string ends the table, so no entry may itself be empty. The order
// counts: PopupInit numbers the entries from 1 by position, and an entry put in the middle changes
// the ids after it.
const char* const sBaudrateMenu[] = {"38400bps", "19200bps", "9600bps", "4800bps", "2400bps", ""};
const char* const sDataLengthMenu[] = {"<k8bitsData>", "<k7bitsData>", ""};
const char* const sParityMenu[] = {"<kEvenParity>", "<kOddParity>", "<kNonParity>", ""};
const char* const sHandShakeMenu[] = {"<kHardHandshake>", "<kXonXoffHandshake>", ""};
const char* const sKTWCutModeMenuID[] = {"<kKTWCutModeQualityText>", "<kKTWCutModeNormalText>", "<kKTWCutModeFastText>",
                                         "<kKTWCutModeDraftText>", ""};
const char* const sUnitMenu[] = {"<kUnitCm>", "<kUnitMm>", "<kUnitInch>", "<kUnitPt>", ""};
// Texts without angle brackets are shown literally in every language; LayoutText translates only
// the tags.
const char* const sZoomMenu[] = {"6400%", "4800%", "3200%", "2400%", "1600%", "1200%", "800%", "400%", "200%",
                                 "100%",  "50%",   "25%",   "10%",   "5%",    "3%",    "2%",   "1%",   ""};
const char* const sHeadMoveWidthTypeMenu[] = {"<kHeadMoveWidthOriginType>", "<kHeadMoveWidthMaxType>", ""};
const char* const sHeadMoveHeightTypeMenu[] = {"<kHeadMoveHeightOriginType>", "<kHeadMoveHeightMaxType>", ""};
const char* const sJoinTypeMenu[] = {"<kMiterJoinType>", "<kRoundJoinType>", "<kBevelJoinType>", ""};
const char* const sClampPressHMLMenu[] = {"<kClampPressHighType>", "<kClampPressMiddleType>", "<kClampPressLowType>",
                                          ""};
const char* const sClampPressHMLOffMenu[] = {"<kClampPressHighType>", "<kClampPressMiddleType>", "<kClampPressLowType>",
                                             "<kClampPressOffType>", ""};
const char* const sLaserDpiMenu[] = {"<kMediaDpiUnspecifiedText>",
                                     "50",
                                     "75",
                                     "100",
                                     "200",
                                     "300",
                                     "400",
                                     "500",
                                     "600",
                                     "800",
                                     "1000",
                                     "1200",
                                     "2400",
                                     "3600",
                                     ""};
const char* const sEdgeDetCornerMenu[] = {"<kEdgeDetRBType>", ""};
const char* const sMakeCdnUnitMenuID[] = {"<kMediaKTWUnitDText>", ""};
const char* const sMakeCdnToolMenuID[] = {"<kMediaKTWToolRouterText>", ""};
const char* const sMakeCdnFinishingMenuID[] = {"<kMakeCdnFinishingOnText>", "<kMakeCdnFinishingOffText>", ""};
const char* const sMakeCdnCutDirectionMenuID[] = {"<kMediaUpCutText>", "<kMediaDownCutText>", ""};
const char* const sCutRangeCheckTypeMenuID[] = {"<kPPCutRangeCheckType2ptText>", "<kPPCutRangeCheckType4ptText>", ""};
const char* const sCutRangeCheckTypeEdgeMenuID[] = {"<kPPCutRangeCheckType4ptText>", ""};
const char* const sEmptyMenu[] = {""};

// Copies up to the empty string and has no other bound, so a table without that end would be read
// past its last entry.
std::vector<std::string> Texts(const char* const* table) {
    std::vector<std::string> out;
    for (int i = 0; table[i][0]; ++i) out.emplace_back(table[i]);
    return out;
}

}  // namespace

// The table of a menu code; false for a code the tables do not list. The
// tables filled on each call take their texts from Globals now.
bool MenuTableOf(int32_t code, std::vector<std::string>& out) {
    // Cleared first, so an unknown code leaves the caller with an empty list and not with old
    // entries.
    out.clear();
    switch (code) {
        case 128:
            // Blank slots are skipped and the rest close up: slots A, blank, C give two entries
            // with ids 1 and 2, so an entry's id is not its slot number. Without Globals the list
            // is empty, but the code still counts as known.
            for (int i = 0; g && i < kModelNameCount; ++i)
                if (g->ModelNameTable[i][0]) out.emplace_back(g->ModelNameTable[i]);
            return true;
        case 129:
            for (int i = 0; g && i < kCommandListCount; ++i)
                if (g->CommandList[i].Tag[0]) out.emplace_back(g->CommandList[i].Tag);
            return true;
        case 130:
            // Without a record named by the current command, the list is empty.
            for (int i = 0; g && i < kCommandListCount; ++i) {
                // The first record with the current command's tag is used; the break below ignores
                // later ones of the same name.
                if (std::strcmp(g->CommandList[i].Tag, g->Command) != 0) continue;
                // Here the first blank option ends the list, unlike the tables whose blank slots
                // are skipped. strnlen bounds the copy for an option that fills its field with no
                // terminator.
                for (int k = 0; k < kCommandOptionCount && g->CommandList[i].Options[k][0]; ++k)
                    out.emplace_back(
                        std::string(g->CommandList[i].Options[k],
                                    strnlen(g->CommandList[i].Options[k], sizeof g->CommandList[i].Options[k])));
                break;
            }
            return true;
        // A known code with no entries of its own, so PopupInit accepts it instead of reporting an
        // error.
        case 131: out = Texts(sEmptyMenu); return true;
        case 132:
        case 179: out = Texts(sBaudrateMenu); return true;
        case 133: out = Texts(sDataLengthMenu); return true;
        case 134: out = Texts(sParityMenu); return true;
        case 135: out = Texts(sHandShakeMenu); return true;
        case 136:
            for (int i = 0; g && i < kApproximationCount; ++i)
                if (g->ApproximationList[i][0]) out.emplace_back(g->ApproximationList[i]);
            return true;
        case 148:
        case 149:
        case 150:
        case 151: out = Texts(sKTWCutModeMenuID); return true;
        case 162: out = Texts(sUnitMenu); return true;
        case 166: out = Texts(sZoomMenu); return true;
        case 170: out = Texts(sHeadMoveWidthTypeMenu); return true;
        case 171: out = Texts(sHeadMoveHeightTypeMenu); return true;
        case 172: out = Texts(sJoinTypeMenu); return true;
        case 176: out = Texts(sClampPressHMLMenu); return true;
        case 177: out = Texts(sClampPressHMLOffMenu); return true;
        case 181:
            for (int i = 0; g && i < kToolListCount; ++i)
                if (g->Model.ToolList[i].Name[0]) out.emplace_back(g->Model.ToolList[i].Name);
            return true;
        case 182: out = Texts(sLaserDpiMenu); return true;
        case 190: out = Texts(sEdgeDetCornerMenu); return true;
        case 191: out = Texts(sMakeCdnUnitMenuID); return true;
        case 192: out = Texts(sMakeCdnToolMenuID); return true;
        case 193: out = Texts(sMakeCdnFinishingMenuID); return true;
        case 194: out = Texts(sMakeCdnCutDirectionMenuID); return true;
        case 195: out = Texts(sCutRangeCheckTypeMenuID); return true;
        case 196: out = Texts(sCutRangeCheckTypeEdgeMenuID); return true;
        default: return false;
    }
}

// Fills the list if asked, then selects the entry that shows currentText. If none does, some codes
// fall back to the first entry and store it in Globals, so that setting and popup agree. The
// result is 0 on every path and tells the caller nothing.
int32_t PopupInit(ADMDialogRef dialog, int32_t itemID, const char* currentText, int32_t menuCode, bool rebuild) {
    std::vector<std::string> table;
    // The code is checked even when the list is not rebuilt, so it must be one the tables know.
    if (!MenuTableOf(menuCode, table)) {
        QVException(kQVUnknownErr);
        return 0;
    }
    ADMListRef list = sADMItem->GetList(sADMDialog->GetItem(dialog, itemID));
    if (!list) return 0;
    if (rebuild) {
        while (sADMList->NumberOfEntries(list) > 0) sADMList->RemoveEntry(list, 0);
        // Ids start at 1 and follow the table's order, whatever the language shown.
        int32_t k = 1;
        for (const std::string& text : table) {
            ADMEntryRef entry = sADMEntry->Create(list);
            sADMEntry->SetID(entry, k++);
            sADMEntry->SetText(entry, LayoutText(text.c_str()));
        }
    }
    const int32_t n = sADMList->NumberOfEntries(list);
    for (int32_t i = 0; i < n; ++i) {
        ADMEntryRef entry = sADMList->IndexEntry(list, i);
        // At most 63 bytes of the entry's shown text are compared, and the first match wins.
        char text[64] = {};
        sADMEntry->GetText(entry, text, sizeof text);
        if (currentText && CnvStrCmp(text, currentText) == 0) {
            sADMEntry->Select(entry, true);
            return 0;
        }
    }
    // With nothing to select, the stored setting stays as it is.
    if (n == 0) return 0;
    ADMEntryRef first = sADMList->IndexEntry(list, 0);
    char text[64] = {};
    sADMEntry->GetText(first, text, sizeof text);
    char* setting = nullptr;
    std::size_t capacity = 0;
    switch (menuCode) {
        case 129:
            setting = g ? g->Command : nullptr;
            // sizeof takes only the field's type and does not read through g, so a null g does no
            // harm; setting is then null and the copy below is skipped.
            capacity = sizeof g->Command;
            break;
        case 130:
            // The options depend on the current command, so after a change of command the stored
            // step size may not be among them; the new command's first option then replaces it.
            setting = g ? g->StepSize : nullptr;
            capacity = sizeof g->StepSize;
            break;
        case 136:
            setting = g ? g->Approximation : nullptr;
            capacity = sizeof g->Approximation;
            break;
        // The table for 131 is empty, so this is reached only without rebuild and with entries
        // already in the list. There is no setting to store.
        case 131: sADMEntry->Select(first, true); return 0;
        // For the other codes an unmatched text selects nothing here and changes no setting.
        default: return 0;
    }
    sADMEntry->Select(first, true);
    // A command language is kept as its tag: the entry shows its text.
    if (menuCode == 129 && setting) CopyTextField(setting, capacity, table.front().c_str(), ToolkitSystemEncoding());
    else if (setting) CopyTextField(setting, capacity, text, ToolkitSystemEncoding());
    return 0;
}
