// A rectangular outline around its content.
import QtQuick

Rectangle {
    property real strokeThickness: 1
    color: "transparent"
    border.color: PaletteResources.pick(PaletteResources.greyLight, PaletteResources.greyDim)
    border.width: strokeThickness
}
