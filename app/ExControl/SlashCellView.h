// One colour drawn as a filled cell; without a colour, the no-colour sign: a
// white cell crossed from top right to bottom left inside a thin black frame.
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>

#include <optional>

namespace ExControl {

class SlashCellView : public QQuickPaintedItem {
    Q_OBJECT
    // A colour, or null/undefined for none. A colour with alpha 0 is still a colour.
    // (QML names are lower camel case: markup cannot assign a capitalised name.)
    Q_PROPERTY(QVariant cellColor READ CellColorVariant WRITE SetCellColorVariant NOTIFY CellColorChanged)

  public:
    // The slash of the no-colour cell; the name-entry popup's error text shares it.
    static constexpr QRgb SlashColor = 0xFFFF0000;

    explicit SlashCellView(QQuickItem* parent = nullptr);

    const std::optional<QColor>& CellColor() const { return cellColor_; }
    void SetCellColor(const std::optional<QColor>& color);

    void paint(QPainter* painter) override;
    // Draws the cell into r, in the view's own coordinates.
    void Draw(QPainter& canvas, const QRectF& r) const;

  signals:
    void CellColorChanged();

  private:
    QVariant CellColorVariant() const;
    void SetCellColorVariant(const QVariant& value);

    std::optional<QColor> cellColor_;
};

}  // namespace ExControl
