// The round mark of every radio button: a ring, and a dot while checked, both
// in the caption's colour. One look for all radios of the application.
import QtQuick

Item {
    id: mark
    property bool checked: false
    property color colour: PaletteResources.darkBase
    implicitWidth: 16
    implicitHeight: 16
    Rectangle {
        objectName: "Ring"
        anchors.centerIn: parent
        width: 16; height: 16; radius: 8
        color: "transparent"
        border.width: 1
        border.color: mark.colour
    }
    Rectangle {
        objectName: "CheckDot"
        anchors.centerIn: parent
        width: 8; height: 8; radius: 4
        color: mark.colour
        visible: mark.checked
    }
}
