// A picture radio button: a small framed icon whose frame darkens while checked.
import QtQuick
import QtQuick.Templates as T

T.RadioButton {
    id: control
    property url iconSource  // the button's Icon
    padding: 0
    implicitWidth: frame.width
    implicitHeight: frame.height
    indicator: null
    contentItem: Rectangle {
        id: frame
        objectName: "IconFrame"
        width: 35
        height: 35
        color: control.checked ? "#B0B0B0" : "#F2F2F2"
        Image {
            anchors.centerIn: parent
            width: 25
            height: 25
            source: control.iconSource
        }
    }
}
