// A menu of actions over the page, one button per entry; the cancel entry
// stands apart at the end. Closes with the chosen entry's index.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle

PopupFrame {
    id: popup
    objectName: "ActionSheetView"
    property var entries: []
    property int cancelIndex: -1
    stackSpacing: 6

    Repeater {
        model: popup.entries
        DialogButton {
            required property int index
            required property string modelData
            objectName: "ActionEntry" + index
            text: modelData
            Layout.fillWidth: true
            Layout.minimumWidth: 200
            Layout.topMargin: index === popup.cancelIndex ? 10 : 0
            font.bold: index === popup.cancelIndex
            onClicked: popup.finish(index)
        }
    }
}
