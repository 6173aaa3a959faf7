// The host's own menu commands, owned by a built-in plug-in as the drawing
// host's own commands are, so that plug-ins reach them by their menu key
// through the SP Interface suite. "OffsetPath v22" outlines the strokes of the
// selected paths: each stroke becomes a filled shape of the stroke's colour,
// a fill stays as a shape of its own below it. "Knife Tool2" divides the
// shapes below the selected path (KnifeCommand.cpp).
#include <cmath>

#include "ArtKinds.h"
#include "ClipperShapes.h"
#include "CompoundStyle.h"
#include "HostImpl.h"

namespace arthost {
namespace {

using namespace ClipperLib;

bool isStroked(const ArtRecord* a) { return paintedStyle(a).strokePaint && paintedStyle(a).stroke.width > 0; }

// Gathers the path itself, or the live child paths of a compound path, into one ClipperOffset, so
// outlines that overlap come back merged. The result is in Clipper units, not points.
Paths strokeOutline(const ArtRecord* a) {
    const AIStrokeStyle& s = paintedStyle(a).stroke;
    const JoinType join = s.join == 1 ? jtRound : s.join == 2 ? jtSquare : jtMiter;
    // The arc tolerance is 0.01 point scaled to Clipper's integer units: it bounds how far round
    // joins and caps stray from a true arc.
    ClipperOffset off(std::max<double>(s.miterLimit, 1.0), 0.01 * kClipperUnits);
    std::vector<const ArtData*> parts;
    if (a->d.type == kPathArt) parts.push_back(&a->d);
    for (const ArtRecord* c = a->d.firstChild(); c; c = c->d.next)
        if (c->d.alive && c->d.type == kPathArt) parts.push_back(&c->d);
    for (const ArtData* part : parts) {
        if (part->segments().size() < 2) continue;
        if (part->closed) {
            // etClosedLine offsets both sides of the line, which gives a ring; a closed polygon
            // offset would give one solid, grown shape. Caps play no part here.
            off.AddPath(flattenedOutline(*part, true), join, etClosedLine);
        } else {
            const EndType end = s.cap == 1 ? etOpenRound : s.cap == 2 ? etOpenSquare : etOpenButt;
            off.AddPath(flattenedOutline(*part, false), join, end);
        }
    }
    Paths out;
    // The path runs along the middle of its stroke, so each side gets half the width: a 4 point
    // stroke reaches 2 points either way.
    off.Execute(out, s.width / 2 * kClipperUnits);
    return out;
}

// Collects the art first and replaces it afterwards, because the second loop disposes of art and
// changes the selection the first one reads.
int outlineStroke(Document& doc) {
    std::vector<ArtRecord*> objects;
    for (ArtRecord* a : doc.selectedArt()) {
        if (paintedStyle(a).clip || !isStroked(a)) continue;
        // A path inside a compound path is passed over; strokeOutline takes it in when the
        // compound path itself is selected.
        if (a->d.type == kCompoundPathArt || (a->d.type == kPathArt && a->d.parent->d.type != kCompoundPathArt))
            objects.push_back(a);
    }
    for (ArtRecord* a : objects) {
        const AIPathStyle style = paintedStyle(a);
        AIPathStyle filled = style;
        filled.fillPaint = true;
        filled.fill.color = style.stroke.color;
        filled.fill.overprint = style.stroke.overprint;
        filled.strokePaint = false;
        filled.stroke.color.kind = kNoneColor;
        // Clipper winds holes against their outer contours, so the non-zero rule leaves the inside
        // of a ring unpainted.
        filled.evenodd = false;
        ArtRecord* holder = doc.newArt(kGroupArt);
        // Directly above the original, so the result keeps its place in the stacking order once
        // the original is disposed of.
        doc.placeArt(holder, kPlaceAbove, a);
        if (style.fillPaint) {
            ArtRecord* fill = doc.duplicateArt(a);
            AIPathStyle unstroked = style;
            unstroked.strokePaint = false;
            unstroked.stroke.color.kind = kNoneColor;
            setPaintedStyle(doc, fill, unstroked);
            doc.placeArt(fill, kPlaceInsideOnBottom, holder);
        }
        placePolygons(doc, strokeOutline(a), filled, holder);
        // A stroke alone becomes its outline, not a group of one.
        if (holder->d.firstChild() && holder->d.firstChild() == holder->d.lastChild()) {
            ArtRecord* only = holder->d.firstChild();
            doc.detachArt(only);
            doc.placeArt(only, kPlaceAbove, holder);
            doc.disposeArt(holder);
            holder = only;
        }
        // Only now may the original go: the fill was duplicated from it and the outline computed
        // from it.
        doc.disposeArt(a);
        // A holder still empty, with neither fill nor outline, is removed instead of selected.
        if (holder->d.alive && (holder->d.type != kGroupArt || holder->d.firstChild())) doc.setSelected(holder, true);
        else if (holder->d.alive) doc.disposeArt(holder);
    }
    doc.modified = true;
    doc.selectionChanged();
    return kNoErr;
}

SPErr offsetPathMain(const char* caller, const char* selector, void*) {
    Host::Impl* h = currentHost();
    if (!h) return kBadParameterErr;
    // Other messages succeed untouched, and before the document check, so they are no error when
    // no document is open.
    if (std::string(caller) != kCallerAIMenu || std::string(selector) != kSelectorAIGoMenuItem) return kNoErr;
    if (!h->doc) return kNoDocumentErr;
    return outlineStroke(*h->doc);
}

SPErr knifeMain(const char* caller, const char* selector, void*) {
    Host::Impl* h = currentHost();
    if (!h) return kBadParameterErr;
    if (std::string(caller) != kCallerAIMenu || std::string(selector) != kSelectorAIGoMenuItem) return kNoErr;
    if (!h->doc) return kNoDocumentErr;
    return knifeDivide(*h->doc);
}

void addCommand(Host::Impl& h, const char* pluginName, SPErr (*main)(const char*, const char*, void*), const char* key,
                const char* text) {
    auto plugin = std::make_unique<SPPlugin>();
    plugin->name = pluginName;
    plugin->main = main;
    auto item = std::make_unique<MenuItemRec>();
    item->key = key;
    item->text = text;
    item->group = "Object Path";
    item->plugin = plugin.get();
    // The raw pointer is taken before the move below empties `item`; the record itself stays put,
    // owned by menuPool.
    h.menuItems.push_back(item.get());
    h.menuPool.push_back(std::move(item));
    h.builtins.push_back(std::move(plugin));
}

}  // namespace

void registerHostCommands(Host::Impl& h) {
    // Each command has a plug-in of its own, as the mains ignore the message and could not tell
    // which item was chosen.
    addCommand(h, "Offset Path", offsetPathMain, "OffsetPath v22", "Outline Stroke");
    addCommand(h, "Knife", knifeMain, "Knife Tool2", "Divide Objects Below");
}

}  // namespace arthost
