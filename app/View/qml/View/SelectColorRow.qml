// One palette entry of the colour choice window: its swatch and its name;
// the selected entry is highlighted.
import QtQuick
import RavlinStyle
import Ravlin.ExControl as Ex

Rectangle {
    id: row
    objectName: "SelectColorRow"
    property var entry: null
    property bool selected: false
    signal chosen()
    height: 18
    color: selected ? "#CCE4F7" : "white"

    Rectangle {
        id: swatchCell
        width: 30; height: parent.height
        color: "transparent"
        border.color: "black"; border.width: 1
        Ex.SlashCellView {
            objectName: "RowSwatch"
            anchors.fill: parent
            cellColor: row.entry ? row.entry.Swatch : undefined
        }
    }
    Rectangle {
        x: swatchCell.width; width: parent.width - x; height: parent.height
        color: "transparent"
        border.color: "black"; border.width: 1
        Label {
            objectName: "RowName"
            x: 4; width: parent.width - 8
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: row.entry ? row.entry.ColorName : ""
        }
    }
    MouseArea { anchors.fill: parent; onClicked: row.chosen() }
}
