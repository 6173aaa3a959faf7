// The older dialog interface (ADM) as the plug-in's dialog code sees it:
// opaque handles, geometry records, callback types and the operation tables
// of the twelve suites. The tables are plain structures of named function
// pointers; an operation the toolkit does not provide stays null.
// This header is ours, written from what the dialogs call; it is not the
// host SDK's header and does not follow its binary layout.
#pragma once

#include <cstdint>

// These structures are declared but not defined here, so code can hold and pass handles but not
// look inside them. Each has its own type, which makes the compiler reject an item where a dialog
// is expected.
struct _Opaque_ADMDialog;
struct _Opaque_ADMItem;
struct _Opaque_ADMList;
struct _Opaque_ADMEntry;
struct _Opaque_ADMDrawer;
struct _Opaque_ADMImage;
struct _Opaque_ADMNotifier;
struct _Opaque_ADMTracker;
struct _Opaque_ADMTimerRef;

using ADMDialogRef = _Opaque_ADMDialog*;
using ADMItemRef = _Opaque_ADMItem*;
using ADMListRef = _Opaque_ADMList*;
using ADMEntryRef = _Opaque_ADMEntry*;
using ADMDrawerRef = _Opaque_ADMDrawer*;
using ADMImageRef = _Opaque_ADMImage*;
using ADMNotifierRef = _Opaque_ADMNotifier*;
using ADMTrackerRef = _Opaque_ADMTracker*;
using ADMTimerRef = _Opaque_ADMTimerRef*;

using ADMBoolean = unsigned char;
using ADMErr = int32_t;
using ADMUserData = void*;
// The host's plug-in reference, passed through untouched.
using ADMPluginRef = void*;
using ADMActionMask = uint32_t;

// The horizontal value comes first, so the initialiser {10, 20} means h 10 and v 20.
struct _t_AIPoint {
    int32_t h;
    int32_t v;
};
// Initialisers must follow this member order; {10, 20, 110, 45} has its left edge at 10 and its
// bottom edge at 45.
struct _t_AIRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
// Each channel has 16 bits. An 8-bit value multiplied by 257 covers the full range: 255 becomes
// 65535 and 128 becomes 32896.
struct _t_ADMRGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};
using ADMPoint = _t_AIPoint;
using ADMRect = _t_AIRect;
using ADMRGBColor = _t_ADMRGBColor;

// Item type names.
#define kADMTextStaticType "ADM Text Static Type"
// Item types travel as strings, so the compiler cannot notice a misspelt literal; use the macros
// when creating or comparing items.
#define kADMTextStaticMultiLineType "ADM Text Static Multi Line Type"
#define kADMTextEditType "ADM Text Edit Type"
#define kADMTextPushButtonType "ADM Text Push Button Type"
#define kADMPicturePushButtonType "ADM Picture Push Button Type"
#define kADMTextCheckBoxType "ADM Text Check Box Type"
#define kADMTextRadioButtonType "ADM Text Radio Button Type"
#define kADMPictureRadioButtonType "ADM Picture Radio Button Type"
// This text contains the word Button although the macro's name does not, so it cannot be derived
// from the pattern of the text check box.
#define kADMPictureCheckBoxType "ADM Picture Check Box Button Type"
#define kADMPictureStaticType "ADM Picture Static Type"
#define kADMUserType "ADM User Type"
#define kADMFrameType "ADM Frame Type"
#define kADMSpinEditType "ADM Spin Edit Type"
#define kADMPopupListType "ADM Popup List Type"
#define kADMTextEditPopupType "ADM Text Edit Popup Type"
#define kADMListBoxType "ADM List Box Type"
#define kADMScrollbarType "ADM Scrollbar Type"
#define kADMSliderType "ADM Slider Type"

// Tested with IsNotifierType. The setup handlers use it to tell a change made by the user from
// other notifications of the same item.
#define kADMUserChangedNotifier "ADM User Changed Notifier"

