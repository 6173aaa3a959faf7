// Selection helpers over the host's art sets and art tree: query the selected
// art, paths or compound paths, deselect everything, reselect a saved set,
// set an attribute on a subtree and tell the host that the selection changed.
// They only change the selected attribute; they never create or delete art.
#pragma once

#include <AIArtSet.h>
#include <SPTypes.h>

#include <cstdint>
#include <vector>

int32_t GetSelectedArt(AIArtSet* artSet, int32_t* count);
// Selected paths, those inside groups and compound paths included.
int32_t GetSelectedPath(AIArtSet* artSet, int32_t* count);
// The count of GetSelectedPath; an error goes to the caller's error frame.
int32_t GetSelectedPathCount();
// Compound paths whose first child is selected.
int32_t GetSelectedCompound(AIArtSet* artSet, int32_t* count);
int32_t DisposeArtSet(AIArtSet* artSet);
int32_t DeselectAll();
// Selects every art of the set that is still valid and shown.
int32_t ReselectArt(AIArtSet artSet);
int32_t RenewalSelectState();
// Sets the attribute on art and every descendant; selecting skips locked or
// hidden objects.
int32_t SetDeepAttr(AIArtHandle art, int32_t attribute, int32_t value);
// Pre-order walk of root's subtree; next is null when the walk is done.
int32_t NextArtInGroup(AIArtHandle root, AIArtHandle current, AIArtHandle* next);
// Selected objects that have a parent (layer root groups left out).
int32_t GetSelectedArtVector(std::vector<AIArtHandle>& arts);
int32_t GetSelectedPathVector(std::vector<AIArtHandle>& paths);
int32_t SetVectorArtAttr(const std::vector<AIArtHandle>& arts, int32_t attribute, int32_t value);
