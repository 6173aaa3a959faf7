// One colour as the windows show and edit it. The components R..K are plain
// numbers; changing one while the item has a colour rebuilds the colour from
// it, so the swatch always follows the last component typed in.
#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QString>
#include <optional>

#include "Common/PlatformColor.h"
#include "JsonAccess/PresetEnums.h"

namespace Common {

class ColorItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ColorName READ ColorNameQ WRITE SetColorNameQ NOTIFY ColorNameChanged)
    Q_PROPERTY(bool IsCustomColor READ IsCustomColor WRITE SetIsCustomColor NOTIFY IsCustomColorChanged)
    Q_PROPERTY(bool HasColor READ HasColor NOTIFY ColorChanged)
    // The colour for a swatch; undefined without a colour.
    Q_PROPERTY(QVariant Swatch READ Swatch NOTIFY ColorChanged)
    // The components for the colour choice editors, which write them; they
    // announce nothing of their own.
    Q_PROPERTY(double R READ R WRITE SetR)
    Q_PROPERTY(double G READ G WRITE SetG)
    Q_PROPERTY(double B READ B WRITE SetB)
    Q_PROPERTY(double C READ C WRITE SetC)
    Q_PROPERTY(double M READ M WRITE SetM)
    Q_PROPERTY(double Y READ Y WRITE SetY)
    Q_PROPERTY(double K READ K WRITE SetK)

  public:
    explicit ColorItem(QObject* parent = nullptr);

    const std::optional<PlatformColor>& Color() const { return color_; }
    void SetColor(const std::optional<PlatformColor>& color);
    bool HasColor() const { return color_.has_value(); }
    QVariant Swatch() const {
        if (!color_) return {};
        return QColor::fromRgbF(color_->Red, color_->Green, color_->Blue, color_->Alpha);
    }

    const std::string& ColorName() const { return colorName_; }
    void SetColorName(const std::string& name);
    bool IsCustomColor() const { return isCustomColor_; }
    void SetIsCustomColor(bool value);

    double R() const { return r_; }
    double G() const { return g_; }
    double B() const { return b_; }
    double C() const { return c_; }
    double M() const { return m_; }
    double Y() const { return y_; }
    double K() const { return k_; }
    void SetR(double v);
    void SetG(double v);
    void SetB(double v);
    void SetC(double v);
    void SetM(double v);
    void SetY(double v);
    void SetK(double v);

    // A new item copied through the setters; CMYK components only in CMYK mode.
    ColorItem* Clone(ColorMode mode, QObject* parent = nullptr) const;

  signals:
    void ColorChanged();
    void ColorNameChanged();
    void IsCustomColorChanged();

  private:
    QString ColorNameQ() const { return QString::fromStdString(colorName_); }
    void SetColorNameQ(const QString& name) { SetColorName(name.toStdString()); }
    void setFromCmyk(double c, double m, double y, double k);

    std::optional<PlatformColor> color_;
    std::string colorName_;
    bool isCustomColor_ = false;
    double r_ = 0, g_ = 0, b_ = 0;
    double c_ = 0, m_ = 0, y_ = 0, k_ = 0;
};

}  // namespace Common