// An item id that asks for an automatic window id (such items are never found by id).
constexpr int32_t kADMUniqueItemID = 0x7FFFFFFF;

// Units of measured items.
enum : int32_t {
    // SetUnits and GetUnits carry these as plain int32_t, so a wrong number is not caught by the
    // compiler.
    kADMNoUnits = 0,
    kADMPointUnits = 1,
    kADMInchUnits = 2,
    kADMMillimeterUnits = 3,
    kADMCentimeterUnits = 4
};

// Tracker actions and modifiers.
enum : int32_t {
    // The down and up actions of a pair differ only in sign, such as 2 and -2, so these values
    // must stay signed when they are stored or compared. Converted to the unsigned ADMActionMask,
    // -2 would become 0xFFFFFFFE.
    kADMMouseMovedDownAction = 1,
    kADMMouseMovedUpAction = -1,
    kADMButtonDownAction = 2,
    kADMButtonUpAction = -2,
    kADMShiftKeyDownAction = 4,  // right button down
    kADMShiftKeyUpAction = -4,   // right button up
    // The largest int32_t, outside the small range of the other actions. It equals
    // kADMUniqueItemID, but the two have nothing to do with each other.
    kADMDummyAction = 0x7FFFFFFF,
};
enum : uint32_t {
    // Each modifier is a separate bit, so they combine with a bitwise or: the button together with
    // shift is 0x24. Test for a bit rather than for equality, since several can be set at once.
    kADMButtonDownModifier = 0x04,
    kADMMiddleButtonDownModifier = 0x08,
    kADMRightButtonDownModifier = 0x10,
    kADMShiftKeyModifier = 0x20,
    kADMMenuKeyModifier = 0x40,
    kADMModKeyModifier = 0x80,
    kADMControlKeyModifier = 0x100,
    kADMDoubleClickModifier = 0x800,
};

// Callbacks of dialogs.
using ADMDialogInitProc = ADMErr (*)(ADMDialogRef dialog);
using ADMDialogDrawProc = void (*)(ADMDialogRef dialog, ADMDrawerRef drawer);
using ADMDialogTrackProc = ADMBoolean (*)(ADMDialogRef dialog, ADMTrackerRef tracker);
using ADMDialogDestroyProc = void (*)(ADMDialogRef dialog);
using ADMDialogTimerProc = ADMBoolean (*)(ADMDialogRef dialog, ADMTimerRef timer);
using ADMDialogTimerAbortProc = void (*)(ADMDialogRef dialog, ADMTimerRef timer, ADMActionMask action);

// Callbacks of items.
using ADMItemInitProc = ADMErr (*)(ADMItemRef item);
using ADMItemNotifyProc = void (*)(ADMItemRef item, ADMNotifierRef notifier);
using ADMItemDrawProc = void (*)(ADMItemRef item, ADMDrawerRef drawer);
using ADMItemTrackProc = ADMBoolean (*)(ADMItemRef item, ADMTrackerRef tracker);
using ADMItemTimerProc = ADMBoolean (*)(ADMItemRef item, ADMTimerRef timer);
using ADMItemTimerAbortProc = void (*)(ADMItemRef item, ADMTimerRef timer, ADMActionMask action);

// Callbacks of list entries.
using ADMEntryNotifyProc = void (*)(ADMEntryRef entry, ADMNotifierRef notifier);
using ADMEntryDrawProc = void (*)(ADMEntryRef entry, ADMDrawerRef drawer);
using ADMEntryTrackProc = ADMBoolean (*)(ADMEntryRef entry, ADMTrackerRef tracker);

