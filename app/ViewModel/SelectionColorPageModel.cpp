// The colour choice window's palette entries, the user colour and their names.
#include "ViewModel/SelectionColorPageModel.h"

#include <array>

#include "Common/Utility.h"
#include "Translate/Resouce.h"

namespace ViewModel {

using Common::ColorItem;
using Common::PlatformColor;

namespace {
struct Rgb {
    int r, g, b;
};
// After "no colour": black, red, yellow, green, cyan, blue, magenta, the
// cut-contour spot colour and the default user colour.
constexpr std::array<Rgb, SelectionColorPageModel::PaletteSize - 1> Palette{{{0, 0, 0},
                                                                             {255, 0, 0},
                                                                             {255, 255, 0},
                                                                             {0, 255, 0},
                                                                             {0, 255, 255},
                                                                             {0, 0, 255},
                                                                             {255, 0, 255},
                                                                             {0, 153, 68},
                                                                             {243, 152, 0}}};
}  // namespace

SelectionColorPageModel::SelectionColorPageModel(Common::ColorMode mode, const ColorItem& current, QObject* parent)
    : ObservableModel(parent), mode_(mode), items_(new ObjectList(this)) {
    const auto& texts = Translate::Resouce::Texts();
    std::array<std::optional<PlatformColor>, PaletteSize> colours;
    for (std::size_t i = 0; i < Palette.size(); ++i)
        colours[i + 1] = PlatformColor::FromInts(Palette[i].r, Palette[i].g, Palette[i].b);

    for (std::size_t i = 0; i < colours.size(); ++i) {
        auto* item = new ColorItem;
        item->SetColor(colours[i]);
        if (i == colours.size() - 2) {
            item->SetColorName(texts.CutContour);
            item->SetIsCustomColor(true);
        } else if (i == colours.size() - 1) {
            item->SetColorName(texts.Color_Custom);
        } else {
            item->SetColorName(GetColorName(colours[i]));
        }
        if (colours[i]) {
            int c = 0, m = 0, y = 0, k = 0;
            Common::Utility::RgbToCmyk(*colours[i], c, m, y, k);
            // The spot colour's own values, not the converted ones.
            if (i == colours.size() - 2) c = 100, m = 0, y = 49, k = 47;
            item->SetC(c);
            item->SetM(m);
            item->SetY(y);
            item->SetK(k);
            // Set last, each replacing one channel: the entry ends with exactly its colour.
            item->SetR(static_cast<int>(colours[i]->Red * 255.0f));
            item->SetG(static_cast<int>(colours[i]->Green * 255.0f));
            item->SetB(static_cast<int>(colours[i]->Blue * 255.0f));
        }
        items_->Append(item);
    }

    for (int i = 0; i < PaletteSize - 1; ++i)
        if (Common::Utility::IsSameColor(items_->At<ColorItem>(i), &current, mode)) return;
    ColorItem* user = current.Clone(mode);
    if (!user->IsCustomColor()) user->SetColorName(texts.Color_Custom);
    items_->RemoveAt(PaletteSize - 1);
    items_->Append(user);
}

void SelectionColorPageModel::SetColorMode(Common::ColorMode mode) {
    if (mode == mode_) return;
    for (const char* name : {"ColorMode", "VisibleCMYK", "VisibleRGB"})
        emit PropertyChanging(QString::fromLatin1(name));
    mode_ = mode;
    emit ColorModeChanged();
    for (const char* name : {"ColorMode", "VisibleCMYK", "VisibleRGB"}) emit PropertyChanged(QString::fromLatin1(name));
}

void SelectionColorPageModel::SetSelectionColorItem(ColorItem* item) {
    if (item == selection_) return;
    emit PropertyChanging(QStringLiteral("SelectionColorItem"));
    selection_ = item;
    emit SelectionColorItemChanged();
    emit PropertyChanged(QStringLiteral("SelectionColorItem"));
}

void SelectionColorPageModel::SetColorItems(ObjectList* items) {
    if (items == items_) return;
    emit PropertyChanging(QStringLiteral("ColorItems"));
    items_ = items;
    emit ColorItemsChanged();
    emit PropertyChanged(QStringLiteral("ColorItems"));
}

ColorItem* SelectionColorPageModel::CustomColorItem() const {
    return items_ && items_->Count() > 0 ? items_->At<ColorItem>(items_->Count() - 1) : nullptr;
}

std::string SelectionColorPageModel::GetColorName(const std::optional<PlatformColor>& color) const {
    if (!color) return Translate::Resouce::Texts().Color_None;
    return mode_ != Common::ColorMode::CMYK ? Common::Utility::GetColorNameRGB(*color)
                                            : Common::Utility::GetColorNameCMYK(*color);
}

}  // namespace ViewModel
