// What the main page hands to the preset editor when it opens it.
#pragma once

#include <QObject>
#include <QString>

#include "JsonAccess/PresetEnums.h"

namespace ViewModel {

// Carries a preset's identity, kind and colour mode to the editor. The three public members are
// constant properties without a change signal, so they must be filled before a view binds to them.
class PresetEditInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool IsNew MEMBER IsNew CONSTANT)
    Q_PROPERTY(QString PresetName MEMBER PresetName CONSTANT)
    Q_PROPERTY(QString PresetID MEMBER PresetID CONSTANT)
    Q_PROPERTY(int PresetType READ PresetTypeInt NOTIFY PresetTypeChanged)
    Q_PROPERTY(int ColorMode READ ColorModeInt NOTIFY ColorModeChanged)

  public:
    explicit PresetEditInfo(QObject* parent = nullptr) : QObject(parent) {}

    bool IsNew = false;
    QString PresetName;
    QString PresetID;

    Common::PresetType PresetType() const { return presetType_; }
    void SetPresetType(Common::PresetType value);
    Common::ColorMode ColorMode() const { return colorMode_; }
    void SetColorMode(Common::ColorMode value);

  signals:
    void PresetTypeChanged();
    void ColorModeChanged();

  private:
    // Both getters hand the enums out as plain integers, so a binding compares numbers and depends
    // on the order of the enum values.
    int PresetTypeInt() const { return static_cast<int>(presetType_); }
    int ColorModeInt() const { return static_cast<int>(colorMode_); }

    // Unset marks a kind not chosen yet; setting Unset again emits nothing.
    Common::PresetType presetType_ = Common::PresetType::Unset;
    Common::ColorMode colorMode_ = Common::ColorMode::CMYK;
};

}  // namespace ViewModel
