// Drawing procedures the plug-in's dialogs share for their picture items, and
// the scaling of design rectangles and points by the dialog's scale.
#pragma once

#include "toolkit/ADMSuites.h"

// Picture buttons and statics: the item's colour (an ADMRGBColor in its user
// data) or the dialog's background, then its picture centred: disabled,
// selected while its value is on, else the normal one.
void IconDrawProc(ADMItemRef item, ADMDrawerRef drawer);
// For an item that must not draw at all.
void DummyDrawProc(ADMItemRef item, ADMDrawerRef drawer);

// Each coordinate times the factor, truncated.
ADMRect ScaleRect(const ADMRect& r, double factor);
ADMPoint ScalePoint(const ADMPoint& p, double factor);
