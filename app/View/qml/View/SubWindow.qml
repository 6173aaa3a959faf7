// A window of fixed size around one page opened from another window.
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    property url pageSource
    property var pageProperties: ({})
    visible: false

    Loader {
        id: loader
        objectName: "PageLoader"
        anchors.fill: parent
    }
    Component.onCompleted: loader.setSource(pageSource, pageProperties)
}
