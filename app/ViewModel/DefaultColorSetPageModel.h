// The default colour set window's model: the CMYK and RGB pair lists as rows
// and as the colour list file model, in step; the favourites and artwork
// colours handed over; one colour preset per favourites import, taken back on Cancel.
#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "JsonAccess/ColorListJson.h"
#include "JsonAccess/DesignDataColorsJson.h"
#include "JsonAccess/FavoriteJson.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"
#include "ViewModel/ColorRows.h"
#include "ViewModel/ObjectList.h"

namespace ViewModel {

// Gives the default colour set window its data and the operations on it. The loads fill the file
// models and the rows, the colour methods change rows and file entries together, and the write
// methods put the result on disk. Callers name the list by colour mode, except for a reorder,
// which relies on CurrentColorMode. Presets made by an import are tracked by id until the window
// is accepted or cancelled.
class DefaultColorSetPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ViewModel::ObjectList* DefaultColorListRGB READ DefaultColorListRGB CONSTANT)
    Q_PROPERTY(ViewModel::ObjectList* DefaultColorListCMYK READ DefaultColorListCMYK CONSTANT)

  public:
    explicit DefaultColorSetPageModel(QObject* parent = nullptr);

    ObjectList* DefaultColorListRGB() const { return rgb_; }
    ObjectList* DefaultColorListCMYK() const { return cmyk_; }
    // Any mode other than CMYK gives the RGB rows, the same rule fileList follows; the two must
    // agree or rows and entries would part.
    ObjectList* Rows(Common::ColorMode mode) const { return mode == Common::ColorMode::CMYK ? cmyk_ : rgb_; }

    // The loads put new objects into these pointers, so a reference taken from one should not be
    // held across a load.
    std::shared_ptr<JsonAccess::Data::ColorListJson> ColorListData;
    std::shared_ptr<JsonAccess::Data::FavoriteJson> FavoriteData;
    std::shared_ptr<JsonAccess::Data::DesignDataColorsJson> DesignDataColorsData;
    std::shared_ptr<JsonAccess::Data::PresetNameListJson> PresetNameListData;
    // Grows by one id for each successful CreatePreset.
    std::vector<std::string> CreatePresetIdList;
    std::shared_ptr<JsonAccess::Data::PresetInfoJson> CreatePresetData;
    // Must name the list the user is dragging in, because OnReorderCompleted rebuilds the entries
    // of this mode alone.
    Common::ColorMode CurrentColorMode = Common::ColorMode::CMYK;

    bool LoadColorDataJson();
    bool WriteColorDataJson();
    bool LoadFavoriteDataJson();
    bool LoadDesignDataColorsJson();
    bool LoadPresetNameListDataJson();
    bool WritePresetNameListDataJson();
    bool IsColorFavoriteLoad();
    bool IsDesignDataLoad();

    bool CheckColorSetConflict(int index, const Common::ColorItem* paint, const Common::ColorItem* line,
                               Common::ColorMode mode) const;
    // Takes over both items unless the pair is already in the list, whereas ColorEdit clones what
    // it is given.
    void ColorAdd(Common::ColorItem* paint, Common::ColorItem* line, Common::ColorMode mode);
    void ColorEdit(int index, const Common::ColorItem* paint, const Common::ColorItem* line, Common::ColorMode mode);
    void ColorDelete(int index, Common::ColorMode mode);
    bool UpdateColorListJson(Common::ColorMode mode);
    // A drag moves rows only; until this runs the file entries are still in the old order, and an
    // edit or delete by index would hit the wrong one.
    Q_INVOKABLE void OnReorderCompleted() { UpdateColorListJson(CurrentColorMode); }

    bool CreatePreset(Common::ConditionSelectType type);
    bool DeleteFavoriteImportPreset();
    bool DeletePreset(const std::vector<std::string>& ids);

  private:
    JsonAccess::Data::ColorSetList& fileList(Common::ColorMode mode);
    // Made once in the constructor and then only cleared and refilled, which is why the list
    // properties can be CONSTANT.
    ObjectList* rgb_;
    ObjectList* cmyk_;
};

}  // namespace ViewModel
