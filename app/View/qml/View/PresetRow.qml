// One preset row: drag handle, selection box, name, kind and menu button.
import QtQuick
import QtQuick.Controls
import RavlinStyle
import Ravlin.Translate

Item {
    id: row
    objectName: "PresetRow"
    required property int index
    // The row's roles: PresetName, PresetType, IsSelect and Row.
    required property var model
    property var page
    property var listView
    width: 420
    height: 35

    readonly property string kindText: row.model.PresetType === 1 ? TranslateExtension.ProvideValue("Color")
                                     : row.model.PresetType === 2 ? TranslateExtension.ProvideValue("Layer") : ""

    Rectangle {
        id: content
        width: row.width
        height: row.height
        color: y === 0 ? "transparent" : PaletteResources.pageBackground

        Label {
            objectName: "DragHandle"
            x: 0
            width: 20
            height: 35
            text: "\u2630"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            MouseArea {
                id: dragArea
                anchors.fill: parent
                cursorShape: Qt.SizeVerCursor
                preventStealing: true
                // Pointer positions in the list's content, which does not move with the row.
                property real pressY: 0
                function contentY(mouse) { return mapToItem(row.listView.contentItem, mouse.x, mouse.y).y }
                onPressed: (mouse) => { pressY = contentY(mouse); row.listView.dragFrom = row.index; row.z = 10 }
                // The row follows the pointer while it is dragged.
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
                    if (from >= 0 && target !== from) row.page.ReorderRow(from, target)
                }
            }
        }
        CheckBox {
            objectName: "RowCheck"
            x: 20
            width: 34
            height: 35
            checked: row.model.IsSelect
            onToggled: row.model.Row.IsSelect = checked
        }
        Label {
            objectName: "RowName"
            x: 54 + 5
            width: 205
            height: 35
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: row.model.PresetName
        }
        Label {
            objectName: "RowType"
            x: 264 + 5
            width: 115
            height: 35
            verticalAlignment: Text.AlignVCenter
            text: row.kindText
        }
        Button {
            objectName: "btnPresetMenu"
            x: 384 + 2
            y: 5
            width: 30
            height: 25
            text: "\u2261"
            backgroundColor: PaletteResources.rowMenuBackground
            textColor: PaletteResources.fixedColour
            onClicked: row.page.btnPresetMenu_Clicked(row.model.Row)
        }
    }
}