// Services that belong to no dialog or item: alerts, screen and workspace measures, units, cursor
// and menus. As in the other tables, a caller has to expect a null pointer for an operation that
// is not provided.
struct ADMBasicSuite5 {
    void (*ErrorAlert)(const char* text);
    void (*MessageAlert)(const char* text);
    // The rectangle comes back through the second argument, and the return value is a separate
    // ADMBoolean, as in the two bounds queries below.
    ADMBoolean (*GetScreenDimensions)(const ADMPoint* point, ADMRect* dimensions);
    // inColor is only read, and the chosen colour is delivered through outColor.
    ADMBoolean (*ChooseColor)(ADMPoint where, const ADMRGBColor* inColor, ADMRGBColor* outColor);
    // Both arguments are int32_t, so exchanging them would compile; the kind comes first and the
    // unit second.
    void (*SetAppUnits)(int32_t unitsKind, int32_t units);
    int32_t (*GetAppUnits)(int32_t unitsKind);
    ADMBoolean (*GetWorkspaceBounds)(ADMRect* bounds);
    ADMBoolean (*GetPaletteLayoutBounds)(ADMRect* bounds);
    void (*SetPlatformCursor)(ADMPluginRef plugin, int32_t cursorID);
    // A menu is an ordinary list, delivered through the pointer, so its entries are made with the
    // list and entry suites. Create it, fill it, display it, and then hand the same list to
    // DestroyMenu.
    ADMErr (*CreateMenu)(ADMListRef* list);
    ADMErr (*DisplayMenu)(ADMListRef list, ADMDialogRef dialog, ADMPoint where);
    ADMErr (*DestroyMenu)(ADMListRef list);
    // The answer is an int32_t rather than an ADMBoolean, unlike the other yes or no results here.
    int32_t (*YesNoAlert)(const char* text);
};

// Creates and closes dialogs, gives access to their items and holds their callbacks. Apart from
// the two calls that open a dialog, each operation takes the dialog's handle first.
struct ADMDialogSuite3 {
    // Returns the handle of the new dialog, while initProc receives the same kind of handle to set
    // up the items.
    ADMDialogRef (*Create)(ADMPluginRef plugin, const char* name, int32_t dialogID, int32_t style,
                           ADMDialogInitProc initProc, ADMUserData userData, int32_t options);
    // Takes the same arguments as Create but returns a number instead of a handle, so initProc is
    // where the caller's code first gets the dialog. The setup dialog is opened this way, with its
    // tab mask as the user data.
    int32_t (*Modal)(ADMPluginRef plugin, const char* name, int32_t dialogID, int32_t style, ADMDialogInitProc initProc,
                     ADMUserData userData, int32_t options);
    void (*Destroy)(ADMDialogRef dialog);
    void (*SetDrawProc)(ADMDialogRef dialog, ADMDialogDrawProc drawProc);
    ADMDialogDrawProc (*GetDrawProc)(ADMDialogRef dialog);
    void (*DefaultDraw)(ADMDialogRef dialog, ADMDrawerRef drawer);
    void (*SetTrackProc)(ADMDialogRef dialog, ADMDialogTrackProc trackProc);
    void (*SetDestroyProc)(ADMDialogRef dialog, ADMDialogDestroyProc destroyProc);
    ADMDialogDestroyProc (*GetDestroyProc)(ADMDialogRef dialog);
    // abortMask and abortProc belong together: the mask names the actions, and the procedure
    // receives the action concerned as its last argument. The timer procedure itself returns an
    // ADMBoolean.
    ADMTimerRef (*CreateTimer)(ADMDialogRef dialog, uint32_t milliseconds, ADMActionMask abortMask,
                               ADMDialogTimerProc timerProc, ADMDialogTimerAbortProc abortProc, int32_t options);
    // The pointer need not point to anything. The setup dialog carries a tab mask in it, so
    // general code must not dereference or free it.
    void (*SetUserData)(ADMDialogRef dialog, ADMUserData userData);
    ADMUserData (*GetUserData)(ADMDialogRef dialog);
    ADMPluginRef (*GetPluginRef)(ADMDialogRef dialog);
    void* (*GetWindowRef)(ADMDialogRef dialog);
    void (*Show)(ADMDialogRef dialog, ADMBoolean show);
    ADMBoolean (*IsVisible)(ADMDialogRef dialog);
    // The local and the bounds rectangle are different values, the first in the dialog's own
    // coordinates. Pair each setter with the getter of the same name.
    void (*SetLocalRect)(ADMDialogRef dialog, const ADMRect* localRect);
    void (*GetLocalRect)(ADMDialogRef dialog, ADMRect* localRect);
    void (*SetBoundsRect)(ADMDialogRef dialog, const ADMRect* boundsRect);
    void (*GetBoundsRect)(ADMDialogRef dialog, ADMRect* boundsRect);
    void (*Move)(ADMDialogRef dialog, int32_t horiz, int32_t vert);
    void (*Size)(ADMDialogRef dialog, int32_t width, int32_t height);
    void (*LocalToScreenPoint)(ADMDialogRef dialog, ADMPoint* point);
    void (*Invalidate)(ADMDialogRef dialog);
    void (*Update)(ADMDialogRef dialog);
    void (*SetText)(ADMDialogRef dialog, const char* text);
    // Looks an item up by its id. An item made with kADMUniqueItemID has to be kept by the handle
    // CreateItem returned.
    ADMItemRef (*GetItem)(ADMDialogRef dialog, int32_t itemID);
    ADMItemRef (*CreateItem)(ADMDialogRef dialog, int32_t itemID, const char* itemType, const ADMRect* boundsRect,
                             ADMItemInitProc initProc, ADMUserData userData, int32_t options);
    void (*SetDefaultItemID)(ADMDialogRef dialog, int32_t itemID);
    int32_t (*GetDefaultItemID)(ADMDialogRef dialog);
    void (*SetCancelItemID)(ADMDialogRef dialog, int32_t itemID);
    int32_t (*GetCancelItemID)(ADMDialogRef dialog);
    // Ends a dialog that was started with Modal. The result and the cancelling flag are separate
    // arguments, so a cancelled dialog still passes a result number.
    ADMBoolean (*EndModal)(ADMDialogRef dialog, int32_t modalResult, ADMBoolean cancelling);
};

