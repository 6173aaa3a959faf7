import QtQuick
import QtQuick.Templates as T

T.Frame {
    id: control
    property color borderColor: PaletteResources.pick(PaletteResources.greyLight, PaletteResources.greyDeepest)
    property color backgroundColor: PaletteResources.pick(PaletteResources.lightBase, PaletteResources.darkBase)
    property real borderWidth: 1
    property real cornerRadius: 2
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    padding: 0
    background: Rectangle {
        color: control.backgroundColor
        border.color: control.borderColor
        border.width: control.borderWidth
        radius: control.cornerRadius
    }
}
