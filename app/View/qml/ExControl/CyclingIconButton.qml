// A picture button that steps through its IconPairs, one state per click.
import QtQuick
import Ravlin.ExControl as Ex

Ex.CyclingIconButtonBase {
    id: control
    implicitWidth: 35
    implicitHeight: 35
    // As every image button of the style: half opacity while disabled.
    opacity: enabled ? 1.0 : 0.5

    Image {
        objectName: "IconImage"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        source: control.source
    }
    TapHandler {
        onTapped: control.OnButtonClicked()
    }
}