// One table serves every item type, from static text to sliders, so whether an operation makes
// sense depends on the type given at creation.
struct ADMItemSuite4 {
    ADMItemRef (*Create)(ADMDialogRef dialog, int32_t itemID, const char* itemType, const ADMRect* boundsRect,
                         ADMItemInitProc initProc, ADMUserData userData, int32_t options);
    void (*Destroy)(ADMItemRef item);
    // Drawing, tracking and notification each have a setter for the caller's procedure and a
    // Default operation. A replacement calls the Default one when it wants the standard behaviour
    // as well as its own.
    void (*SetDrawProc)(ADMItemRef item, ADMItemDrawProc drawProc);
    ADMItemDrawProc (*GetDrawProc)(ADMItemRef item);
    void (*DefaultDraw)(ADMItemRef item, ADMDrawerRef drawer);
    void (*SetTrackProc)(ADMItemRef item, ADMItemTrackProc trackProc);
    ADMItemTrackProc (*GetTrackProc)(ADMItemRef item);
    ADMBoolean (*DefaultTrack)(ADMItemRef item, ADMTrackerRef tracker);
    void (*SetMask)(ADMItemRef item, ADMActionMask mask);
    ADMActionMask (*GetMask)(ADMItemRef item);
    void (*SetNotifyProc)(ADMItemRef item, ADMItemNotifyProc notifyProc);
    ADMItemNotifyProc (*GetNotifyProc)(ADMItemRef item);
    // The setup dialog's notify procedures call this first and only then read the item or act on
    // it. Keep that order in new handlers.
    void (*DefaultNotify)(ADMItemRef item, ADMNotifierRef notifier);
    // The type is passed as text, for example kADMUserChangedNotifier.
    void (*SendNotify)(ADMItemRef item, const char* notifierType);
    ADMTimerRef (*CreateTimer)(ADMItemRef item, uint32_t milliseconds, ADMActionMask abortMask,
                               ADMItemTimerProc timerProc, ADMItemTimerAbortProc abortProc, int32_t options);
    void (*AbortTimer)(ADMItemRef item, ADMTimerRef timer);
    void (*SetUserData)(ADMItemRef item, ADMUserData userData);
    ADMUserData (*GetUserData)(ADMItemRef item);
    // Lets one callback serve several items: the Z origin handler, for instance, tells button 91
    // from 92 by this id.
    int32_t (*GetID)(ADMItemRef item);
    // A callback receives only its own item, so this is its way to the neighbouring items and
    // their values.
    ADMDialogRef (*GetDialog)(ADMItemRef item);
    // The entries of a popup are reached through this list. MakePortPopup and AddPortNotFoundEntry
    // both stop when it is null.
    ADMListRef (*GetList)(ADMItemRef item);
    ADMItemRef (*GetChildItem)(ADMItemRef item, int32_t childID);
    ADMPluginRef (*GetPluginRef)(ADMItemRef item);
    const char* (*GetItemType)(ADMItemRef item);
    void (*SetItemStyle)(ADMItemRef item, int32_t style);
    int32_t (*GetItemStyle)(ADMItemRef item);
    void (*Show)(ADMItemRef item, ADMBoolean show);
    ADMBoolean (*IsVisible)(ADMItemRef item);
    void (*Enable)(ADMItemRef item, ADMBoolean enable);
    ADMBoolean (*IsEnabled)(ADMItemRef item);
    void (*Activate)(ADMItemRef item, ADMBoolean activate);
    void (*SetLocalRect)(ADMItemRef item, const ADMRect* localRect);
    void (*GetLocalRect)(ADMItemRef item, ADMRect* localRect);
    void (*SetBoundsRect)(ADMItemRef item, const ADMRect* boundsRect);
    void (*GetBoundsRect)(ADMItemRef item, ADMRect* boundsRect);
    void (*GetBestSize)(ADMItemRef item, ADMPoint* size);
    void (*Size)(ADMItemRef item, int32_t width, int32_t height);
    void (*LocalToScreenPoint)(ADMItemRef item, ADMPoint* point);
    void (*ScreenToLocalPoint)(ADMItemRef item, ADMPoint* point);
    void (*LocalToScreenRect)(ADMItemRef item, ADMRect* rect);
    void (*ScreenToLocalRect)(ADMItemRef item, ADMRect* rect);
    // Requests a redraw. The setup code calls it after SetPictureID so that the new picture
    // appears.
    void (*Invalidate)(ADMItemRef item);
    void (*Update)(ADMItemRef item);
    void (*SetCursorID)(ADMItemRef item, ADMPluginRef plugin, int32_t cursorID);
    // Both results come back through pointers, because a cursor is identified by the plug-in
    // together with the id.
    void (*GetCursorID)(ADMItemRef item, ADMPluginRef* plugin, int32_t* cursorID);
    // The normal, selected and disabled states have separate picture ids, so changing one leaves
    // the other two to be set by their own operations.
    void (*SetPictureID)(ADMItemRef item, int32_t pictureID);
    int32_t (*GetPictureID)(ADMItemRef item);
    void (*SetSelectedPictureID)(ADMItemRef item, int32_t pictureID);
    int32_t (*GetSelectedPictureID)(ADMItemRef item);
    void (*SetDisabledPictureID)(ADMItemRef item, int32_t pictureID);
    int32_t (*GetDisabledPictureID)(ADMItemRef item);
    void (*SetTipString)(ADMItemRef item, const char* tip);
    void (*GetTipString)(ADMItemRef item, char* tip, int32_t maxLength);
    void (*SetFont)(ADMItemRef item, int32_t font);
    int32_t (*GetFont)(ADMItemRef item);
    void (*SetText)(ADMItemRef item, const char* text);
    // maxLength is the size of the caller's buffer. The setup code passes sizeof on a buffer it
    // has zeroed, so the text is empty if nothing is written.
    void (*GetText)(ADMItemRef item, char* text, int32_t maxLength);
    int32_t (*GetTextLength)(ADMItemRef item);
    void (*SetMaxTextLength)(ADMItemRef item, int32_t length);
    void (*SetJustify)(ADMItemRef item, int32_t justify);
    int32_t (*GetJustify)(ADMItemRef item);
    void (*SetUnits)(ADMItemRef item, int32_t units);
    int32_t (*GetUnits)(ADMItemRef item);
    void (*SetPrecision)(ADMItemRef item, int32_t precision);
    int32_t (*GetPrecision)(ADMItemRef item);
    // ADMBoolean is an unsigned char, so a larger integer loses its upper bits: 256 would arrive
    // as 0. Pass a comparison result instead of a raw flag word.
    void (*SetBooleanValue)(ADMItemRef item, ADMBoolean value);
    ADMBoolean (*GetBooleanValue)(ADMItemRef item);
    void (*SetIntValue)(ADMItemRef item, int32_t value);
    int32_t (*GetIntValue)(ADMItemRef item);
    // Values are single precision, about seven significant digits: 16777217 would be stored as
    // 16777216. OriginAdjustmentNotifyProc therefore casts its doubles explicitly.
    void (*SetFloatValue)(ADMItemRef item, float value);
    float (*GetFloatValue)(ADMItemRef item);
    // Integer and float limits have separate operations; use the pair that matches the way the
    // item's value is read.
    void (*SetMinIntValue)(ADMItemRef item, int32_t value);
    int32_t (*GetMinIntValue)(ADMItemRef item);
    void (*SetMaxIntValue)(ADMItemRef item, int32_t value);
    int32_t (*GetMaxIntValue)(ADMItemRef item);
    void (*SetMinFloatValue)(ADMItemRef item, float value);
    float (*GetMinFloatValue)(ADMItemRef item);
    void (*SetMaxFloatValue)(ADMItemRef item, float value);
    float (*GetMaxFloatValue)(ADMItemRef item);
    void (*SetSmallIncrement)(ADMItemRef item, float value);
    float (*GetSmallIncrement)(ADMItemRef item);
    void (*SetLargeIncrement)(ADMItemRef item, float value);
    float (*GetLargeIncrement)(ADMItemRef item);
};

