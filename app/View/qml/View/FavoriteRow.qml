// One row of the preset editor's favourites table: drag mark, order, output
// box, the two swatches, layer name, colour names, tool and cut-condition
// pickers and the menu button. Which cells show follows the view-model's columns.
import QtQuick
import QtQuick.Controls
import RavlinStyle
import Ravlin.ExControl as Ex

Item {
    id: row
    objectName: "FavoriteRow"
    required property int index
    required property var model
    readonly property var item: model.row
    property var pageView
    property var listView
    readonly property bool colourCells: pageView.colorColumns
    readonly property bool layerCell: pageView.layerColumn
    readonly property bool toolCell: pageView.toolColumn
    readonly property bool conditionCell: pageView.conditionColumn
    width: cells.width
    height: 34

    component Cell: Rectangle {
        height: row.height
        color: "transparent"
        border.color: "black"
        border.width: 1
    }

    Rectangle {
        id: content
        width: row.width
        height: row.height
        color: PaletteResources.lightBase
        Row {
            id: cells
            spacing: 0
            Cell {
                width: 20
                Label {
                    objectName: "DragHandle"
                    anchors.fill: parent
                    text: "\u2630"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.SizeVerCursor
                        preventStealing: true
                        property real pressY: 0
                        function contentY(mouse) { return mapToItem(row.listView.contentItem, mouse.x, mouse.y).y }
                        onPressed: (mouse) => { pressY = contentY(mouse); row.z = 10 }
                        onPositionChanged: (mouse) => { if (pressed) content.y = contentY(mouse) - pressY }
                        onCanceled: { content.y = 0; row.z = 0 }
                        onReleased: (mouse) => {
                            const dropY = contentY(mouse)
                            content.y = 0
                            row.z = 0
                            let target = row.listView.indexAt(10, dropY)
                            if (target < 0) target = dropY < pressY ? 0 : row.listView.count - 1
                            if (target !== row.index) row.pageView.reorder(row.index, target)
                        }
                    }
                }
            }
            Cell {
                width: 50
                Label {
                    objectName: "OrderLabel"
                    anchors.fill: parent
                    text: row.item ? row.item.OutputOrder : ""
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            Cell {
                width: 50
                CheckBox {
                    objectName: "OutputCheck"
                    anchors.centerIn: parent
                    Component.onCompleted: checked = row.item ? row.item.Output : false
                    onToggled: if (row.item) row.item.Output = checked
                }
            }
            Cell {
                width: 30
                visible: row.colourCells
                Ex.SlashCellView {
                    objectName: "PaintSwatch"
                    anchors.fill: parent
                    anchors.margins: 4
                    cellColor: row.item ? row.item.PaintCellColor : undefined
                }
            }
            Cell {
                width: 30
                visible: row.colourCells
                Ex.SlashCellView {
                    objectName: "LineSwatch"
                    anchors.fill: parent
                    anchors.margins: 4
                    cellColor: row.item ? row.item.LineCellColor : undefined
                }
            }
            Cell {
                width: 240
                visible: row.layerCell
                TextField {
                    objectName: "LayerNameField"
                    anchors.fill: parent
                    readOnly: true
                    text: row.item ? row.item.LayerName : ""
                }
            }
            Cell {
                width: 300
                visible: row.colourCells
                Label {
                    objectName: "ColorNameLabel"
                    anchors.fill: parent
                    leftPadding: 5
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: row.item ? row.item.ColorName : ""
                }
            }
            Cell {
                width: 270
                visible: row.toolCell
                ComboBox {
                    objectName: "ToolPicker"
                    anchors.fill: parent
                    anchors.margins: 2
                    model: row.pageView.vm.ToolList
                    currentIndex: row.item ? model.indexOf(row.item.Tool) : -1
                    onActivated: (i) => { if (row.item) row.item.Tool = model[i] }
                }
            }
            Cell {
                width: 270
                visible: row.conditionCell
                ComboBox {
                    objectName: "ConditionPicker"
                    anchors.fill: parent
                    anchors.margins: 2
                    model: row.pageView.vm.OutputConditionsList
                    currentIndex: row.item ? model.indexOf(row.item.OutputCondition) : -1
                    onActivated: (i) => { if (row.item) row.item.OutputCondition = model[i] }
                }
            }
            Cell {
                width: 30
                visible: row.colourCells
                color: PaletteResources.pageBackground
                Button {
                    objectName: "RowMenuButton"
                    anchors.fill: parent
                    anchors.margins: 2
                    text: "\u2261"
                    backgroundColor: PaletteResources.pageBackground
                    textColor: PaletteResources.fixedColour
                    onClicked: row.pageView.page.btnFavoriteMenu_Clicked(row.item)
                }
            }
        }
    }
}
