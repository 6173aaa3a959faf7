// A colour pair: its mode, its two items, the names shown for them and a deep
// copy.
#include "ViewModel/ColorSet.h"

#include "Common/Utility.h"

namespace ViewModel {

// Holds the two items of a pair and announces each change to it. The names are not stored but
// worked out from item and mode at each read, so a setter must also emit the signals of the names
// that depend on what it changed. The constructor parents its two items to the pair, while
// SetPaint and SetLine store the pointer and leave ownership to the caller.
ColorSet::ColorSet(QObject* parent)
    : QObject(parent), paint_(new Common::ColorItem(this)), line_(new Common::ColorItem(this)) {}

void ColorSet::SetMode(Common::ColorMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    emit ModeChanged();
    emit PaintColorNameChanged();
    emit LineColorNameChanged();
    emit ColorNameChanged();
}

void ColorSet::SetPaint(Common::ColorItem* item) {
    if (item == paint_) return;
    paint_ = item;
    emit PaintChanged();
    emit PaintColorNameChanged();
    emit ColorNameChanged();
}

void ColorSet::SetLine(Common::ColorItem* item) {
    if (item == line_) return;
    line_ = item;
    emit LineChanged();
    emit LineColorNameChanged();
    emit ColorNameChanged();
}

std::string ColorSet::PaintColorName() const { return Common::Utility::GetColorName(paint_, mode_); }
std::string ColorSet::LineColorName() const { return Common::Utility::GetColorName(line_, mode_); }
// Names "A" and "B" give "A / B".
std::string ColorSet::ColorName() const { return PaintColorName() + NameSeparator + LineColorName(); }

ColorSet* ColorSet::Clone(QObject* parent) const {
    auto* clone = new ColorSet(parent);
    clone->SetMode(mode_);
    // An item destroyed meanwhile reads as null through its QPointer; the clone then gets a
    // default item, so its own two are set either way.
    clone->SetPaint(paint_ ? paint_->Clone(mode_, clone) : new Common::ColorItem(clone));
    clone->SetLine(line_ ? line_->Clone(mode_, clone) : new Common::ColorItem(clone));
    return clone;
}

}  // namespace ViewModel