// Drawing operations for the drawer that a draw procedure receives. Colour, mode and font are
// state of the drawer, so they are set before the calls that should use them.
struct ADMDrawerSuite7 {
    void (*Clear)(ADMDrawerRef drawer);
    void (*GetBoundsRect)(ADMDrawerRef drawer, ADMRect* boundsRect);
    void (*SetRGBColor)(ADMDrawerRef drawer, const ADMRGBColor* color);
    void (*SetADMColor)(ADMDrawerRef drawer, int32_t color);
    void (*SetDrawMode)(ADMDrawerRef drawer, int32_t drawMode);
    void (*SetFont)(ADMDrawerRef drawer, int32_t font);
    void (*DrawLine)(ADMDrawerRef drawer, const ADMPoint* startPoint, const ADMPoint* endPoint);
    // numPoints counts points, not bytes or coordinates: a triangle passes 3.
    void (*DrawPolygon)(ADMDrawerRef drawer, const ADMPoint* points, int32_t numPoints);
    void (*FillPolygon)(ADMDrawerRef drawer, const ADMPoint* points, int32_t numPoints);
    void (*DrawRect)(ADMDrawerRef drawer, const ADMRect* rect);
    void (*FillRect)(ADMDrawerRef drawer, const ADMRect* rect);
    void (*DrawSunkenRect)(ADMDrawerRef drawer, const ADMRect* rect);
    void (*DrawRaisedRect)(ADMDrawerRef drawer, const ADMRect* rect);
    void (*FillOval)(ADMDrawerRef drawer, const ADMRect* rect);
    // The picture is placed by its top left corner here, and centred in a rectangle by the next
    // operation.
    void (*DrawResPicture)(ADMDrawerRef drawer, ADMPluginRef plugin, int32_t pictureID, const ADMPoint* topLeft);
    void (*DrawResPictureCentered)(ADMDrawerRef drawer, ADMPluginRef plugin, int32_t pictureID, const ADMRect* rect);
    // The width depends on the font, so set the font that will be used for drawing before
    // measuring.
    int32_t (*GetTextWidth)(ADMDrawerRef drawer, const char* text);
    void (*DrawText)(ADMDrawerRef drawer, const char* text, const ADMPoint* point);
    void (*DrawTextLeft)(ADMDrawerRef drawer, const char* text, const ADMRect* rect);
    void (*DrawTextCentered)(ADMDrawerRef drawer, const char* text, const ADMRect* rect);
    void (*DrawADMImage)(ADMDrawerRef drawer, ADMImageRef image, const ADMPoint* topLeft);
};

