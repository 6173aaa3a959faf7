import QtQuick
import QtQuick.Templates as T

T.CheckBox {
    id: control
    readonly property color markColour: enabled ? PaletteResources.pick(PaletteResources.greyDark, PaletteResources.lightBase)
                                                : PaletteResources.pick(PaletteResources.greySoft, PaletteResources.greyDark)
    implicitWidth: Math.max(5, implicitIndicatorWidth + leftPadding + rightPadding
                               + (text.length > 0 ? spacing + implicitContentWidth : 0))
    implicitHeight: Math.max(5, implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 2
    spacing: 6
    font.family: PaletteResources.primaryFont
    font.pixelSize: PaletteResources.fontSize

    indicator: Rectangle {
        objectName: "checkIndicator"
        implicitWidth: 18
        implicitHeight: 18
        x: control.text.length > 0 ? control.leftPadding : (control.width - width) / 2
        y: (control.height - height) / 2
        radius: 2
        color: "transparent"
        border.width: 2
        border.color: control.markColour
        Rectangle {
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 1
            color: control.markColour
            visible: control.checkState === Qt.Checked
        }
    }
    contentItem: Text {
        leftPadding: control.text.length > 0 ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: control.markColour
        verticalAlignment: Text.AlignVCenter
        visible: control.text.length > 0
    }
}
