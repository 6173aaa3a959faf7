import QtQuick
import QtQuick.Templates as T

T.Label {
    id: control
    property color textColor: PaletteResources.pick(PaletteResources.darkBase, PaletteResources.lightBase)
    color: enabled ? textColor : PaletteResources.pick(PaletteResources.greySoft, PaletteResources.greyDark)
    font.family: PaletteResources.primaryFont
    font.pixelSize: PaletteResources.fontSize
}