// Answers questions about a notification: which item or dialog it came from and of what type it
// is.
struct ADMNotifierSuite1 {
    ADMItemRef (*GetItem)(ADMNotifierRef notifier);
    ADMDialogRef (*GetDialog)(ADMNotifierRef notifier);
    // The type is compared by name, so no numeric code is involved. Both IsUserChange functions
    // rest on this call.
    ADMBoolean (*IsNotifierType)(ADMNotifierRef notifier, const char* notifierType);
    // The length is unsigned here, unlike the int32_t lengths of the other text operations.
    void (*GetNotifierType)(ADMNotifierRef notifier, char* notifierType, uint32_t maxLength);
};

// The Icon and Dialog Group suites offer no operation.
struct ADMIconSuite1 {
    void* reserved;
};
struct ADMDialogGroupSuite1 {
    void* reserved;
};

// Describes the mouse event a track procedure is called for. The action and the modifiers use the
// two enumerations above.
struct ADMTrackerSuite2 {
    void (*GetPoint)(ADMTrackerRef tracker, ADMPoint* point);
    int32_t (*GetAction)(ADMTrackerRef tracker);
    uint32_t (*GetModifiers)(ADMTrackerRef tracker);
    // Takes one of the modifier bits, which saves the caller masking the result of GetModifiers.
    ADMBoolean (*TestModifier)(ADMTrackerRef tracker, uint32_t modifier);
    ADMBoolean (*GetMouseState)(ADMTrackerRef tracker);
};

