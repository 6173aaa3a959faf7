/*
 * Paints one optional colour as a cell and lets QML set it through a QVariant. Both setters end in
 * SetCellColor, which stores the colour, signals the change and requests a repaint; paint then
 * passes the item's full size to Draw.
 */
#include "ExControl/SlashCellView.h"

#include <QPainter>

namespace ExControl {

SlashCellView::SlashCellView(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void SlashCellView::SetCellColor(const std::optional<QColor>& color) {
    if (cellColor_ == color) return;
    cellColor_ = color;
    emit CellColorChanged();
    // A painted item keeps its last picture until update() asks for a new one.
    update();
}

QVariant SlashCellView::CellColorVariant() const { return cellColor_ ? QVariant(*cellColor_) : QVariant(); }

void SlashCellView::SetCellColorVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        SetCellColor(std::nullopt);
        return;
    }
    const QColor color = value.value<QColor>();
    // A value that does not convert to a colour, such as an unknown colour name, counts as no
    // colour.
    SetCellColor(color.isValid() ? std::optional<QColor>(color) : std::nullopt);
}

void SlashCellView::paint(QPainter* painter) { Draw(*painter, QRectF(0, 0, width(), height())); }

void SlashCellView::Draw(QPainter& canvas, const QRectF& r) const {
    if (cellColor_) {
        canvas.fillRect(r, *cellColor_);
        return;
    }
    canvas.fillRect(r, Qt::white);
    canvas.setPen(QPen(QColor::fromRgba(SlashColor), 2));
    // In a cell of 20 by 10 at the origin the slash runs from (20, 0) to (0, 10).
    canvas.drawLine(QPointF(r.x() + r.width(), r.y()), QPointF(r.x(), r.y() + r.height()));
    // The frame last, over the ends of the slash; drawn inside the cell.
    canvas.setPen(QPen(Qt::black, 1));
    // A pen of width 1 reaches half a unit to each side of its line, so the inset of 0.5 keeps the
    // frame from spilling over the cell's edge.
    canvas.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace ExControl
