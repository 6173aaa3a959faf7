// The numeric field: an entry 80 wide and a column of two small step buttons.
// The rules are the C++ base's; this file only lays out and forwards events.
import QtQuick
import QtQuick.Controls
import RavlinStyle
import Ravlin.ExControl as Ex

Ex.NumericUpDownViewBase {
    id: control
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        spacing: 1
        anchors.verticalCenter: parent.verticalCenter

        TextField {
            id: entry
            objectName: "NumberEntry"
            width: 80
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: TextInput.AlignRight
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            // A disabled field must read as disabled: grey box, grey text.
            color: control.enabled ? "black" : PaletteResources.greySoft
            background: Rectangle {
                objectName: "NumberEntryBackground"
                color: control.enabled ? "white" : PaletteResources.pageBackground
                border.width: 1
                border.color: control.enabled ? PaletteResources.buttonBorderColour : PaletteResources.greyLight
            }
            text: control.entryText
            onTextEdited: control.OnNumberEntryTextChanged(text)
            onActiveFocusChanged: {
                if (activeFocus) {
                    control.OnEntryFocused()
                    selectAll()
                } else {
                    control.OnEntryUnfocused()
                }
            }
            onAccepted: control.OnEntryCompleted()
        }
        Column {
            spacing: 1
            anchors.verticalCenter: parent.verticalCenter
            Button {
                id: upButton
                objectName: "btnIncrease"
                text: "\u25B2"
                font.pixelSize: 6
                padding: 0
                width: 14
                height: 12
                backgroundColor: "#F2F2F2"
                textColor: "black"
                borderColor: PaletteResources.buttonBorderColour
                borderWidth: 0.5
                cornerRadius: 0
                focusPolicy: Qt.NoFocus
                onClicked: control.OnIncreaseClicked()
            }
            Button {
                objectName: "btnDecrease"
                text: "\u25BC"
                font.pixelSize: upButton.font.pixelSize
                padding: upButton.padding
                width: upButton.width
                height: upButton.height
                backgroundColor: upButton.backgroundColor
                textColor: upButton.textColor
                borderColor: upButton.borderColor
                borderWidth: upButton.borderWidth
                cornerRadius: upButton.cornerRadius
                focusPolicy: Qt.NoFocus
                onClicked: control.OnDecreaseClicked()
            }
        }
    }
}