// An image owns its pixels until Destroy. Access to them, directly or through a drawer, is
// bracketed by a Begin and an End call on the same image.
struct ADMImageSuite1 {
    ADMImageRef (*Create)(int32_t width, int32_t height, int32_t options);
    void (*Destroy)(ADMImageRef image);
    // Gives the raw bytes, which may be used until EndBaseAddressAccess. The table has no
    // operation for the length of a row, so code that steps through rows must know it from
    // elsewhere.
    unsigned char* (*BeginBaseAddressAccess)(ADMImageRef image);
    void (*EndBaseAddressAccess)(ADMImageRef image);
    // Returns a drawer for use with ADMDrawerSuite7, so the code that paints an item can also
    // paint into an image. Do not keep it beyond EndADMDrawer.
    ADMDrawerRef (*BeginADMDrawer)(ADMImageRef image);
    void (*EndADMDrawer)(ADMImageRef image);
};

struct ADMHostSuite6 {
    // No length is passed, so the caller must provide a buffer large enough for the code.
    void (*GetADMLanguageCode)(char* languageCode);
};

// Lists and entries: filled by the list side of the toolkit; operations
// it does not provide yet stay null.
struct ADMListSuite1 {
    ADMItemRef (*GetItem)(ADMListRef list);
    void (*SetDrawProc)(ADMListRef list, ADMEntryDrawProc drawProc);
    ADMEntryDrawProc (*GetDrawProc)(ADMListRef list);
    void (*SetTrackProc)(ADMListRef list, ADMEntryTrackProc trackProc);
    void (*SetNotifyProc)(ADMListRef list, ADMEntryNotifyProc notifyProc);
    void (*SetEntryHeight)(ADMListRef list, int32_t height);
    void (*SetEntryTextRect)(ADMListRef list, const ADMRect* rect);
    void (*GetEntryTextRect)(ADMListRef list, ADMRect* rect);
    // The place is chosen by index here, while the entry suite's Create takes only the list.
    ADMEntryRef (*InsertEntry)(ADMListRef list, int32_t index);
    // Takes a position, not an entry id. The entries behind it move down by one, which
    // MakePortPopup relies on when it trims the list.
    void (*RemoveEntry)(ADMListRef list, int32_t index);
    // Searches by the id given with SetID, whereas IndexEntry counts positions from 0. In the
    // device lists, id 1 is the entry at index 0.
    ADMEntryRef (*GetEntry)(ADMListRef list, int32_t entryID);
    ADMEntryRef (*IndexEntry)(ADMListRef list, int32_t index);
    // The current entry of a popup, whose text the setup code compares or turns back into a tag.
    // An empty list has none.
    ADMEntryRef (*GetActiveEntry)(ADMListRef list);
    // Valid indexes run from 0 to one less than this count, so 3 entries are reached with 0, 1 and
    // 2.
    int32_t (*NumberOfEntries)(ADMListRef list);
    int32_t (*NumberOfSelectedEntries)(ADMListRef list);
    void (*SetMask)(ADMListRef list, ADMActionMask mask);
};

