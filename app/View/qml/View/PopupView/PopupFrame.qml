// The frame every popup shares: modal, closed only by its own buttons, sized
// to its content, a 5-wide border around a white stack padded by 20.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle

Popup {
    id: popup
    signal finished(var result)
    default property alias content: stack.data
    property alias stackSpacing: stack.spacing
    property real minimumContentWidth: 0

    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    anchors.centerIn: parent
    background: null

    contentItem: Rectangle {
        implicitWidth: Math.max(popup.minimumContentWidth, stack.implicitWidth + 2 * (20 + border.width))
        implicitHeight: stack.implicitHeight + 2 * (20 + border.width)
        color: PaletteResources.lightBase
        border.width: 5
        border.color: PaletteResources.pick(PaletteResources.greyLight, PaletteResources.greyDeepest)
        ColumnLayout {
            id: stack
            x: 25
            y: 25
            width: parent.width - 50
        }
    }

    function finish(result) {
        close()
        finished(result)
    }
}
