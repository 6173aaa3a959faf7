// A paint (fill) and line (stroke) colour pair of one colour mode, as the
// colour lists, the favourites rows and the colour-pair popups show it. The
// pair holds its items by reference: a replaced item is not copied.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "Common/ColorItem.h"
#include "JsonAccess/PresetEnums.h"

namespace ViewModel {

class ColorSet : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Mode READ ModeInt NOTIFY ModeChanged)
    Q_PROPERTY(Common::ColorItem* Paint READ Paint NOTIFY PaintChanged)
    Q_PROPERTY(Common::ColorItem* Line READ Line NOTIFY LineChanged)
    Q_PROPERTY(QString PaintColorName READ PaintColorNameQ NOTIFY PaintColorNameChanged)
    Q_PROPERTY(QString LineColorName READ LineColorNameQ NOTIFY LineColorNameChanged)
    Q_PROPERTY(QString ColorName READ ColorNameQ NOTIFY ColorNameChanged)

  public:
    // Between the two names of ColorName.
    static constexpr const char* NameSeparator = " / ";

    explicit ColorSet(QObject* parent = nullptr);

    Common::ColorMode Mode() const { return mode_; }
    void SetMode(Common::ColorMode mode);
    Common::ColorItem* Paint() const { return paint_; }
    void SetPaint(Common::ColorItem* item);
    Common::ColorItem* Line() const { return line_; }
    void SetLine(Common::ColorItem* item);
    std::string PaintColorName() const;
    std::string LineColorName() const;
    std::string ColorName() const;

    // A new plain pair with the mode and clones of both items.
    ColorSet* Clone(QObject* parent = nullptr) const;

  signals:
    void ModeChanged();
    void PaintChanged();
    void LineChanged();
    void PaintColorNameChanged();
    void LineColorNameChanged();
    void ColorNameChanged();

  private:
    int ModeInt() const { return Common::ToInt(mode_); }
    QString PaintColorNameQ() const { return QString::fromStdString(PaintColorName()); }
    QString LineColorNameQ() const { return QString::fromStdString(LineColorName()); }
    QString ColorNameQ() const { return QString::fromStdString(ColorName()); }

    Common::ColorMode mode_ = Common::ColorMode::CMYK;
    QPointer<Common::ColorItem> paint_;
    QPointer<Common::ColorItem> line_;
};

}  // namespace ViewModel
