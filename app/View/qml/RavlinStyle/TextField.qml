import QtQuick
import QtQuick.Templates as T

T.TextField {
    id: control
    implicitWidth: Math.max(20, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(20, contentHeight + topPadding + bottomPadding)
    padding: 4
    color: enabled ? PaletteResources.pick(PaletteResources.darkBase, PaletteResources.lightBase) : PaletteResources.pick(PaletteResources.greySoft, PaletteResources.greyDark)
    placeholderTextColor: PaletteResources.pick(PaletteResources.greyLight, PaletteResources.greyDim)
    font.family: PaletteResources.primaryFont
    font.pixelSize: PaletteResources.fontSize
    verticalAlignment: TextInput.AlignVCenter
    background: Item {}
}
