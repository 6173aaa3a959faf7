// Default button. Pages may set their own colours; the disabled look always
// comes from here.
import QtQuick
import QtQuick.Templates as T

T.Button {
    id: control
    property color backgroundColor: PaletteResources.pick(PaletteResources.violet, PaletteResources.violetLight)
    property color textColor: PaletteResources.pick(PaletteResources.lightBase, PaletteResources.charcoal)
    property color borderColor: "transparent"
    property real borderWidth: 0
    property real cornerRadius: 2

    implicitWidth: Math.max(20, implicitContentWidth + leftPadding + rightPadding)
    // The height comes from the style's font, not from the caption: a caption
    // drawn with a taller fallback font (Japanese) must not make its button taller.
    implicitHeight: Math.max(20, Math.ceil(styleMetrics.height) + topPadding + bottomPadding)
    padding: 4
    font.family: PaletteResources.primaryFont
    font.pixelSize: PaletteResources.fontSize

    FontMetrics {
        id: styleMetrics
        font: control.font
    }

    contentItem: Text {
        objectName: "buttonText"
        text: control.text
        font: control.font
        color: control.enabled ? control.textColor : PaletteResources.pick(PaletteResources.greyDeepest, PaletteResources.greyLight)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        objectName: "buttonBackground"
        color: control.enabled ? control.backgroundColor : PaletteResources.pick(PaletteResources.greyLight, PaletteResources.greyDark)
        border.width: control.borderWidth
        border.color: control.borderColor
        radius: control.cornerRadius
    }
}