// Works on one entry of a list. The handle alone is enough, since GetList leads back to the list
// and GetIndex to the position.
struct ADMEntrySuite2 {
    // MakePortPopup expects the new entry at the end, so that the list keeps the order in which
    // the ports are found. The caller then sets the id and the text.
    ADMEntryRef (*Create)(ADMListRef list);
    void (*Destroy)(ADMEntryRef entry);
    void (*DefaultDraw)(ADMEntryRef entry, ADMDrawerRef drawer);
    ADMBoolean (*DefaultTrack)(ADMEntryRef entry, ADMTrackerRef tracker);
    void (*DefaultNotify)(ADMEntryRef entry, ADMNotifierRef notifier);
    int32_t (*GetIndex)(ADMEntryRef entry);
    ADMListRef (*GetList)(ADMEntryRef entry);
    // The id is chosen by the caller and is independent of the position, so it stays the same when
    // entries before it are removed.
    void (*SetID)(ADMEntryRef entry, int32_t entryID);
    int32_t (*GetID)(ADMEntryRef entry);
    void (*SetUserData)(ADMEntryRef entry, ADMUserData userData);
    ADMUserData (*GetUserData)(ADMEntryRef entry);
    // AddPortNotFoundEntry selects its entry, so that the popup's active text is the not-found
    // text.
    void (*Select)(ADMEntryRef entry, ADMBoolean select);
    ADMBoolean (*IsSelected)(ADMEntryRef entry);
    void (*Enable)(ADMEntryRef entry, ADMBoolean enable);
    ADMBoolean (*IsEnabled)(ADMEntryRef entry);
    ADMBoolean (*IsActive)(ADMEntryRef entry);
    void (*Check)(ADMEntryRef entry, ADMBoolean check);
    void (*MakeSeparator)(ADMEntryRef entry, ADMBoolean separator);
    void (*GetLocalRect)(ADMEntryRef entry, ADMRect* localRect);
    void (*GetBoundsRect)(ADMEntryRef entry, ADMRect* boundsRect);
    void (*Invalidate)(ADMEntryRef entry);
    void (*SetPictureID)(ADMEntryRef entry, int32_t pictureID);
    int32_t (*GetPictureID)(ADMEntryRef entry);
    // MakePortPopup compares the present text first and calls this only for a difference, which
    // leaves unchanged entries untouched.
    void (*SetText)(ADMEntryRef entry, const char* text);
    void (*GetText)(ADMEntryRef entry, char* text, int32_t maxLength);
};
