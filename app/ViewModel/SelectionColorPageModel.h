// The colour choice window's palette: no colour, seven basic colours, the
// cut-contour spot colour and the user colour, which starts as the colour being
// replaced whenever that is none of the other nine. Nothing is preselected.
#pragma once

#include <optional>
#include <string>

#include "Common/ColorItem.h"
#include "ViewModel/ObjectList.h"
#include "ViewModel/ObservableModel.h"

namespace ViewModel {

class SelectionColorPageModel : public ObservableModel {
    Q_OBJECT
    Q_PROPERTY(int ColorMode READ ColorModeInt NOTIFY ColorModeChanged)
    Q_PROPERTY(Common::ColorItem* SelectionColorItem READ SelectionColorItem WRITE SetSelectionColorItem NOTIFY
                   SelectionColorItemChanged)
    Q_PROPERTY(ViewModel::ObjectList* ColorItems READ ColorItems NOTIFY ColorItemsChanged)
    Q_PROPERTY(Common::ColorItem* CustomColorItem READ CustomColorItem NOTIFY ColorItemsChanged)
    Q_PROPERTY(bool VisibleCMYK READ VisibleCMYK NOTIFY ColorModeChanged)
    Q_PROPERTY(bool VisibleRGB READ VisibleRGB NOTIFY ColorModeChanged)

  public:
    static constexpr int PaletteSize = 10;

    // `current` is the paint or line colour being replaced; it is only read.
    SelectionColorPageModel(Common::ColorMode mode, const Common::ColorItem& current, QObject* parent = nullptr);

    Common::ColorMode ColorMode() const { return mode_; }
    void SetColorMode(Common::ColorMode mode);
    Common::ColorItem* SelectionColorItem() const { return selection_; }
    void SetSelectionColorItem(Common::ColorItem* item);
    ObjectList* ColorItems() const { return items_; }
    void SetColorItems(ObjectList* items);
    Common::ColorItem* CustomColorItem() const;
    bool VisibleCMYK() const { return mode_ == Common::ColorMode::CMYK; }
    bool VisibleRGB() const { return mode_ == Common::ColorMode::RGB; }

    std::string GetColorName(const std::optional<Common::PlatformColor>& color) const;

  signals:
    void ColorModeChanged();
    void SelectionColorItemChanged();
    void ColorItemsChanged();

  private:
    int ColorModeInt() const { return Common::ToInt(mode_); }

    Common::ColorMode mode_;
    Common::ColorItem* selection_ = nullptr;
    ObjectList* items_;
};

}  // namespace ViewModel
