// One layer row: drag mark, layer name and the row's menu button.
import QtQuick
import QtQuick.Controls
import RavlinStyle

Item {
    id: row
    objectName: "LayerRow"
    required property int index
    required property var model
    readonly property var item: model.row
    property var pageView
    property var listView
    width: 420
    height: 30

    Rectangle {
        id: content
        width: row.width
        height: row.height
        color: y === 0 ? "transparent" : PaletteResources.pageBackground
        Label {
            objectName: "DragHandle"
            x: 0; width: 20; height: row.height
            text: "\u2630"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                property real pressY: 0
                function contentY(mouse) { return mapToItem(row.listView.contentItem, mouse.x, mouse.y).y }
                onPressed: (mouse) => { pressY = contentY(mouse); row.listView.dragFrom = row.index; row.z = 10 }
                onPositionChanged: (mouse) => { if (pressed) content.y = contentY(mouse) - pressY }
                onCanceled: { content.y = 0; row.z = 0; row.listView.dragFrom = -1 }
                onReleased: (mouse) => {
                    const dropY = contentY(mouse)
                    content.y = 0
                    row.z = 0
                    const from = row.listView.dragFrom
                    row.listView.dragFrom = -1
                    let target = row.listView.indexAt(10, dropY)
                    if (target < 0) target = dropY < pressY ? 0 : row.listView.count - 1
                    if (from >= 0 && target !== from) row.pageView.page.ReorderRow(from, target)
                }
            }
        }
        Label {
            objectName: "RowName"
            x: 20 + 5; width: 370; height: row.height
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: row.item ? row.item.LayerName : ""
        }
        Button {
            objectName: "btnLayerMenu"
            x: 395; y: 3
            width: 24; height: 24
            text: "\u2261"
            backgroundColor: "transparent"
            textColor: PaletteResources.darkBase
            onClicked: row.pageView.page.btnLayerMenu_Clicked(row.item)
        }
    }
}
