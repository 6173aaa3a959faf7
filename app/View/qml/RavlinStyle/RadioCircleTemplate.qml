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
        RadioMark {
            anchors.centerIn: parent
            checked: control.checked
            colour: label.color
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
