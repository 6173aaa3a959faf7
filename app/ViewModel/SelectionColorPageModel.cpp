// The colour choice window's palette entries, the user colour and their names.
#include "ViewModel/SelectionColorPageModel.h"

#include <algorithm>
#include <array>

#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "JsonAccess/DesignDataColorsJson.h"
#include "Translate/Resouce.h"

namespace ViewModel {

using Common::ColorItem;
using Common::PlatformColor;

namespace {
// Channel values from 0 to 255; a literal type, so the table below can be constexpr.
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

// The design's own spot colour of that name, when the design has one.
std::shared_ptr<JsonAccess::Data::ColorInfo> designSpotColour(const std::string& name) {
    // Every step to the colour file can be missing: no input list, no paths, or no or an empty
    // file name. Each gives null, and the constructor then falls back to its default spot colour.
    const auto& input = Data::DataManager::Instance().InputFileList;
    if (!input || !input->InputFilePaths || !input->InputFilePaths->DesignDataColors ||
        input->InputFilePaths->DesignDataColors->empty())
        return nullptr;
    const auto design = JsonAccess::Data::DesignDataColorsJson::ReadFromJson(*input->InputFilePaths->DesignDataColors);
    if (!design || !design->ColorSet) return nullptr;
    // The first match in file order wins, a pair's fill before its stroke. The name must match
    // exactly, and only a real custom colour counts, so a process colour that happens to carry the
    // name is passed over.
    for (const auto& pair : *design->ColorSet) {
        if (!pair) continue;
        for (const auto& colour : {pair->FillColor, pair->StrokeColor})
            if (colour && !colour->NoneColor && colour->IsCustomColor && colour->ColorName == name) return colour;
    }
    return nullptr;
}
}  // namespace

// Builds the ten entries in two passes, first the colours by index and then one item for each, and
// finally settles what the last entry holds. Other code relies on the positions: 0 is no colour, 8
// the cut contour and 9 the user colour.
SelectionColorPageModel::SelectionColorPageModel(Common::ColorMode mode, const ColorItem& current, QObject* parent)
    : ObservableModel(parent), mode_(mode), items_(new ObjectList(this)) {
    const auto& texts = Translate::Resouce::Texts();
    std::array<std::optional<PlatformColor>, PaletteSize> colours;
    // Shifted by one, so colours[0] stays empty as the "no colour" entry: Palette[0], black, lands
    // in colours[1] and Palette[8] in colours[9].
    for (std::size_t i = 0; i < Palette.size(); ++i)
        colours[i + 1] = PlatformColor::FromInts(Palette[i].r, Palette[i].g, Palette[i].b);
    // The cut-contour entry shows the design's own CutContour, so that it looks as in the artwork.
    const auto spot = designSpotColour(texts.CutContour);
    // Index 10 - 2 = 8, the cut-contour place. The design's channels run to 255 and are scaled to
    // 1 here, so 51 becomes 0.2.
    if (spot)
        colours[colours.size() - 2] =
            PlatformColor::FromNumbers(spot->ColorR / 255.0, spot->ColorG / 255.0, spot->ColorB / 255.0);

    for (std::size_t i = 0; i < colours.size(); ++i) {
        auto* item = new ColorItem;
        item->SetColor(colours[i]);
        // The last two entries take fixed names; the others are named from their colour in the
        // mode given to the constructor. Only the cut contour is marked as a custom colour.
        if (i == colours.size() - 2) {
            item->SetColorName(texts.CutContour);
            item->SetIsCustomColor(true);
        } else if (i == colours.size() - 1) {
            item->SetColorName(texts.Color_Custom);
        } else {
            item->SetColorName(GetColorName(colours[i]));
        }
        // The "no colour" entry has no value to convert, so its channels are left as a new item
        // has them.
        if (colours[i]) {
            int c = 0, m = 0, y = 0, k = 0;
            Common::Utility::RgbToCmyk(*colours[i], c, m, y, k);
            std::array<double, 4> cmyk{double(c), double(m), double(y), double(k)};
            // The spot colour's own values, not the converted ones: the design's, else the default ones.
            auto percent = [](double v) { return std::clamp(v, 0.0, 100.0); };
            // Design percentages are limited to 0 to 100, so 120 is stored as 100. Without a
            // design colour the fixed values go with the palette's 0, 153, 68.
            if (i == colours.size() - 2)
                cmyk = spot ? std::array<double, 4>{percent(spot->ColorC), percent(spot->ColorM), percent(spot->ColorY),
                                                    percent(spot->ColorK)}
                            : std::array<double, 4>{100, 0, 49, 47};
            item->SetC(cmyk[0]);
            item->SetM(cmyk[1]);
            item->SetY(cmyk[2]);
            item->SetK(cmyk[3]);
            // Set last, each replacing one channel: the entry ends with exactly its colour.
            item->SetR(static_cast<int>(colours[i]->Red * 255.0f));
            item->SetG(static_cast<int>(colours[i]->Green * 255.0f));
            item->SetB(static_cast<int>(colours[i]->Blue * 255.0f));
        }
        items_->Append(item);
    }

    // Compares the current colour with entries 0 to 8 only. On a match the last entry keeps the
    // default user colour, since the current one is already on offer.
    for (int i = 0; i < PaletteSize - 1; ++i)
        if (Common::Utility::IsSameColor(items_->At<ColorItem>(i), &current, mode)) return;
    // A copy goes into the list, so the caller's item is left untouched. A custom colour keeps its
    // own name; any other gets the general user colour name.
    ColorItem* user = current.Clone(mode);
    if (!user->IsCustomColor()) user->SetColorName(texts.Color_Custom);
    // Removing the last entry before appending keeps the list at ten, with the user colour at the
    // end where CustomColorItem looks for it.
    items_->RemoveAt(PaletteSize - 1);
    items_->Append(user);
}

// Both visibility properties are computed from the mode, so they are announced with it, before and
// after the change. Entry names are not rebuilt here.
void SelectionColorPageModel::SetColorMode(Common::ColorMode mode) {
    if (mode == mode_) return;
    for (const char* name : {"ColorMode", "VisibleCMYK", "VisibleRGB"})
        emit PropertyChanging(QString::fromLatin1(name));
    mode_ = mode;
    emit ColorModeChanged();
    for (const char* name : {"ColorMode", "VisibleCMYK", "VisibleRGB"}) emit PropertyChanged(QString::fromLatin1(name));
}

// Compares pointers, not colours: another item of equal colour still counts as a change. Null
// means nothing is selected.
void SelectionColorPageModel::SetSelectionColorItem(ColorItem* item) {
    if (item == selection_) return;
    emit PropertyChanging(QStringLiteral("SelectionColorItem"));
    selection_ = item;
    emit SelectionColorItemChanged();
    emit PropertyChanged(QStringLiteral("SelectionColorItem"));
}

// ColorItemsChanged also notifies CustomColorItem, which is read from whichever list is set.
void SelectionColorPageModel::SetColorItems(ObjectList* items) {
    if (items == items_) return;
    emit PropertyChanging(QStringLiteral("ColorItems"));
    items_ = items;
    emit ColorItemsChanged();
    emit PropertyChanged(QStringLiteral("ColorItems"));
}

// The user colour is found by position, as the last entry; without a list or with an empty one the
// result is null.
ColorItem* SelectionColorPageModel::CustomColorItem() const {
    return items_ && items_->Count() > 0 ? items_->At<ColorItem>(items_->Count() - 1) : nullptr;
}

// No colour has one name in both modes and is handled before the value is read. Any mode other
// than CMYK uses the RGB names.
std::string SelectionColorPageModel::GetColorName(const std::optional<PlatformColor>& color) const {
    if (!color) return Translate::Resouce::Texts().Color_None;
    return mode_ != Common::ColorMode::CMYK ? Common::Utility::GetColorNameRGB(*color)
                                            : Common::Utility::GetColorNameCMYK(*color);
}

}  // namespace ViewModel
