import QtQuick
import QtQuick.Templates as T

T.Label {
    color: PaletteResources.pick(PaletteResources.violetNight, PaletteResources.lightBase)
    font.family: PaletteResources.primaryFont
    font.pixelSize: 24
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    horizontalAlignment: Text.AlignHCenter
}
