// A text radio button drawn as a round mark with its text beside it.
import QtQuick
import QtQuick.Templates as T

T.RadioButton {
    id: control
    implicitWidth: circleBlock.width + label.leftPadding + label.implicitWidth
    implicitHeight: Math.max(22, label.implicitHeight)
    padding: 0
    font.family: PaletteResources.primaryFont
    font.pixelSize: PaletteResources.fontSize

    indicator: Item {
        id: circleBlock
        width: 20
        height: 20
        y: (control.height - height) / 2
        Rectangle {
            objectName: "Ring"
            anchors.centerIn: parent
            width: 20; height: 20; radius: 10
            color: "#F2F2F2"
            border.color: PaletteResources.neutralColour
        }
        Rectangle {
            objectName: "CheckCircle"
            anchors.centerIn: parent
            width: 22; height: 22; radius: 11
            color: control.enabled ? "#005A9E" : PaletteResources.neutralColour
            visible: control.checked
        }
        Rectangle {
            objectName: "CheckDot"
            anchors.centerIn: parent
            width: 12; height: 12; radius: 6
            color: PaletteResources.lightBase
            border.color: PaletteResources.lightBase
            visible: control.checked
        }
    }
    contentItem: Text {
        id: label
        leftPadding: circleBlock.width + 10
        text: control.text
        font: control.font
        color: control.enabled ? PaletteResources.pick(PaletteResources.darkBase, PaletteResources.lightBase)
                               : PaletteResources.pick(PaletteResources.greySoft, PaletteResources.greyDark)
        verticalAlignment: Text.AlignVCenter
    }
}
