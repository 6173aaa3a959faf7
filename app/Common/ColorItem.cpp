/*
 * Keeps a colour and its editable components in step, and emits a signal only when a value differs
 * from the stored one. The component setters do nothing without a colour; otherwise each builds a
 * new colour, passes it to SetColor and then stores its own number. The RGB setters leave the CMYK
 * numbers as they were and the reverse, so the two sets are not converted into each other.
 */
#include "Common/ColorItem.h"

#include "Common/Utility.h"

namespace Common {

ColorItem::ColorItem(QObject* parent) : QObject(parent) {}

void ColorItem::SetColor(const std::optional<PlatformColor>& color) {
    if (color_ == color) return;
    color_ = color;
    emit ColorChanged();
}

void ColorItem::SetColorName(const std::string& name) {
    if (colorName_ == name) return;
    colorName_ = name;
    emit ColorNameChanged();
}

void ColorItem::SetIsCustomColor(bool value) {
    if (isCustomColor_ == value) return;
    isCustomColor_ = value;
    emit IsCustomColorChanged();
}

void ColorItem::SetR(double v) {
    if (!color_) return;
    // Only red is rebuilt: 51 becomes 0.2, while green and blue keep their channel values.
    SetColor(PlatformColor(static_cast<float>(v / 255.0), color_->Green, color_->Blue));
    r_ = v;
}

void ColorItem::SetG(double v) {
    if (!color_) return;
    SetColor(PlatformColor(color_->Red, static_cast<float>(v / 255.0), color_->Blue));
    g_ = v;
}

void ColorItem::SetB(double v) {
    if (!color_) return;
    SetColor(PlatformColor(color_->Red, color_->Green, static_cast<float>(v / 255.0)));
    b_ = v;
}

void ColorItem::setFromCmyk(double c, double m, double y, double k) { SetColor(Utility::CmykToColor(c, m, y, k)); }

void ColorItem::SetC(double v) {
    if (!color_) return;
    setFromCmyk(v, m_, y_, k_);
    c_ = v;
}

void ColorItem::SetM(double v) {
    if (!color_) return;
    setFromCmyk(c_, v, y_, k_);
    m_ = v;
}

void ColorItem::SetY(double v) {
    if (!color_) return;
    setFromCmyk(c_, m_, v, k_);
    y_ = v;
}

void ColorItem::SetK(double v) {
    if (!color_) return;
    setFromCmyk(c_, m_, y_, v);
    k_ = v;
}

ColorItem* ColorItem::Clone(ColorMode mode, QObject* parent) const {
    auto* clone = new ColorItem(parent);
    // The colour goes first, because the component setters return early without one. The CMYK
    // setters run last, so in that mode the final colour comes from the four CMYK numbers.
    clone->SetColor(color_);
    clone->SetColorName(colorName_);
    clone->SetIsCustomColor(isCustomColor_);
    clone->SetR(r_);
    clone->SetG(g_);
    clone->SetB(b_);
    if (static_cast<int>(mode) == 0) {
        clone->SetC(c_);
        clone->SetM(m_);
        clone->SetY(y_);
        clone->SetK(k_);
    }
    return clone;
}

}  // namespace Common
