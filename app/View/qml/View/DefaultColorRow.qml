// One pair of the default colour lists: drag mark, paint and line swatches,
// the pair's name and the row's menu button.
import QtQuick
import QtQuick.Controls
import RavlinStyle
import Ravlin.ExControl as Ex

Item {
    id: row
    objectName: "DefaultColorRow"
    required property int index
    required property var model
    readonly property var item: model.row
    property var pageView
    property var listView
    width: 391
    height: 22

    Rectangle {
        id: content
        width: row.width; height: row.height
        color: y === 0 ? "transparent" : PaletteResources.pageBackground
        Label {
            x: 0; width: 29; height: row.height
            text: "\u2630"
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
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
                    content.y = 0; row.z = 0
                    const from = row.listView.dragFrom
                    row.listView.dragFrom = -1
                    let target = row.listView.indexAt(10, dropY)
                    if (target < 0) target = dropY < pressY ? 0 : row.listView.count - 1
                    if (from >= 0 && target !== from) row.pageView.page.ReorderRow(from, target)
                }
            }
        }
        Ex.SlashCellView { objectName: "PaintSwatch"; x: 32; y: 2; width: 24; height: 18; cellColor: row.item && row.item.Paint ? row.item.Paint.Swatch : undefined }
        Ex.SlashCellView { objectName: "LineSwatch"; x: 62; y: 2; width: 24; height: 18; cellColor: row.item && row.item.Line ? row.item.Line.Swatch : undefined }
        Label {
            objectName: "RowName"
            x: 90 + 5; width: 265; height: row.height
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: row.item ? row.item.ColorName : ""
        }
        Button {
            objectName: "btnLauncherMenu"
            x: 362; y: 1; width: 28; height: 20
            text: "\u2261"
            backgroundColor: PaletteResources.pageBackground
            textColor: "black"
            onClicked: row.pageView.page.btnLauncherMenu_Clicked(row.item)
        }
    }
}
