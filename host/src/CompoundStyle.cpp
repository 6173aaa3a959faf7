/*
 * Resolves a compound path to its live path children for both reading and writing, so dead
 * children neither supply nor receive a style.
 */
#include "CompoundStyle.h"

namespace arthost {

namespace {

// Matches the style newArt gives a fresh record.
AIPathStyle unpainted() {
    AIPathStyle s{};
    s.fill.color.kind = kNoneColor;
    s.stroke.color.kind = kNoneColor;
    s.stroke.width = 1.0;
    s.stroke.miterLimit = 4.0;
    return s;
}

}  // namespace

const AIPathStyle& paintedStyle(const ArtRecord* art) {
    if (art->d.type != kCompoundPathArt) return art->d.style;
    for (const ArtRecord* c = art->d.firstChild(); c; c = c->d.next)
        if (c->d.alive && c->d.type == kPathArt) return c->d.style;
    // Static because the caller receives a reference that must outlive this call.
    static const AIPathStyle none = unpainted();
    return none;
}

void setPaintedStyle(Document& doc, ArtRecord* art, const AIPathStyle& style) {
    if (art->d.type != kCompoundPathArt) {
        doc.willChange(art);
        art->d.style = doc.sharedStyle(style);
        return;
    }
    for (ArtRecord* c = art->d.firstChild(); c; c = c->d.next) {
        if (!c->d.alive || c->d.type != kPathArt) continue;
        // Comes before the write, so undo keeps the old style.
        doc.willChange(c);
        c->d.style = doc.sharedStyle(style);
    }
}

}  // namespace arthost
