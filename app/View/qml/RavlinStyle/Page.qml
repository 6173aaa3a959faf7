import QtQuick
import QtQuick.Templates as T

T.Page {
    id: control
    property color backgroundColor: PaletteResources.pick(PaletteResources.lightBase, PaletteResources.soot)
    padding: 0
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    background: Rectangle { color: control.backgroundColor }
}
